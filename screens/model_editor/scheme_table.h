#pragma once

// The block table operations of the scheme editor, free of drawing: where a new block goes,
// finding, removing and clearing blocks.

#include "core/state.h"

namespace vorelin {

enum class SlotOutcome {
    Append,     // no block joins the two nodes: the new block takes the next free entry
    Replace,    // a block runs the same way: the new block takes its entry (kind changes)
    Conflict,   // a block runs the other way: the new block is refused
    TableFull,  // the new block would be the 101st: refused
};

struct SlotSearch {
    SlotOutcome outcome = SlotOutcome::Append;
    int slot = 0;  // entry to write for Append and Replace, 0 otherwise
};

// Searches blocks 1..BlockCount in rising order; the first block joining the two nodes in
// either direction decides.
SlotSearch FindSlot(const SchemeModel& model, int fromNode, int toNode);

// The first block that runs from fromNode to toNode, or 0.
int FindBlock(const SchemeModel& model, int fromNode, int toNode);

// Writes a block into entry `slot` (1..100) and extends BlockCount to cover it.
void StoreBlock(SchemeModel& model, int slot, Block block);

// Removes block `index`: every later block moves down one entry together with its numerator
// and denominator rows; the freed last entry and its rows become zero.
void RemoveBlock(SchemeModel& model, int index);

// Empties the scheme: blocks, input and output, the coefficient rows of the blocks, and every
// parameter binding. OptParamCount is kept.
void ClearScheme(SchemeModel& model, ParameterBindings& bindings);

}  // namespace vorelin
