#pragma once

// The host in a web page (built with Emscripten): the displayed page on the page's canvas, the
// keyboard and the mouse from the page's events, the speaker through the browser's audio, and
// the working directory kept in the browser's storage. The program's waits for a key hand the
// browser its turn (Asyncify), so the page stays alive while the program's loops run unchanged.

#include <filesystem>
#include <memory>

#include "core/texts.h"
#include "graphics/kernel.h"
#include "host/host.h"

namespace vorelin {

// workDir: where the page keeps the person's files; uploaded models are written there, and
// the page is told about them in the program's language.
std::unique_ptr<Host> CreateWebHost(GraphicsKernel& kernel, std::filesystem::path workDir,
                                    Language language = Language::Russian);

// Writes the working directory to the browser's storage now.
void KeepWebFiles();

}  // namespace vorelin
