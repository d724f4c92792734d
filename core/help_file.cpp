/*
 * Packs lines into fixed-size help records and reads a topic back by seeking straight to its first
 * record and going on until a marker, the line limit or a failed read.
 */
#include "core/help_file.h"

#include <algorithm>
#include <fstream>

namespace vorelin {

HelpRecord EncodeHelpRecord(std::string_view cp866Line) {
    HelpRecord record{};
    const std::size_t length = std::min<std::size_t>(cp866Line.size(), kHelpLineChars);
    record[0] = static_cast<char>(length);
    std::copy_n(cp866Line.begin(), length, record.begin() + 1);
    return record;
}

std::vector<std::string> ReadHelpTopic(const std::filesystem::path& helpFile, int firstRecord) {
    std::vector<std::string> lines;
    if (firstRecord < 1)
        return lines;
    std::ifstream in(helpFile, std::ios::binary);
    if (!in)
        return lines;
    // Record 3 starts at byte 142.
    in.seekg(static_cast<std::streamoff>(firstRecord - 1) * kHelpRecordBytes);
    HelpRecord record{};
    while (static_cast<int>(lines.size()) < kHelpTopicLines &&
           in.read(record.data(), kHelpRecordBytes)) {
        if (record[1] == kHelpTopicEnd)
            break;
        // Without the unsigned cast, a length byte above 127 could turn negative and escape the
        // upper limit.
        const int length = std::min<int>(static_cast<unsigned char>(record[0]), kHelpLineChars);
        lines.emplace_back(record.data() + 1, static_cast<std::size_t>(length));
    }
    return lines;
}

}  // namespace vorelin
