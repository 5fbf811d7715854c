/*
 * Passes the authored address to the platform and returns its answer.
 */
#include "menus/OpenURL.h"

#include "platform/app/Application.h"

bool OpenURL::OpenURLOnClick() { return engine::Application::OpenURL(websiteAddress); }
