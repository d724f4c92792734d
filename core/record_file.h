#pragma once

// Files of 6-byte Real6 records, the layout of the structure file and of the libraries.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "core/file_io.h"

namespace vorelin {

inline constexpr int kRecordBytes = 6;

// The reals of the whole 6-byte records in the bytes (a cut-off last record is left out).
std::vector<double> DecodeRealRecords(std::span<const std::uint8_t> bytes);

// The records of a regular file as reals, at most maxRecords of them from its start (so a huge
// file costs no more than the records wanted); nullopt when the file cannot be read or its size
// is not a multiple of 6 bytes.
std::optional<std::vector<double>> ReadRealRecords(
    const std::filesystem::path& path,
    std::size_t maxRecords = std::numeric_limits<std::size_t>::max() / kRecordBytes);

// Writes the records as Real6 through ReplaceFile: a failed write never destroys the previous
// file.
WriteOutcome WriteRealRecords(const std::filesystem::path& path, std::span<const double> records,
                              const FileCalls& calls = FileCalls::System());

}  // namespace vorelin
