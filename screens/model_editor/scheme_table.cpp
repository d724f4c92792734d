/*
 * Keeps the scheme's blocks packed in entries 1..BlockCount, with the coefficient rows of a block
 * tied to its entry number. A new block goes through FindSlot first, and StoreBlock then writes
 * the entry it names; removal closes the gap, so searches can stop at BlockCount.
 */
#include "screens/model_editor/scheme_table.h"

namespace vorelin {

SlotSearch FindSlot(const SchemeModel& model, int fromNode, int toNode) {
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        // The opposite direction is tested first, so a block from a node to itself cannot be
        // placed over an existing one.
        if (b.fromNode == toNode && b.toNode == fromNode)
            return {SlotOutcome::Conflict, 0};
        if (b.fromNode == fromNode && b.toNode == toNode)
            return {SlotOutcome::Replace, i};
    }
    // Tested only after the search, so a full table still lets an existing block be replaced.
    if (model.BlockCount >= kMaxBlocks)
        return {SlotOutcome::TableFull, 0};
    return {SlotOutcome::Append, model.BlockCount + 1};
}

int FindBlock(const SchemeModel& model, int fromNode, int toNode) {
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        if (b.fromNode == fromNode && b.toNode == toNode)
            return i;
    }
    return 0;
}

// Coefficient rows are not touched, so a replaced block's entry keeps its numbers. A slot above
// BlockCount + 1 would leave a gap in the table.
void StoreBlock(SchemeModel& model, int slot, Block block) {
    model.Blocks[slot] = block;
    if (slot > model.BlockCount)
        model.BlockCount = static_cast<std::int16_t>(slot);
}

// Needs an index in 1..BlockCount. With five blocks, removing 3 copies 4 to 3 and 5 to 4, clears 5
// and leaves a count of 4.
void RemoveBlock(SchemeModel& model, int index) {
    const int last = model.BlockCount;
    for (int j = index; j < last; ++j) {
        model.Blocks[j] = model.Blocks[j + 1];
        model.Coef[NumeratorRow(j)] = model.Coef[NumeratorRow(j + 1)];
        model.Coef[DenominatorRow(j)] = model.Coef[DenominatorRow(j + 1)];
    }
    model.Blocks[last] = Block{};
    model.Coef[NumeratorRow(last)].Fill(0.0);
    model.Coef[DenominatorRow(last)].Fill(0.0);
    model.BlockCount = static_cast<std::int16_t>(last - 1);
}

void ClearScheme(SchemeModel& model, ParameterBindings& bindings) {
    for (int i = 1; i <= model.BlockCount; ++i)
        model.Blocks[i] = Block{};
    model.InputNode = 0;
    model.OutputNode = 0;
    // Needs the old BlockCount, which is why the count is reset last.
    ClearCoefficients(model, model.BlockCount);
    ClearBindings(bindings);
    model.BlockCount = 0;
}

}  // namespace vorelin
