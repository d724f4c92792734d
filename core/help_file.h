#pragma once

// The help file: a headerless sequence of 71-byte records, each one line of code page 866 text
// with its length in the first byte (0..70). A topic runs from its first record up to the first
// record whose first character is "#", and has at most 12 lines. Record r starts at byte 71 (r -
// 1).

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorelin {

inline constexpr int kHelpRecordBytes = 71;
inline constexpr int kHelpLineChars = 70;
inline constexpr int kHelpTopicLines = 12;
inline constexpr char kHelpTopicEnd = '#';

using HelpRecord = std::array<char, kHelpRecordBytes>;

// The record of one line (code page 866, cut to 70 characters); unused bytes are zero.
HelpRecord EncodeHelpRecord(std::string_view cp866Line);

// The lines of the topic that starts at record `firstRecord` (counted from 1). A missing file,
// a record beyond its end or a cut-off last record end the topic early; a length byte above 70
// is taken as 70.
std::vector<std::string> ReadHelpTopic(const std::filesystem::path& helpFile, int firstRecord);

}  // namespace vorelin
