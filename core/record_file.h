#pragma once

// Files of 6-byte Real6 records, the layout of the structure file and of the libraries.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace vorelin {

inline constexpr int kRecordBytes = 6;

// The records of a file as reals, at most maxRecords of them from its start (so a huge file
// costs no more than the records wanted); nullopt when the file cannot be read or its size is
// not a multiple of 6 bytes.
std::optional<std::vector<double>> ReadRealRecords(
    const std::filesystem::path& path,
    std::size_t maxRecords = std::numeric_limits<std::size_t>::max());

// Writes the records as Real6 into a temporary file beside the target and renames it over the
// target, so that a failed write never destroys the previous file. Returns false on failure
// (the temporary file is removed).
bool WriteRealRecords(const std::filesystem::path& path, std::span<const double> records);

}  // namespace vorelin
