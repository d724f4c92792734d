// "Субплекс" where NLopt is not available (the browser build, which links no system library):
// the search ends at once at its start, by a rule of its own, as it does when NLopt cannot
// create its optimiser.

#include "analysis/optimisation/subplex.h"

namespace vorelin {

OptimisationResult SubplexSearch(const OptimisationProblem& problem,
                                 OptimisationObjective& /*objective*/,
                                 OptimisationObserver& /*observer*/) {
    OptimisationResult unstarted;
    unstarted.best = problem.start;
    unstarted.end = SearchEnd::OwnRule;
    return unstarted;
}

}  // namespace vorelin
