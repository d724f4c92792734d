#include "core/help_file.h"

#include <algorithm>
#include <cstdint>

#include "core/file_io.h"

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
    // Only as far as the topic can reach, and only from a regular file: a pipe or a device
    // under the help file's name is not waited on.
    const std::size_t start = static_cast<std::size_t>(firstRecord - 1) * kHelpRecordBytes;
    std::vector<std::uint8_t> bytes;
    std::uintmax_t fileSize = 0;
    if (ReadFileStart(helpFile, start + kHelpTopicLines * kHelpRecordBytes, bytes, fileSize) !=
        FileFault::None) {
        return lines;
    }
    for (std::size_t at = start;
         static_cast<int>(lines.size()) < kHelpTopicLines && at + kHelpRecordBytes <= bytes.size();
         at += kHelpRecordBytes) {
        if (bytes[at + 1] == static_cast<std::uint8_t>(kHelpTopicEnd))
            break;
        const int length = std::min<int>(bytes[at], kHelpLineChars);
        lines.emplace_back(reinterpret_cast<const char*>(bytes.data()) + at + 1,
                           static_cast<std::size_t>(length));
    }
    return lines;
}

}  // namespace vorelin
