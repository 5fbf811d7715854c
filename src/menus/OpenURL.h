#pragma once
// A button behaviour that opens its authored web address in the system browser. Only http
// and https addresses are handed on (anything else is refused with a log line), and never
// through a shell: the platform's opener takes the address as one argument.

#include <string>

#include "platform/core/Behaviour.h"

class OpenURL final : public engine::Behaviour {
  ENGINE_COMPONENT(OpenURL)
 public:
  std::string websiteAddress;

  // Bound to the button; false when the address was refused or could not be opened.
  bool OpenURLOnClick();
};
