#pragma once

// Key scripts for scripted runs of the program. A script is text: tokens separated by white
// space, "#" to the end of a line a comment.
//   Up Down Left Right PgUp PgDn F1..F10 Enter Esc Backspace Space   a key, pressed when the
//                         program next waits for one
//   "text"                types the characters (UTF-8 in the script, code page 866 to the
//                         program); \" and \\ stand for " and \ inside the quotes
//   shot FILE.png         a picture of the shown page, taken when the program next waits
//   repeat N KEY          KEY (a key name or "text") N times
//   busy KEY              KEY pressed while the program is busy: the next test for a waiting
//                         key finds it (Esc during a long computation)
//   move X Y              the mouse moved to (X, Y) on the 640 x 350 screen, when the program
//                         next waits for a key
//   click X Y, rclick X Y the left or the right button pressed at (X, Y)
//   wheel N               the wheel turned N notches (positive away from the person, up) where
//                         the pointer was last
// Key names and the words shot, repeat, busy, move, click, rclick and wheel are not
// case-sensitive.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/pointer.h"

namespace vorelin {

class HeadlessHost;

enum class ScriptStepKind { Key, BusyKey, Shot, Pointer };

struct ScriptStep {
    ScriptStepKind kind = ScriptStepKind::Key;
    std::vector<std::uint8_t> bytes;  // Key and BusyKey: one byte, or 0 and a scan code
    std::filesystem::path shot;       // Shot: as written in the script
    PointerEvent pointer{};           // Pointer
    friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::optional<ScriptError> error;  // set: nothing of the script may run
};

ParsedScript ParseKeyScript(std::string_view text);

// The bytes of a key name (case aside), or nothing when the name is not a key.
std::optional<std::vector<std::uint8_t>> KeyNameBytes(std::string_view name);

// Hands the steps to the host in order; a relative shot path is taken in workDir.
void QueueScript(HeadlessHost& host, const std::vector<ScriptStep>& steps,
                 const std::filesystem::path& workDir);

}  // namespace vorelin
