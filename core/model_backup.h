#pragma once

// The way back from the editors' destructive keys: the model as it was before a clear, a load
// or an overwrite is kept in vorelin.bak, and a library file about to be overwritten is kept
// beside it with "~" appended to its name.

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/file_io.h"
#include "core/state.h"

namespace vorelin {

inline constexpr std::string_view kModelBackupFileName = "vorelin.bak";

// Writes the model to vorelin.bak in dir (a safe replace); false when it could not be written.
WriteOutcome SaveModelBackup(const SchemeModel& model, const std::filesystem::path& dir);

// The model of vorelin.bak in dir, which is then removed, so that it comes back once; nothing
// when there is none or it cannot be read.
std::optional<SchemeModel> TakeModelBackup(const std::filesystem::path& dir);

// When path names an existing file, copies it to path + "~" before the caller overwrites it:
// the copy replaces an older one as a save does, whole or not at all, and never writes
// through a link of that name. False when such a copy could not be made.
WriteOutcome KeepOverwrittenFile(const std::filesystem::path& path);

}  // namespace vorelin
