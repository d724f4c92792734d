#pragma once

// The program from start to exit: the shared state set up, the model of the last run brought
// back from vorelin.str, the main menu run again and again, and at the end the model saved and
// the display handed back.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "core/texts.h"
#include "graphics/kernel.h"
#include "host/host.h"

namespace vorelin {

inline constexpr char kStructureFileName[] = "vorelin.str";
// A structure file refused at start-up is kept under its name with this suffix (and a number
// after it when that name is taken).
inline constexpr char kRefusedSuffix[] = ".bad";
// The exit status of a run whose work could not all be written (a save or a backup failed,
// or the model was not saved because vorelin.str could not be read at start-up).
inline constexpr int kWorkNotSavedStatus = 3;

// Runs the whole program on the given kernel and host, with its files in workDir. Leaving
// through the menu's "Выход" or a quit request from the host (window closed, SIGTERM, end of a
// key script) saves the model. shareFolder is the installed share folder (empty when none): the
// help file is read from there when workDir has none, and a first start in an empty workDir
// gets its example models. Returns the exit status: 0, or kWorkNotSavedStatus (each failure
// was shown in the message panel, and the one at the very end is also told on stderr). Every
// text is in the language given.
int RunProgram(GraphicsKernel& gfx, Host& host, const std::filesystem::path& workDir,
               const std::filesystem::path& shareFolder = {},
               Language language = Language::Russian);

// The language of a program's run from its --lang option (the code, when given) and the
// environment's VORELIN_LANG; nullopt after a line on err naming the wrong code.
std::optional<Language> ProgramLanguage(std::string_view program,
                                        std::optional<std::string_view> option, std::ostream& err);

}  // namespace vorelin
