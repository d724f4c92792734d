#pragma once

// The host on a desktop: a window showing the displayed page, the keyboard, and the speaker
// through the sound card (SDL2).

#include <memory>
#include <string>

#include "graphics/display.h"
#include "host/host.h"

namespace vorelin {

// The window host, or nullptr with `error` set to one line for the person when there is no
// display to open a window on.
std::unique_ptr<Host> CreateDesktopHost(const Display& display, std::string& error);

}  // namespace vorelin
