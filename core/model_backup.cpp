/*
 * Keeps a copy of what is about to be lost: the model through SaveStructure, a file by reading its
 * bytes whole and writing them to a second name with ReplaceFile. TakeModelBackup deletes the
 * backup after a successful load, so one that fails to load stays in place.
 */
#include "core/model_backup.h"

#include <cstdint>
#include <system_error>
#include <vector>

#include "core/structure_file.h"

namespace vorelin {

namespace {

// Larger than any file of the program; a larger one is not copied whole and so not replaced.
inline constexpr std::size_t kLargestKeptFile = 64u << 20;

}  // namespace

WriteOutcome SaveModelBackup(const SchemeModel& model, const std::filesystem::path& dir) {
    return SaveStructure(model, dir / kModelBackupFileName);
}

std::optional<SchemeModel> TakeModelBackup(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / kModelBackupFileName;
    SchemeModel model;
    if (LoadStructure(model, path) != LoadStatus::Loaded)
        return std::nullopt;
    // Passing an error code keeps a failed removal from throwing and losing the loaded model.
    std::error_code error;
    std::filesystem::remove(path, error);
    return model;
}

WriteOutcome KeepOverwrittenFile(const std::filesystem::path& path) {
    std::error_code error;
    // Nothing to keep counts as success: the empty outcome holds FileFault::None.
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    std::vector<std::uint8_t> bytes;
    if (const FileFault read = ReadFileBytes(path, kLargestKeptFile, bytes);
        read != FileFault::None) {
        return {read};
    }
    std::filesystem::path copy = path;
    copy += "~";
    return ReplaceFile(copy, bytes);
}

}  // namespace vorelin
