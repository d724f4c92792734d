#pragma once

// "Розенброк": a step along each of n orthonormal directions in turn, tripled after a success
// and reversed and halved after a failure; once every direction has succeeded and then failed,
// the directions are rotated towards the progress made and orthonormalised again.

#include "analysis/optimisation/optimisation.h"

namespace vorelin {

// The method alone: the best point, the count and whether a stop request ended it (the
// deviation is not computed again).
OptimisationResult RosenbrockSearch(const OptimisationProblem& problem,
                                    OptimisationObjective& objective,
                                    OptimisationObserver& observer);

}  // namespace vorelin
