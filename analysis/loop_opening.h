#pragma once

// The scheme's loop opened at the output of one block: the return ratio
// L(p) = -(signal arriving back at the cut) / (signal injected there), so that 1 + L is the
// scheme's characteristic factor at that cut, and a negative feedback loop through an inverter
// gives the usual G H.

#include "core/state.h"
#include "transform/transform_scheme.h"

namespace vorelin {

enum class LoopOpeningStatus {
    Ok,
    NoSuchBlock,  // not a block of the scheme
    NotOnLoop,    // no path leads from the block's output back to its input
    Refused,      // the transformation refused the opened scheme (see result.status)
};

struct LoopOpening {
    LoopOpeningStatus status = LoopOpeningStatus::Ok;
    // With status Ok, result.tf is L(p), common factors p cancelled.
    TransformResult result;
};

// block counts 1..BlockCount as the scheme's table does. The scheme's own input is held at zero;
// only the blocks on some path from the block's output node back to its input node take part.
LoopOpening OpenLoopAt(const SchemeModel& model, int block);

}  // namespace vorelin
