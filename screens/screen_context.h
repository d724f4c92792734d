#pragma once

#include <filesystem>

#include "core/state.h"
#include "core/texts.h"
#include "graphics/kernel.h"
#include "host/host.h"
#include "screens/screen_state.h"

namespace vorelin {

// Everything a screen works with: the shared state, the kernel it draws through, the host it
// reads keys from and sounds through, and the working directory that holds the program's files
// (vorelin.str, vorelin.hlp, the *.mod and *.mac libraries), and the installed share folder
// whose help file serves when the working directory has none (empty when not installed); what
// only the screens keep; and the language of the texts.
struct ScreenContext {
    State& state;
    GraphicsKernel& gfx;
    Host& host;
    std::filesystem::path workDir;
    std::filesystem::path shareFolder{};
    ScreenState screen{};
    Language language = Language::Russian;
};

}  // namespace vorelin
