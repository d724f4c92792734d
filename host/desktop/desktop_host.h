#pragma once

// The host on a desktop: a window showing the displayed page, the keyboard and the mouse, and
// the speaker through the sound card (SDL2).

#include <memory>
#include <string>

#include "graphics/kernel.h"
#include "host/host.h"

namespace vorelin {

// The window host, or nullptr with `error` set to one line for the person when there is no
// display to open a window on. It shows the kernel's displayed page and, while the mouse moves
// over the picture, the kernel's pointer.
std::unique_ptr<Host> CreateDesktopHost(GraphicsKernel& kernel, std::string& error);

}  // namespace vorelin
