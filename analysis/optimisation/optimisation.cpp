#include "analysis/optimisation/optimisation.h"

#include <cmath>

#include "analysis/optimisation/gauss.h"
#include "analysis/optimisation/rosenbrock.h"
#include "analysis/optimisation/simplex.h"
#include "analysis/optimisation/subplex.h"

namespace vorelin {

OptimisationResult RunOptimisation(const OptimisationProblem& problem,
                                   OptimisationObjective& objective,
                                   OptimisationObserver& observer) {
    OptimisationResult result;
    switch (problem.method) {
        case SearchMethod::Rosenbrock:
            result = RosenbrockSearch(problem, objective, observer);
            break;
        case SearchMethod::Simplex:
            result = SimplexSearch(problem, objective, observer);
            break;
        case SearchMethod::Gauss:
            result = GaussSearch(problem, objective, observer);
            break;
        case SearchMethod::Subplex:
            result = SubplexSearch(problem, objective, observer);
            break;
    }
    // The three test the budget before the stop request after every evaluation, so a search
    // that has neither spent its budget nor been stopped ended by its own rule.
    if (problem.method != SearchMethod::Subplex) {
        result.end = result.stopped                        ? SearchEnd::Stopped
                     : result.evaluations >= problem.steps ? SearchEnd::Budget
                                                           : SearchEnd::OwnRule;
    }
    result.deviation = objective.Evaluate(result.best, problem.count, Reduction::Transform);
    if (std::isnan(result.deviation))
        result.deviation = kFailedDeviation;
    observer.Finished(result, problem.count);
    return result;
}

}  // namespace vorelin
