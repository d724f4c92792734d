/*
 * Converts between Real6 bytes in a file and doubles in memory. Reading takes the file's beginning
 * up to a record limit and decodes it; writing encodes the records into one buffer and replaces
 * the file with it in one call.
 */
#include "core/record_file.h"

#include <cstdint>

#include "core/real6.h"

namespace vorelin {

std::vector<double> DecodeRealRecords(std::span<const std::uint8_t> bytes) {
    std::vector<double> records;
    records.reserve(bytes.size() / kRecordBytes);
    // A cut-off last record is dropped: 13 bytes give two records.
    for (std::size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
        Real6Bytes r{};
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = bytes[at + i];
        records.push_back(FromReal6(r));
    }
    return records;
}

std::optional<std::vector<double>> ReadRealRecords(const std::filesystem::path& path,
                                                   std::size_t maxRecords) {
    std::vector<std::uint8_t> bytes;
    std::uintmax_t fileSize = 0;
    // The size test looks at the whole file, not the part read: with a limit of 42 records, 300
    // bytes give the first 42, and 253 bytes are refused.
    if (ReadFileStart(path, maxRecords * kRecordBytes, bytes, fileSize) != FileFault::None ||
        fileSize % kRecordBytes != 0) {
        return std::nullopt;
    }
    return DecodeRealRecords(bytes);
}

WriteOutcome WriteRealRecords(const std::filesystem::path& path, std::span<const double> records,
                              const FileCalls& calls) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records.size() * kRecordBytes);
    for (const double v : records) {
        const Real6Bytes r = ToReal6(v);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return ReplaceFile(path, bytes, calls);
}

}  // namespace vorelin
