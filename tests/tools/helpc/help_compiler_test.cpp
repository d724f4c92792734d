// The help compiler: the records it lays out for the help window, and the sources it refuses.

#include "tools/helpc/help_compiler.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/cp866.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

// Reads a record as a length byte followed by the text, so whatever follows the counted bytes
// stays out of the comparison. The cast keeps a length byte above 127 from turning negative where
// char is signed.
std::string LineOf(const HelpRecord& record) {
    return std::string(record.data() + 1, static_cast<unsigned char>(record[0]));
}

// A topic's number is also the number of its first record, counted from 1. Topic 1 takes records 1
// to 3 and its closing "#" record 4, so "@5" follows directly.
TEST(HelpCompiler, TopicsLandAtTheirRecordsWithClosingRecordsBetween) {
    std::string source = "; comment\n@1 first\nПервая строка\n\n  вторая\n\n\n@5\nодна\n@7 full\n";
    for (int i = 1; i <= 12; ++i)
        source += "line " + std::to_string(i) + "\n";
    source += "@19\nlast";
    const CompiledHelp help = CompileHelp(source);
    ASSERT_FALSE(help.error) << help.error->message;
    std::vector<std::string> lines;
    for (const HelpRecord& record : help.records)
        lines.push_back(LineOf(record));
    // The blank line inside topic 1 keeps its record, but the two before "@5" give none. If they
    // did, topic 1 with its closing record would need six records and run into topic 5.
    std::vector<std::string> expected = {
        "Первая строка"_cp866.str(), "", "  вторая"_cp866.str(), "#", "одна"_cp866.str(), "#"};
    // Twelve lines fill records 7 to 18 and "last" lands at 19, so a full topic has no closing
    // record.
    for (int i = 1; i <= 12; ++i)
        expected.push_back("line " + std::to_string(i));
    expected.push_back("last");
    expected.push_back("#");
    EXPECT_EQ(lines, expected);
    for (const HelpRecord& record : help.records) {
        EXPECT_EQ(record.size(), 71u);
    }
}

TEST(HelpCompiler, TheWrittenRecordsReadBackAsTopics) {
    const CompiledHelp help = CompileHelp("@2\nодин\nдва\n@5\nтри\n");
    ASSERT_FALSE(help.error);
    const std::filesystem::path dir = testing::FreshScratchDir("vorelin-helpc-");
    const std::filesystem::path file = dir / "topics.hlp";
    {
        // Binary mode matters on Windows: a ten-character line has length byte 10, which text mode
        // would expand to two bytes, shifting every later record. The block closes the stream
        // before the file is read back.
        std::ofstream out(file, std::ios::binary);
        for (const HelpRecord& record : help.records)
            out.write(record.data(), record.size());
    }
    // The source starts at topic 2, so record 1 belongs to no topic and must read as empty.
    EXPECT_TRUE(ReadHelpTopic(file, 1).empty());
    EXPECT_EQ(ReadHelpTopic(file, 2),
              (std::vector<std::string>{"один"_cp866.str(), "два"_cp866.str()}));
    EXPECT_EQ(ReadHelpTopic(file, 5), std::vector<std::string>{"три"_cp866.str()});
    testing::RemoveScratchDir(dir);
}

TEST(HelpCompiler, RefusesSourcesTheWindowCouldNotShow) {
    // One character too many: a 71-byte record has room for 70 after its length byte.
    const std::string longLine(71, 'x');
    std::string thirteen = "@1\n";
    for (int i = 0; i < 13; ++i)
        thirteen += "x\n";
    // Lines count from 1 and include comment lines. A topic with too many text lines is reported
    // at its "@" line, not at the thirteenth line of text.
    const struct {
        std::string source;
        int line;
    } cases[] = {
        {"@1\n" + longLine + "\n", 2},
        {thirteen, 1},
        {"@1\na\nb\n@3\nc\n", 4},  // no room for the closing record of topic 1
        {"@5\na\n@3\nb\n", 3},     // topics out of order
        {"@1\n#hash\n", 2},
        {"@1\n日本\n", 2},
        {"@1\na\tb\n", 2},
        {"text\n@1\n", 1},
        {"@x\n", 1},
        {"@0\n", 1},
        {";c\n@1888848888\n", 2},  // would need a file of 134 GB
        {"@32768\n", 1},
    };
    for (const auto& c : cases) {
        const CompiledHelp help = CompileHelp(c.source);
        ASSERT_TRUE(help.error) << c.source;
        EXPECT_EQ(help.error->line, c.line) << c.source;
    }
}

}  // namespace
}  // namespace vorelin
