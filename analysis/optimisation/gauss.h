#pragma once

// "Гаусс": one coordinate at a time, stepped up and then down within its limits while that
// improves; after n passes without a gain the step is halved, until it is too small to matter.

#include "analysis/optimisation/optimisation.h"

namespace vorelin {

// The method alone: the best point, the count and whether a stop request ended it (the
// deviation is not computed again).
OptimisationResult GaussSearch(const OptimisationProblem& problem, OptimisationObjective& objective,
                               OptimisationObserver& observer);

}  // namespace vorelin
