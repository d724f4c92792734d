#pragma once

// "Субплекс": a bounded derivative-free local search from NLopt, kept inside every
// coefficient's limits. Unlike the three searches of the tuning screen it converges: it ends
// when a step changes the coefficients by less than kSubplexRelativeChange of their size, at
// the budget, or at the observer's stop request.
//
// It runs in two stages. The first is Powell's BOBYQA, whose quadratic models of the square of
// the deviation fit a sum of absolute differences near an exact fit (there that square is
// homogeneous of degree two), so it comes close in few evaluations. Where the models stall on
// a kink of the sum or meet a failed trial (which they cannot model), the second stage,
// NLopt's Sbplx (Nelder-Mead on a sequence of subspaces), which only compares values, goes on
// from the best point; it also ends soon where the deviation is flat or every trial fails.

#include "analysis/optimisation/optimisation.h"

namespace vorelin {

inline constexpr double kSubplexRelativeChange = 1e-10;

// Every trial is reduced; a start outside the limits is first moved onto the nearer one.
OptimisationResult SubplexSearch(const OptimisationProblem& problem,
                                 OptimisationObjective& objective, OptimisationObserver& observer);

}  // namespace vorelin
