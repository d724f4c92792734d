#pragma once

// The structure file: the scheme model as a headerless sequence of Real6 records. For N blocks:
// N, InputNode, OutputNode; fromNode, toNode, kind of every block; the numerator rows of the N
// blocks; the denominator rows of the N blocks followed by one more row (the first unused slot's
// denominator, six zeros when N = 100). 15N + 9 records in all. Model library files (*.mod)
// share the layout.

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "core/file_io.h"
#include "core/state.h"

namespace vorelin {

enum class LoadStatus { Loaded, Unreadable, Malformed };

inline constexpr int StructureRecordCount(int blockCount) {
    return 15 * blockCount + 9;
}

// The records SaveStructure writes.
std::vector<double> StructureRecords(const SchemeModel& model);

// Checks the records as a whole (count 15N + 9 with N in 0..100, input and output 0..100, block
// nodes 1..100, kinds 1..5) and only then reads them into the model: BlockCount, InputNode,
// OutputNode, blocks 1..N, numerator rows 1..N and denominator rows 101..101 + N (the extra row
// is dropped when N = 100). Nothing else in the model is cleared. A malformed sequence leaves the
// model untouched.
LoadStatus ApplyStructureRecords(SchemeModel& model, std::span<const double> records);

// Reads a structure file into the model (see ApplyStructureRecords); on Unreadable or Malformed
// the model is untouched. Why a file was Unreadable goes to *reason when given (NotFound when
// there is none).
LoadStatus LoadStructure(SchemeModel& model, const std::filesystem::path& path,
                         FileFault* reason = nullptr);

// Writes the model through a safe replace; false when the file could not be written, in which
// case any earlier file of that name is left as it was.
WriteOutcome SaveStructure(const SchemeModel& model, const std::filesystem::path& path);

}  // namespace vorelin
