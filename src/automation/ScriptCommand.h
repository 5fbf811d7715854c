#pragma once
// One line of a UI script, as the parser read it (see ScriptParser for the language).

#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace automation {

enum class SwipeDirection { Left, Right, Up, Down };

struct ScriptCommand {
  enum class Kind {
    Wait,         // seconds
    WaitForState, // text = state name, seconds = timeout
    WaitForText,  // text, seconds = timeout
    WaitForScene, // text = scene name, seconds = timeout
    Swipe,        // direction
    Tap,          // text = label, near (when hasNear)
    Clear,
    Type,         // text
    Key,          // key
    Hold,         // key, seconds
    Axis,         // text = axis name, value, seconds
    ExpectState,  // text = state name
    ExpectText,   // text
    ExpectNoText, // text
    ExpectScene,  // text = scene name
    Dump,
    Shot,         // text = file path
  };

  Kind kind = Kind::Dump;
  int line = 0;  // 1-based line in the script
  std::string text;
  std::string near;
  bool hasNear = false;
  double seconds = 0;
  double value = 0;
  engine::KeyCode key = engine::KeyCode::None;
  SwipeDirection direction = SwipeDirection::Left;
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// A line that could not be read, and why.
struct ScriptError {
  int line = 0;
  std::string message;
};

}  // namespace automation
