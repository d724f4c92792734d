/*
 * Compiles help text in two passes. The first splits the source into topics and converts their
 * lines to code page 866, stopping at the first bad line. The second lays the topics out at their
 * record numbers and fills the gaps with closing records, which works only if the topics stand in
 * ascending order. An error comes back with its source line and without any records.
 */
#include "tools/helpc/help_compiler.h"

#include <cctype>
#include <charconv>

#include "core/cp866.h"

namespace vorelin {

namespace {

// Record numbers are the program's 16-bit integers; a larger one would also ask for a file of
// gigabytes.
constexpr int kMaxHelpRecord = 32767;

// firstRecord counts from 1. sourceLine is the line of the "@", kept because length and overlap
// errors are found only in the second pass.
struct Topic {
    int firstRecord = 0;
    int sourceLine = 0;
    std::vector<std::string> lines;  // code page 866
};

// Also removes the carriage return of a CRLF source. The cast matters: isspace is undefined for
// the negative values that bytes of UTF-8 can have as plain char.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The code page 866 form of one help line, or an error text.
std::optional<std::string> ConvertLine(std::string_view utf8, std::string& error) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t codePoint = cp866_detail::DecodeUtf8(utf8, i);
        // Control characters are refused before the table is asked, so a tab inside a line is an
        // error.
        const int byte = codePoint < 0x20 ? -1 : Cp866ByteOf(codePoint);
        if (byte < 0) {
            error = "a character that code page 866 cannot show";
            return std::nullopt;
        }
        out.push_back(static_cast<char>(byte));
    }
    // Checked after conversion, when each character is one byte; a Cyrillic letter counts once
    // although it takes two bytes in UTF-8.
    if (out.size() > static_cast<std::size_t>(kHelpLineChars)) {
        error = "line longer than 70 characters";
        return std::nullopt;
    }
    if (!out.empty() && out.front() == kHelpTopicEnd) {
        error = "a line may not start with \"#\" (it would end the topic)";
        return std::nullopt;
    }
    return out;
}

CompiledHelp Fail(int line, std::string message) {
    CompiledHelp result;
    result.error = HelpCompileError{line, std::move(message)};
    return result;
}

HelpRecord EndRecord() {
    return EncodeHelpRecord(std::string_view(&kHelpTopicEnd, 1));
}

}  // namespace

CompiledHelp CompileHelp(std::string_view source) {
    std::vector<Topic> topics;
    int lineNumber = 0;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        // With no newline left, end is npos and substr takes the rest, so an unterminated last
        // line is still compiled.
        const std::string_view raw = TrimRight(source.substr(0, end));
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        ++lineNumber;

        if (raw.starts_with(';'))
            continue;
        if (raw.starts_with('@')) {
            int record = 0;
            const char* first = raw.data() + 1;
            const char* last = raw.data() + raw.size();
            const auto [next, status] = std::from_chars(first, last, record);
            // For "@12 title" the number ends at the space and the title is ignored; "@12" alone
            // is accepted, "@12x" is refused.
            if (status != std::errc() || record < 1 || record > kMaxHelpRecord ||
                (next != last && !std::isspace(static_cast<unsigned char>(*next)))) {
                return Fail(lineNumber, "a topic starts with @ and its record number (1 to " +
                                            std::to_string(kMaxHelpRecord) + ")");
            }
            topics.push_back({record, lineNumber, {}});
            continue;
        }
        if (topics.empty()) {
            if (raw.empty())
                continue;
            return Fail(lineNumber, "text before the first topic");
        }
        std::string error;
        std::optional<std::string> line = ConvertLine(raw, error);
        if (!line)
            return Fail(lineNumber, error);
        topics.back().lines.push_back(std::move(*line));
    }

    CompiledHelp result;
    for (Topic& topic : topics) {
        // Trimmed before the length check, so blank lines after a twelfth line do no harm.
        while (!topic.lines.empty() && topic.lines.back().empty())
            topic.lines.pop_back();
        if (static_cast<int>(topic.lines.size()) > kHelpTopicLines) {
            return Fail(topic.sourceLine, "topic has more than 12 lines");
        }
        const int taken = static_cast<int>(result.records.size());
        if (topic.firstRecord <= taken) {
            return Fail(topic.sourceLine,
                        "topic starts at record " + std::to_string(topic.firstRecord) +
                            ", but the topics before it run to record " + std::to_string(taken));
        }
        // Record N has index N - 1. If a three-line topic at record 1 has taken records 1 to 4 and
        // the next starts at 8, this grows the list to 7 with closing records 5 to 7.
        result.records.resize(static_cast<std::size_t>(topic.firstRecord - 1), EndRecord());
        for (const std::string& line : topic.lines)
            result.records.push_back(EncodeHelpRecord(line));
        if (static_cast<int>(topic.lines.size()) < kHelpTopicLines)
            result.records.push_back(EndRecord());
    }
    return result;
}

}  // namespace vorelin
