/*
 * Passes immediate-mode labels to the current engine's UiSystem for recording; the overload
 * without a style uses a default GUIStyle.
 */
#include "platform/ui/GUI.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
  Engine::current().System<UiSystem>().RecordLabel(position, text, style);
}

void GUI::Label(const Rect& position, std::string_view text) { Label(position, text, GUIStyle{}); }

}  // namespace engine
