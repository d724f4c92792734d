#pragma once

// "Симплекс": a regular simplex about the start, its worst vertex reflected through the others
// while that improves; then rebuilt about its centre or shrunk towards the vertex tried last,
// until it has shrunk to nothing. Every trial is pulled into the limits.

#include "analysis/optimisation/optimisation.h"

namespace vorelin {

// The method alone: the best point, the count and whether a stop request ended it (the
// deviation is not computed again).
OptimisationResult SimplexSearch(const OptimisationProblem& problem,
                                 OptimisationObjective& objective, OptimisationObserver& observer);

}  // namespace vorelin
