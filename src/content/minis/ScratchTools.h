#pragma once
// The scratch card scene's tool panel: "Scratch" (the coin scratches the card), "Dots"
// (paintGA stamps dots of the next colour), "Pen" (the pen draws a line of ink dots),
// "Clear" (the stamped dots go) and the status line with how much of the card is off.
// Choosing a tool sets both painters' shared tool names: the one not chosen gets "eraser",
// which makes it stamp nothing.

#include <vector>

#include "minis/draw.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class ScratchTools final : public engine::Behaviour {
  ENGINE_COMPONENT(ScratchTools)
 public:
  enum class Tool { Scratch, Dots, Pen };

  engine::Handle<draw> card;
  engine::Handle<engine::GameObject> coin;        // the pointer image while scratching
  engine::Handle<engine::GameObject> pen;         // the pen (with drag) while drawing
  engine::Handle<engine::GameObject> dotTemplate; // tinted with the next colour for each "Dots"
  engine::Handle<engine::Text> status;
  engine::Handle<engine::Button> scratchButton, dotsButton, penButton;
  std::vector<engine::Color> palette;

  void Start() override { Select(Tool::Scratch); }
  void Update() override;
  void Select(Tool tool);
  // Destroys every stamped dot.
  void Clear();
  Tool tool() const { return *m_Tool; }

 private:
  engine::Fresh<Tool> m_Tool;
  engine::Fresh<int> m_Colour;
  engine::Fresh<int> m_ShownPercent;  // the number the status line shows
  engine::Fresh<bool> m_Shown;
};
