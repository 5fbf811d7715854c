/*
 * Update eases the stored frame time towards the latest one, and OnGUI formats it into a member
 * buffer and draws that.
 */
#include "minis/FPSDisplay.h"

#include <cstdio>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Rect.h"
#include "platform/ui/GUI.h"

using namespace engine;

// From 0 with steady 0.02 s frames this gives 0.002, then 0.0038.
void FPSDisplay::Update() { deltaTime = *deltaTime + (Time::unscaledDeltaTime() - *deltaTime) * kSmoothing; }

void FPSDisplay::Format(float seconds, char* out, int size) {
  const double ms = static_cast<double>(seconds) * 1000.0;
  // A time of 0, as before the first Update, would otherwise divide by zero.
  const double fps = seconds > 0 ? 1.0 / static_cast<double>(seconds) : 0.0;
  // snprintf cuts the text to `size` and still ends it with a null.
  std::snprintf(out, static_cast<size_t>(size), "%.1f ms (%.0f fps)", ms, fps);
}

void FPSDisplay::OnGUI() {
  Format(*deltaTime, m_Text->chars, static_cast<int>(sizeof(m_Text->chars)));
  GUIStyle style;
  style.alignment = TextAnchor::UpperLeft;
  style.fontSize = kFontSize;
  style.color = Color(0.0f, 0.0f, 0.5f, 1.0f);
  const int w = Screen::width(), h = Screen::height() * 2 / 100;
  GUI::Label(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), m_Text->chars, style);
}
