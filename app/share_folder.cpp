/*
 * Locates the share folder from the running executable's path and seeds an empty working directory
 * with its example models; file system failures yield an empty path or a smaller count.
 */
#include "app/share_folder.h"

#include <system_error>

namespace vorelin {

namespace fs = std::filesystem;

fs::path ShareFolderOf(const fs::path& executable) {
    if (executable.empty())
        return {};
    std::error_code error;
    // The normalising is textual: it folds any ".." without following links.
    const fs::path folder = (executable.parent_path() / VORELIN_SHARE_FROM_BIN).lexically_normal();
    if (!fs::is_directory(folder, error))
        return {};
    return folder;
}

fs::path InstalledShareFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return ShareFolderOf(executable);
}

int OfferExampleModels(const fs::path& workDir, const fs::path& shareFolder) {
    if (shareFolder.empty())
        return 0;
    std::error_code error;
    // A directory that cannot be read counts as not empty.
    if (!fs::is_empty(workDir, error) || error)
        return 0;
    const fs::path examples = shareFolder / kExamplesFolderName;
    int copied = 0;
    // If the examples folder cannot be opened, error ends the loop before its first pass.
    for (fs::directory_iterator it(examples, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& model = it->path();
        // Kept apart from error, so one bad file does not end the loop.
        std::error_code fileError;
        if (model.extension() != ".mod" || !it->is_regular_file(fileError))
            continue;
        if (fs::copy_file(model, workDir / model.filename(), fs::copy_options::skip_existing,
                          fileError))
            ++copied;
    }
    return copied;
}

}  // namespace vorelin
