/*
 * Checks the text form of a scheme in both directions. Parsing yields either a model or the line
 * and wording of the first error, and formatting must yield text that parses back to the same file
 * records. The feedback example serves as the common input: it is parsed on its own, behind a
 * byte-order mark, and as the base of the round trip. Smaller texts cover the optional parts, the
 * limits and each refusal.
 */
#include "core/text_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/real6.h"
#include "core/structure_file.h"

namespace vorelin {
namespace {

// Rounds each record to the six-byte form, so that two doubles which differ only beyond its
// precision compare equal.
std::vector<Real6Bytes> AsReal6(const std::vector<double>& records) {
    std::vector<Real6Bytes> bytes;
    for (const double r : records)
        bytes.push_back(ToReal6(r));
    return bytes;
}

constexpr const char* kFeedback = R"(# The feedback example.
input A0
output C0
block A0 B0 linear num 1 den 1 1     # P0 P1 ... then Q0 Q1 ...
block B0 C0 linear num 2 den 3 1

block C0 C1 inverter
block C1 B1 shortline
block B1 B0 shortline
)";

TEST(TextModel, ParsesTheFeedbackExample) {
    const TextModelResult r = ParseTextModel(kFeedback);
    // The check must stop the test here, since the next line dereferences the model.
    ASSERT_TRUE(r.model) << r.errorLine << ": " << r.error;
    const SchemeModel& m = *r.model;
    EXPECT_EQ(m.InputNode, 1);
    EXPECT_EQ(m.OutputNode, 3);
    ASSERT_EQ(m.BlockCount, 5);
    EXPECT_EQ(m.Blocks[1], (Block{1, 2, BlockKind::Linear}));
    // C0 is node 3 and C1 is 10 + 3 = 13: the digit counts tens and the letter gives the place
    // within them.
    EXPECT_EQ(m.Blocks[3], (Block{3, 13, BlockKind::Inverter}));
    EXPECT_EQ(m.Blocks[5], (Block{12, 2, BlockKind::ShortLine}));
    EXPECT_EQ(m.Coef[NumeratorRow(2)][1], 2);
    EXPECT_EQ(m.Coef[DenominatorRow(2)][1], 3);
    EXPECT_EQ(m.Coef[DenominatorRow(2)][2], 1);
    // Coefficients the text does not give stay 0; this row was given only two.
    EXPECT_EQ(m.Coef[DenominatorRow(2)][3], 0);
}

// Editors that save UTF-8 with a byte-order mark put it before the first word; a mark
// anywhere else is no word of the format.
TEST(TextModel, AByteOrderMarkBeforeTheTextIsSkipped) {
    const TextModelResult marked = ParseTextModel(std::string("\xEF\xBB\xBF") + kFeedback);
    ASSERT_TRUE(marked.model) << marked.errorLine << ": " << marked.error;
    EXPECT_EQ(*marked.model, *ParseTextModel(kFeedback).model);
    // Here the mark opens the second line, where it becomes part of the word and the whole text is
    // refused.
    EXPECT_FALSE(ParseTextModel(std::string("input A0\n\xEF\xBB\xBFoutput C0\n")).model);
}

TEST(TextModel, OptionalPartsAndKinds) {
    // One text gathers the lenient cases: lower-case node names, a carriage return before the line
    // feed, a block with both ends on one node, a signed exponent, and a last line without a line
    // feed.
    const TextModelResult r = ParseTextModel(
        "block k9 a0 longline\r\n"
        "block A0 A0 macro den 1 0 0 0 0 +2.5e-1\n"
        "block A1 A2 linear num -1.5");
    ASSERT_TRUE(r.model) << r.error;
    const SchemeModel& m = *r.model;
    // With no input or output line the text is still accepted, and 0 stands for a node not set.
    EXPECT_EQ(m.InputNode, 0);
    EXPECT_EQ(m.OutputNode, 0);
    EXPECT_EQ(m.Blocks[1], (Block{100, 1, BlockKind::LongLine}));
    EXPECT_EQ(m.Blocks[2], (Block{1, 1, BlockKind::MacroBlock}));
    // Coefficients fill columns 1 to 6 in the order written, so the sixth, +2.5e-1, lands in
    // column 6 as 0.25.
    EXPECT_EQ(m.Coef[DenominatorRow(2)][6], 0.25);
    EXPECT_EQ(m.Coef[NumeratorRow(3)][1], -1.5);
    // The smallest magnitude a model file holds, and 0, are taken.
    const TextModelResult tiny = ParseTextModel("block A0 B0 linear num 2.94e-39 0 -2.94e-39");
    ASSERT_TRUE(tiny.model) << tiny.error;
    EXPECT_EQ(tiny.model->Coef[NumeratorRow(1)][1], 2.94e-39);
}

TEST(TextModel, ErrorsNameTheirLine) {
    const struct {
        const char* text;
        int line;
        const char* error;
    } cases[] = {
        {"inputt A0", 1, "unknown word \"inputt\""},
        {"# c\n\ninput J0", 3, "bad node name \"J0\""},
        {"input A10", 1, "bad node name \"A10\""},
        {"input A0\ninput B0", 2, "input given twice"},
        {"output", 1, "output takes one node name"},
        {"block A0 B0", 1, "a block needs two node names and a kind"},
        {"block A0 B0 wire", 1, "unknown block kind \"wire\""},
        {"block A0 B0 linear num 1 2 3 4 5 6 7", 1, "more than six coefficients"},
        {"block A0 B0 linear num 1 x", 1, "bad coefficient \"x\""},
        {"block A0 B0 linear num 1e39", 1, "bad coefficient \"1e39\""},
        // Below the smallest magnitude a model file holds a value would become 0 on import.
        {"input A0\nblock A0 B0 linear den 1 2.9e-39", 2, "bad coefficient \"2.9e-39\""},
        {"block A0 B0 linear num -1e-300", 1, "bad coefficient \"-1e-300\""},
        {"block A0 B0 linear num 4.9e-324", 1, "bad coefficient \"4.9e-324\""},
        {"block A0 B0 linear 1", 1, "unknown word \"1\""},
        {"block A0 B0 linear num 1 num 2", 1, "num given twice"},
        {"block A0 B0 linear\nblock A0 B0 inverter", 2, "a block between A0 and B0 already exists"},
        {"block A0 B0 linear\nblock B0 A0 inverter", 2, "a block between B0 and A0 already exists"},
    };
    for (const auto& c : cases) {
        // Adds the text of the case to a failure message, since all cases share the checks below.
        SCOPED_TRACE(c.text);
        const TextModelResult r = ParseTextModel(c.text);
        EXPECT_FALSE(r.model);
        EXPECT_EQ(r.errorLine, c.line);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(TextModel, AtMostHundredBlocks) {
    std::string text;
    for (int i = 1; i <= 100; ++i) {
        // Runs through all hundred node names: i = 1 gives A0, 10 gives K0, 11 gives A1 and 100
        // gives K9.
        const std::string from =
            std::string(1, "ABCDEFGHIK"[(i - 1) % 10]) + std::to_string((i - 1) / 10);
        // Both ends lie on the same node, so the hundred blocks have distinct pairs and none is
        // refused as a duplicate.
        text += "block " + from + " " + from + " shortline\n";
    }
    ASSERT_TRUE(ParseTextModel(text).model);
    // The pair A0 B0 is still free, so only the limit can refuse this block, on the line after the
    // first hundred.
    const TextModelResult r = ParseTextModel(text + "block A0 B0 linear\n");
    EXPECT_FALSE(r.model);
    EXPECT_EQ(r.errorLine, 101);
    EXPECT_EQ(r.error, "more than 100 blocks");
}

TEST(TextModel, FormatGivesBackTheSameFileRecords) {
    SchemeModel m = *ParseTextModel(kFeedback).model;
    m.Coef[NumeratorRow(1)][4] = 0.1;       // not exact in binary: printed to the Real6 it holds
    m.Coef[DenominatorRow(3)][2] = -1e-30;  // an inverter keeping rows from an earlier kind
    m.Coef[DenominatorRow(2)][6] = 123456789.123;
    const std::string text = FormatTextModel(m);
    // Zeros before the last nonzero coefficient are written to keep its place, and those after it
    // are dropped: 0.1 in column 4 needs two zeros before it, while the denominator ends after 1
    // 1.
    EXPECT_NE(text.find("block A0 B0 linear num 1 0 0 0.1 den 1 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("block C0 C1 inverter den 0 -1e-30\n"), std::string::npos) << text;
    const TextModelResult back = ParseTextModel(text);
    ASSERT_TRUE(back.model) << back.error;
    // Compared in the six-byte form because the text carries only that precision; 123456789.123
    // need not come back as the same double.
    EXPECT_EQ(AsReal6(StructureRecords(*back.model)), AsReal6(StructureRecords(m)));
}

TEST(TextModel, NodeNames) {
    EXPECT_EQ(NodeFromName("A0"), 1);
    EXPECT_EQ(NodeFromName("K0"), 10);
    EXPECT_EQ(NodeFromName("A1"), 11);
    EXPECT_EQ(NodeFromName("k9"), 100);
    // 0 is the answer for anything that is no node name; J is not among the letters.
    EXPECT_EQ(NodeFromName("J5"), 0);
    EXPECT_EQ(NodeFromName("A"), 0);
    EXPECT_EQ(NodeFromName("AA"), 0);
}

}  // namespace
}  // namespace vorelin
