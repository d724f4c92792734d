#pragma once

// The file side of the model and macro libraries. A model file has the structure file's layout
// (core/structure_file.h); a macro file holds an equivalent transfer function as 42 reals: the
// numerator's coefficients in rising powers 0..20, then the denominator's likewise.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/structure_file.h"

namespace vorelin {

inline constexpr int kMacroRecordCount = 2 * kPolyCoefs;  // 42 records, 252 bytes

enum class LibraryKind { Models = 1, Macros = 2 };

// ".mod" or ".mac".
std::string_view LibraryExtension(LibraryKind kind);

// The 42 records of a macro file for a transfer function (stored with the highest power first).
std::array<double, kMacroRecordCount> MacroRecords(const EquivalentTF& tf);

// Writes the macro file through a safe replace: a failed write leaves any earlier file whole.
WriteOutcome SaveMacroFile(const EquivalentTF& tf, const std::filesystem::path& path);

// Fills block `block`'s numerator row from records 1..6 and its denominator row from records
// 22..27; higher powers are dropped. A file that cannot be read or holds fewer than 42 records
// is refused and the model stays as it was.
LoadStatus LoadMacroIntoBlock(SchemeModel& model, int block, const std::filesystem::path& path);

// The ordinary files of `dir` whose names end in the library's extension (letter case aside),
// sorted by name. An unreadable directory gives the names found so far.
std::vector<std::string> ListLibrary(const std::filesystem::path& dir, LibraryKind kind);

}  // namespace vorelin
