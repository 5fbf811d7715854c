#pragma once
// The frame-time display: every frame the smoothed frame time follows the real (unscaled)
// one by a tenth of the difference, and the immediate-mode pass shows it in the top-left
// corner as "12.3 ms (81 fps)" (dark blue, font size 50). The first frames read short
// times and high rates while the smoothing climbs from 0.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"

class FPSDisplay final : public engine::Behaviour {
  ENGINE_COMPONENT(FPSDisplay)
 public:
  static constexpr float kSmoothing = 0.1f;
  static constexpr int kFontSize = 50;

  engine::Fresh<float> deltaTime;  // smoothed seconds per frame

  void Update() override;
  void OnGUI() override;

  // The text shown for a smoothed frame time of `seconds` (no rate while it is 0).
  static void Format(float seconds, char* out, int size);
  const char* text() const { return m_Text->chars; }

 private:
  struct Buffer {
    char chars[48] = {};
  };
  engine::Fresh<Buffer> m_Text;  // the label's text, written in place every frame
};
