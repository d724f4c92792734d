#pragma once

// The working copy of the block list that the transformation rewrites, and the steps that
// prepare it: compaction, arrangement and renumbering of the nodes.

#include <cstdint>

#include "core/indexed_array.h"
#include "core/state.h"

namespace vorelin {

enum class WorkKind : std::int16_t { Removed = 0, Linear = 1, Inverter = 2, Line = 3 };

struct WorkBlock {
    std::int16_t fromNode = 0;
    std::int16_t toNode = 0;
    WorkKind kind = WorkKind::Removed;
    std::int16_t slot = 0;  // numerator slot k of the polynomial store; k + 100 the denominator
    friend bool operator==(const WorkBlock&, const WorkBlock&) = default;
};

struct WorkList {
    IndexedArray<WorkBlock, 1, kMaxBlocks> entries;
    int count = 0;
};

// Drops removed entries, keeping the order of the others.
void Compact(WorkList& list);

// Puts a block that leaves the input node first and a block that enters the output node last.
// When the exchanges would go round in a circle they stop; both ends are then already in place.
// Both ends are placed whenever two different blocks can fill them.
void Arrange(WorkList& list, int inputNode, int outputNode);

// Numbers the nodes by first appearance (fromNode fields in order, then toNode fields), the
// output node getting count + 1. Returns the output node's new number, or 0 when no block
// touches it.
int Renumber(WorkList& list, int outputNode);

}  // namespace vorelin
