#pragma once
// Which colour is a word: every frame `mainvalue` is compared (exactly, case and all) with
// the words of each colour's list, and each flag tells whether it equals any of them
// (`brown` is a single word). The red result is logged as it changes: "1" when mainvalue
// becomes a red word, "2" when it stops being one (and once at the start).

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"

class stringcompare final : public engine::Behaviour {
  ENGINE_COMPONENT(stringcompare)
 public:
  std::string mainvalue;
  std::vector<std::string> red, green, blue, yellow;
  std::string brown;
  bool red1 = false, green1 = false, blue1 = false, yellow1 = false, brown1 = false;

  void Update() override;

 private:
  struct Logged {
    bool any = false;  // a red result has been logged
    bool red = false;  // the last one logged
  };
  engine::Fresh<Logged> m_Logged;
};
