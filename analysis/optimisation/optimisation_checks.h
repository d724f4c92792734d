#pragma once

// The checks before a tuning run, in their order; the screen and the command line share them.

#include "analysis/optimisation/optimisation.h"
#include "core/messages.h"
#include "core/state.h"

namespace vorelin {

// The first check that fails, or MessageId::None: no bound parameter (14); for the simplex and
// Gauss a parameter whose minimum is not below its maximum (10); a step or simplex size not
// above 0 (16); no desired point (17, not asked when the tuning has requirements to go by);
// a budget not above 0 (18).
MessageId OptimisationRefusal(int count, const IndexedArray<ParamRange, 1, kMaxOptParams>& ranges,
                              SearchMethod method, const DesiredCurve& desired, int steps,
                              bool requirements = false);

}  // namespace vorelin
