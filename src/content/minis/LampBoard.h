#pragma once
// The colour-word station's lamps: each lamp glows in its colour while its flag of the
// colour words (stringcompare) is set, and stays dim otherwise. The word buttons set the
// word (SetWord), which the status line repeats.

#include <string>

#include "minis/stringcompare.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

class LampBoard final : public engine::Behaviour {
  ENGINE_COMPONENT(LampBoard)
 public:
  engine::Handle<stringcompare> words;
  engine::Handle<engine::Renderer> red, green, blue, yellow, brown;
  engine::Handle<engine::Text> status;

  void SetWord(const std::string& word);
  void LateUpdate() override;

 private:
  engine::Fresh<int> m_Lit;  // the lamps shown lit, a bit each, + 1; 0 before the first
};
