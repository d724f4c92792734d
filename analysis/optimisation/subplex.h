#pragma once

// "Субплекс": a bounded derivative-free local search (NLopt's Sbplx, Nelder-Mead on a sequence
// of subspaces), kept inside every coefficient's limits. Unlike the three searches of the
// tuning screen it converges: it ends when a step changes the coefficients by less than
// kSubplexRelativeChange of their size, at the budget, or at the observer's stop request.

#include "analysis/optimisation/optimisation.h"

namespace vorelin {

inline constexpr double kSubplexRelativeChange = 1e-10;

// Every trial is reduced; a start outside the limits is first moved onto the nearer one.
OptimisationResult SubplexSearch(const OptimisationProblem& problem,
                                 OptimisationObjective& objective, OptimisationObserver& observer);

}  // namespace vorelin
