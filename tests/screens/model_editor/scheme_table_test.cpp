/*
 * Checks the block table of a scheme model: where a new block between two nodes would go, how a
 * block is found, how one is removed, and how the whole scheme is cleared. The tests build small
 * models through the helpers, call one table function and compare its answer or the changed model
 * with what they expect. Blocks count from 1 to BlockCount and each owns a numerator and a
 * denominator row, so a removal has to move three things together.
 */
#include "screens/model_editor/scheme_table.h"

#include <gtest/gtest.h>

namespace vorelin {
namespace {

// The casts are needed because brace initialisation refuses a narrowing conversion from int to the
// 16-bit node fields.
Block B(int from, int to, BlockKind kind = BlockKind::Linear) {
    return Block{static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), kind};
}

// The count is raised before the write, so the first block lands in entry 1 and entry 0 stays
// untouched. The list must not be longer than kMaxBlocks, as nothing here checks it.
SchemeModel ModelWith(std::initializer_list<Block> blocks) {
    SchemeModel m;
    for (const Block& b : blocks) {
        ++m.BlockCount;
        m.Blocks[m.BlockCount] = b;
    }
    return m;
}

struct SlotCase {
    const char* name;
    SchemeModel model;
    int from;
    int to;
    SlotOutcome outcome;
    // An Append expects BlockCount + 1, a Replace the entry already holding the pair, and a
    // Conflict 0.
    int slot;
};

TEST(SchemeTableTest, FindSlotDecidesByTheFirstBlockJoiningTheNodes) {
    const SlotCase cases[] = {
        {"empty table appends", ModelWith({}), 1, 2, SlotOutcome::Append, 1},
        {"unrelated blocks append", ModelWith({B(1, 2), B(2, 3)}), 3, 4, SlotOutcome::Append, 3},
        {"same direction replaces", ModelWith({B(5, 6), B(1, 2), B(2, 3)}), 1, 2,
         SlotOutcome::Replace, 2},
        {"opposite direction conflicts", ModelWith({B(1, 2)}), 2, 1, SlotOutcome::Conflict, 0},
        {"wrapped pair conflicts", ModelWith({B(1, 10)}), 10, 1, SlotOutcome::Conflict, 0},
        // A self-loop matches both directions; the opposite test comes first.
        {"self loop over a self loop conflicts", ModelWith({B(7, 7)}), 7, 7, SlotOutcome::Conflict,
         0},
        {"self loop beside a neighbour appends", ModelWith({B(7, 8)}), 7, 7, SlotOutcome::Append,
         2},
        {"blocks above BlockCount are not searched",
         [] {
             SchemeModel m = ModelWith({B(3, 4)});
             // Entry 2 is written while BlockCount stays 1. Were it searched, the request 2 to 1
             // would meet 1 to 2 and conflict.
             m.Blocks[2] = B(1, 2);
             return m;
         }(),
         2, 1, SlotOutcome::Append, 2},
    };
    for (const SlotCase& c : cases) {
        const SlotSearch s = FindSlot(c.model, c.from, c.to);
        EXPECT_EQ(s.outcome, c.outcome) << c.name;
        EXPECT_EQ(s.slot, c.slot) << c.name;
    }
}

TEST(SchemeTableTest, AFullTableRefusesNewPairsButStillReplaces) {
    SchemeModel m;
    // The blocks form a ring: block 1 joins 1 to 2, and block 100 closes it by joining 100 to 1.
    for (int i = 1; i <= kMaxBlocks; ++i)
        m.Blocks[i] = B(i, i % kNodeCount + 1);
    m.BlockCount = kMaxBlocks;

    EXPECT_EQ(FindSlot(m, 1, 3).outcome, SlotOutcome::TableFull);
    const SlotSearch replace = FindSlot(m, 100, 1);
    EXPECT_EQ(replace.outcome, SlotOutcome::Replace);
    EXPECT_EQ(replace.slot, 100);
    // The reverse of block 100 is still a conflict, so a full table hides neither kind of match.
    EXPECT_EQ(FindSlot(m, 1, 100).outcome, SlotOutcome::Conflict);
}

TEST(SchemeTableTest, FindBlockLooksOnlyInTheGivenDirection) {
    const SchemeModel m = ModelWith({B(1, 2), B(3, 2), B(2, 3)});
    EXPECT_EQ(FindBlock(m, 1, 2), 1);
    // Block 2 joins the same nodes as 3 to 2 and has to be passed over.
    EXPECT_EQ(FindBlock(m, 2, 3), 3);
    EXPECT_EQ(FindBlock(m, 2, 1), 0);
}

// Gives every row of block i a recognisable pattern: numerator i.k, denominator -(i.k).
void FillRows(SchemeModel& m) {
    for (int i = 1; i <= m.BlockCount; ++i) {
        for (int k = 1; k <= kCoefsPerRow; ++k) {
            m.Coef[NumeratorRow(i)][k] = i + k / 10.0;
            m.Coef[DenominatorRow(i)][k] = -(i + k / 10.0);
        }
    }
}

TEST(SchemeTableTest, RemovingABlockShiftsLaterBlocksWithTheirRows) {
    SchemeModel m = ModelWith(
        {B(1, 2), B(2, 3), B(3, 4, BlockKind::Inverter), B(4, 5), B(5, 6, BlockKind::MacroBlock)});
    // FillRows goes by BlockCount, so the blocks must be in place first; the copy below must be
    // taken after it to hold the patterns.
    FillRows(m);
    const SchemeModel before = m;

    RemoveBlock(m, 3);

    ASSERT_EQ(m.BlockCount, 4);
    for (int i : {1, 2}) {
        EXPECT_EQ(m.Blocks[i], before.Blocks[i]);
        EXPECT_EQ(m.Coef[NumeratorRow(i)], before.Coef[NumeratorRow(i)]);
        EXPECT_EQ(m.Coef[DenominatorRow(i)], before.Coef[DenominatorRow(i)]);
    }
    // Old blocks 4 and 5 now sit in 3 and 4, each with its own pair of rows.
    for (int i : {3, 4}) {
        EXPECT_EQ(m.Blocks[i], before.Blocks[i + 1]);
        EXPECT_EQ(m.Coef[NumeratorRow(i)], before.Coef[NumeratorRow(i + 1)]);
        EXPECT_EQ(m.Coef[DenominatorRow(i)], before.Coef[DenominatorRow(i + 1)]);
    }
    // Lowering the count is not enough: the vacated entry and its rows must equal fresh ones.
    EXPECT_EQ(m.Blocks[5], Block{});
    EXPECT_EQ(m.Coef[NumeratorRow(5)], CoefRow{});
    EXPECT_EQ(m.Coef[DenominatorRow(5)], CoefRow{});
}

TEST(SchemeTableTest, RemovingTheLastOfAFullTableFreesEntry100) {
    SchemeModel m;
    for (int i = 1; i <= kMaxBlocks; ++i)
        m.Blocks[i] = B(i, i);
    m.BlockCount = kMaxBlocks;
    FillRows(m);

    RemoveBlock(m, kMaxBlocks);

    EXPECT_EQ(m.BlockCount, kMaxBlocks - 1);
    // No later block exists to shift down here, so entry 100 can only become empty by being reset.
    EXPECT_EQ(m.Blocks[kMaxBlocks], Block{});
    EXPECT_EQ(m.Coef[kCoefRows], CoefRow{});
    EXPECT_EQ(m.Coef[NumeratorRow(99)][1], 99.1);
}

TEST(SchemeTableTest, ClearingEmptiesTheSchemeAndBindingsButKeepsTheParameterCount) {
    SchemeModel m = ModelWith({B(1, 2), B(2, 3)});
    FillRows(m);
    m.InputNode = 1;
    m.OutputNode = 3;
    ParameterBindings bindings;
    bindings.RootParam = {1, 1};
    bindings.StabParam1 = {2, 2};
    bindings.StabParam2 = {101, 3};
    bindings.OptParam[5] = {102, 6};
    bindings.OptParamCount = 5;

    ClearScheme(m, bindings);

    EXPECT_EQ(m, SchemeModel{});
    EXPECT_FALSE(bindings.RootParam.IsBound());
    EXPECT_FALSE(bindings.StabParam1.IsBound());
    EXPECT_FALSE(bindings.StabParam2.IsBound());
    EXPECT_FALSE(bindings.OptParam[5].IsBound());
    // The count stays 5 although binding 5 is now unbound, so it does not tell how many parameters
    // are bound.
    EXPECT_EQ(bindings.OptParamCount, 5);
}

}  // namespace
}  // namespace vorelin
