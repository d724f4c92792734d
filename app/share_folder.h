#pragma once

// The installed share folder: the help file and the example models an installed program brings
// with it, found beside the executable (PREFIX/bin/vorelin finds PREFIX/share/vorelin), so the
// program works from any prefix it was installed or unpacked into.

#include <filesystem>

namespace vorelin {

inline constexpr char kExamplesFolderName[] = "examples";

// The share folder of the running executable, or an empty path when there is none (a program
// run from its build tree).
std::filesystem::path InstalledShareFolder();

// The share folder that belongs to an executable at the given path, or an empty path.
std::filesystem::path ShareFolderOf(const std::filesystem::path& executable);

// On a first start in an empty working directory, copies the example models (*.mod) from the
// share folder into it, so the model editor's library list offers them at once. Does nothing
// when the directory holds any file or the share folder has no examples; a model that cannot
// be copied is left out. Returns how many models were copied.
int OfferExampleModels(const std::filesystem::path& workDir,
                       const std::filesystem::path& shareFolder);

}  // namespace vorelin
