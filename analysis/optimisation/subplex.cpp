#include "analysis/optimisation/subplex.h"

#include <nlopt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vorelin {

namespace {

struct OptimiserDeleter {
    void operator()(nlopt_opt opt) const { nlopt_destroy(opt); }
};
using Optimiser = std::unique_ptr<std::remove_pointer_t<nlopt_opt>, OptimiserDeleter>;

// What the library's callback needs: the objective, the observer, the run's count and best.
struct SubplexRun {
    nlopt_opt opt;
    int n;
    int steps;
    OptimisationObjective& objective;
    OptimisationObserver& observer;
    OptimisationResult result;
    double bestDeviation = kFailedDeviation;
    bool evaluatedOnce = false;
};

double EvaluateTrial(unsigned n, const double* x, double* /*gradient*/, void* data) {
    auto& run = *static_cast<SubplexRun*>(data);
    OptPoint trial;
    for (unsigned i = 0; i < n; ++i)
        trial[static_cast<int>(i) + 1] = x[i];
    run.observer.TrialStored(trial, run.n);
    double deviation = run.objective.Evaluate(trial, run.n, Reduction::Transform);
    if (std::isnan(deviation))
        deviation = kFailedDeviation;
    ++run.result.evaluations;
    run.observer.Evaluated(deviation, run.result.evaluations);
    // The first point is the best until a strictly better one comes, as in the other searches.
    if (!run.evaluatedOnce || deviation < run.bestDeviation) {
        run.evaluatedOnce = true;
        run.bestDeviation = deviation;
        run.result.best = trial;
    }
    // As in the other searches the budget comes first: a stop request at its last evaluation
    // is not asked.
    if (run.result.evaluations < run.steps && run.observer.StopRequested()) {
        run.result.stopped = true;
        nlopt_force_stop(run.opt);
    }
    return deviation;
}

}  // namespace

OptimisationResult SubplexSearch(const OptimisationProblem& problem,
                                 OptimisationObjective& objective, OptimisationObserver& observer) {
    const int n = problem.count;
    OptimisationResult unstarted;
    unstarted.best = problem.start;
    if (n < 1 || n > kMaxOptParams || problem.steps < 1)
        return unstarted;

    const Optimiser opt(nlopt_create(NLOPT_LN_SBPLX, static_cast<unsigned>(n)));
    if (!opt)
        return unstarted;
    std::array<double, kMaxOptParams> lower{}, upper{}, step{}, x{};
    for (int i = 1; i <= n; ++i) {
        const ParamRange& r = problem.ranges[i];
        const auto at = static_cast<std::size_t>(i - 1);
        lower[at] = r.min;
        upper[at] = r.max;
        step[at] = r.step;
        x[at] = std::clamp(problem.start[i], r.min, r.max);
    }
    SubplexRun run{opt.get(), n, problem.steps, objective, observer, unstarted};
    nlopt_set_lower_bounds(opt.get(), lower.data());
    nlopt_set_upper_bounds(opt.get(), upper.data());
    nlopt_set_initial_step(opt.get(), step.data());
    nlopt_set_xtol_rel(opt.get(), kSubplexRelativeChange);
    nlopt_set_maxeval(opt.get(), problem.steps);
    nlopt_set_min_objective(opt.get(), EvaluateTrial, &run);
    double deviation = 0;
    switch (nlopt_optimize(opt.get(), x.data(), &deviation)) {
        case NLOPT_XTOL_REACHED:
            run.result.end = SearchEnd::Converged;
            break;
        case NLOPT_MAXEVAL_REACHED:
            run.result.end = SearchEnd::Budget;
            break;
        case NLOPT_FORCED_STOP:
            run.result.end = SearchEnd::Stopped;
            break;
        default:
            // The library's other endings: its round-off limit, a failure of its own.
            run.result.end = SearchEnd::OwnRule;
            break;
    }
    return run.result;
}

}  // namespace vorelin
