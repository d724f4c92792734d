/*
 * Keeps one copy of the model in the structure file format and hands it back once, and copies
 * library files aside before they are overwritten.
 */
#include "core/model_backup.h"

#include <system_error>

#include "core/structure_file.h"

namespace vorelin {

bool SaveModelBackup(const SchemeModel& model, const std::filesystem::path& dir) {
    return SaveStructure(model, dir / kModelBackupFileName);
}

std::optional<SchemeModel> TakeModelBackup(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / kModelBackupFileName;
    SchemeModel model;
    // The backup is removed only after it has loaded, so a failed load leaves it in place.
    if (LoadStructure(model, path) != LoadStatus::Loaded)
        return std::nullopt;
    std::error_code error;
    std::filesystem::remove(path, error);
    return model;
}

bool KeepOverwrittenFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return true;
    std::filesystem::path copy = path;
    // += extends the file name itself, where / would add a path component.
    copy += "~";
    return std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing,
                                      error);
}

}  // namespace vorelin
