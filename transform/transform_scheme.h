#pragma once

// Reduction of the scheme to one transfer function between its input and output node.

#include <cstdint>

#include "core/state.h"

namespace vorelin {

enum class TransformStatus {
    Ok,
    OrderOverflow,  // a product would exceed degree 20
    CycleLimit,     // more than 100 reduction cycles (tf may still hold a formed result)
    NoBlocks,       // refused: the scheme has no blocks
    NoInputBlock,   // refused: no block leaves the input node
};

struct TransformResult {
    EquivalentTF tf;
    std::int16_t TransformCycles = 0;
    std::int16_t OrderOverflow = 0;
    TransformStatus status = TransformStatus::Ok;
};

// Pure: reads the model, never changes it.
TransformResult TransformScheme(const SchemeModel& model);

// Cancels common factors p: while the constant terms of Num and Den are both zero and neither
// degree is 0, both degrees drop by one.
void CancelCommonFactorsP(EquivalentTF& tf);

}  // namespace vorelin
