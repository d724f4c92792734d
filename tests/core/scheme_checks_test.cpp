/*
 * Tests the checks run on a block scheme, using small models that Scheme builds from an input
 * node, an output node and a list of blocks. CheckSchemeForExit answers with a message and the
 * offending node, while CheckNodes gives just the node, or 0 when all is well. The other two look
 * at the blocks themselves: whether linear blocks have their coefficients, and whether there is a
 * block of a selectable kind.
 */
#include "core/scheme_checks.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vorelin {
namespace {

SchemeModel Scheme(int input, int output, std::initializer_list<Block> blocks) {
    SchemeModel m;
    m.InputNode = static_cast<std::int16_t>(input);
    m.OutputNode = static_cast<std::int16_t>(output);
    // The count is raised before it is used as an index, so blocks fill slots 1, 2, ... and slot 0
    // stays unused.
    for (const Block& b : blocks)
        m.Blocks[++m.BlockCount] = b;
    return m;
}

constexpr BlockKind L = BlockKind::Linear;
constexpr BlockKind I = BlockKind::Inverter;
constexpr BlockKind S = BlockKind::ShortLine;

// The expected message depends on the order of the checks: input and output set, a block leaving
// the input, a block entering the output, then the nodes. With no blocks at all the input is
// therefore blamed, not the output. Nodes are judged by ascending number rather than block order:
// 9 is listed before 7, yet 7 is reported.
TEST(SchemeChecks, ExitChecksInTheEditorsOrder) {
    const struct {
        const char* what;
        SchemeModel model;
        SchemeExitCheck expected;
    } cases[] = {
        {"nothing set", Scheme(0, 0, {}), {MessageId::InputOrOutputNotSet, 0}},
        {"only an input", Scheme(1, 0, {{1, 2, L}}), {MessageId::InputOrOutputNotSet, 0}},
        {"only an output", Scheme(0, 2, {{1, 2, L}}), {MessageId::InputOrOutputNotSet, 0}},
        {"no block leaves the input", Scheme(1, 2, {{3, 2, L}}), {MessageId::WrongSchemeInput, 0}},
        {"no block enters the output",
         Scheme(1, 3, {{1, 2, L}}),
         {MessageId::WrongSchemeOutput, 0}},
        {"input and output set, no blocks", Scheme(1, 2, {}), {MessageId::WrongSchemeInput, 0}},
        {"a node nothing feeds",
         Scheme(1, 3, {{1, 3, L}, {5, 3, L}}),
         {MessageId::WrongNodeConnection, 5}},
        {"a node nothing leaves",
         Scheme(1, 3, {{1, 3, L}, {1, 4, L}}),
         {MessageId::WrongNodeConnection, 4}},
        {"the first bad node is reported",
         Scheme(1, 3, {{1, 3, L}, {9, 3, L}, {7, 3, L}}),
         {MessageId::WrongNodeConnection, 7}},
        {"feedback loop",
         Scheme(1, 3, {{1, 2, L}, {2, 3, L}, {3, 13, I}, {13, 12, S}, {12, 2, S}}),
         {MessageId::None, 0}},
        {"self loop on the input", Scheme(1, 1, {{1, 1, L}}), {MessageId::None, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SchemeExitCheck got = CheckSchemeForExit(c.model);
        EXPECT_EQ(got.message, c.expected.message);
        EXPECT_EQ(got.badNode, c.expected.badNode);
    }
}

TEST(SchemeChecks, CheckNodesAllowsOutputLeavingAndInputEntered) {
    // Output feeds a loop back, input is entered by a feedback: both fine.
    EXPECT_EQ(CheckNodes(Scheme(1, 2, {{1, 2, L}, {2, 1, I}})), 0);
    // A dangling node 100 (the last node) is found.
    EXPECT_EQ(CheckNodes(Scheme(1, 2, {{1, 2, L}, {1, 100, L}})), 100);
}

TEST(SchemeChecks, CoefficientRowsOfLinearBlocks) {
    // Blocks 2 and 3 are linear and all coefficients start at zero, so the answer moves from 2 to
    // 3 to 0 as their rows are filled.
    SchemeModel m = Scheme(1, 4, {{1, 2, I}, {2, 3, L}, {3, 4, L}, {4, 5, BlockKind::MacroBlock}});
    EXPECT_EQ(FirstLinearBlockWithZeroRow(m), 2);  // the inverter's empty rows do not count
    // One nonzero entry in any column is enough for a row to count as filled; here it is the
    // third.
    m.Coef[NumeratorRow(2)][3] = 1;
    EXPECT_EQ(FirstLinearBlockWithZeroRow(m), 2);  // its denominator is still empty
    m.Coef[DenominatorRow(2)][1] = 1;
    EXPECT_EQ(FirstLinearBlockWithZeroRow(m), 3);
    m.Coef[NumeratorRow(3)][1] = -2;
    m.Coef[DenominatorRow(3)][6] = 1;
    EXPECT_EQ(FirstLinearBlockWithZeroRow(m), 0);  // the macro block's empty rows are exempt
}

// Linear and macro blocks count as selectable; inverters, short lines and long lines do not.
TEST(SchemeChecks, SelectableBlocks) {
    EXPECT_FALSE(HasSelectableBlock(Scheme(1, 2, {})));
    EXPECT_FALSE(
        HasSelectableBlock(Scheme(1, 2, {{1, 2, I}, {2, 3, S}, {3, 4, BlockKind::LongLine}})));
    EXPECT_TRUE(HasSelectableBlock(Scheme(1, 2, {{1, 2, I}, {2, 3, BlockKind::MacroBlock}})));
    EXPECT_TRUE(HasSelectableBlock(Scheme(1, 2, {{1, 2, L}})));
}

}  // namespace
}  // namespace vorelin
