#include "analysis/optimisation/optimisation.h"

#include <cmath>

#include "analysis/optimisation/gauss.h"
#include "analysis/optimisation/rosenbrock.h"
#include "analysis/optimisation/simplex.h"

namespace vorelin {

OptimisationResult RunOptimisation(const OptimisationProblem& problem,
                                   OptimisationObjective& objective,
                                   OptimisationObserver& observer) {
    OptimisationResult result;
    switch (problem.method) {
        case OptMethod::Rosenbrock:
            result = RosenbrockSearch(problem, objective, observer);
            break;
        case OptMethod::Simplex:
            result = SimplexSearch(problem, objective, observer);
            break;
        case OptMethod::Gauss:
            result = GaussSearch(problem, objective, observer);
            break;
    }
    result.deviation = objective.Evaluate(result.best, problem.count, Reduction::Transform);
    if (std::isnan(result.deviation))
        result.deviation = kFailedDeviation;
    observer.Finished(result, problem.count);
    return result;
}

}  // namespace vorelin
