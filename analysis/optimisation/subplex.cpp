#include "analysis/optimisation/subplex.h"

#include <nlopt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vorelin {

namespace {

// The models' stage ends when a step improves the squared deviation by less than this share:
// a stall on a kink, which the subspace search then passes.
constexpr double kModelStall = 1e-4;
// The subspace search's first step from the models' best point, relative to each coefficient (or to
// its range, for a coefficient at 0).
constexpr double kSubspaceStep = 0.1;
constexpr double kSubspaceStepOfRange = 1e-3;

struct OptimiserDeleter {
    void operator()(nlopt_opt opt) const { nlopt_destroy(opt); }
};
using Optimiser = std::unique_ptr<std::remove_pointer_t<nlopt_opt>, OptimiserDeleter>;

enum class Stage { Models, Subspaces };

// What the library's callback needs: the objective, the observer, the run's count and best.
struct SubplexRun {
    nlopt_opt opt = nullptr;
    Stage stage = Stage::Models;
    int n;
    int steps;
    OptimisationObjective& objective;
    OptimisationObserver& observer;
    OptimisationResult result;
    double bestDeviation = kFailedDeviation;
    bool evaluatedOnce = false;
    // A failed trial ended the models' stage.
    bool modelsFailed = false;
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
    } else if (run.stage == Stage::Models && std::isinf(deviation)) {
        run.modelsFailed = true;
        nlopt_force_stop(run.opt);
    }
    if (run.stage == Stage::Models)
        return deviation * deviation;
    return deviation;
}

struct Limits {
    std::array<double, kMaxOptParams> lower{};
    std::array<double, kMaxOptParams> upper{};
};

nlopt_result RunStage(nlopt_algorithm algorithm, SubplexRun& run, const Limits& limits,
                      const std::array<double, kMaxOptParams>& step,
                      std::array<double, kMaxOptParams>& x) {
    const auto n = static_cast<unsigned>(run.n);
    const Optimiser opt(nlopt_create(algorithm, n));
    if (!opt)
        return NLOPT_OUT_OF_MEMORY;
    run.opt = opt.get();
    nlopt_set_lower_bounds(opt.get(), limits.lower.data());
    nlopt_set_upper_bounds(opt.get(), limits.upper.data());
    nlopt_set_initial_step(opt.get(), step.data());
    nlopt_set_xtol_rel(opt.get(), kSubplexRelativeChange);
    if (run.stage == Stage::Models)
        nlopt_set_ftol_rel(opt.get(), kModelStall);
    nlopt_set_maxeval(opt.get(), run.steps - run.result.evaluations);
    nlopt_set_min_objective(opt.get(), EvaluateTrial, &run);
    double value = 0;
    const nlopt_result code = nlopt_optimize(opt.get(), x.data(), &value);
    run.opt = nullptr;
    return code;
}

}  // namespace

OptimisationResult SubplexSearch(const OptimisationProblem& problem,
                                 OptimisationObjective& objective, OptimisationObserver& observer) {
    const int n = problem.count;
    OptimisationResult unstarted;
    unstarted.best = problem.start;
    if (n < 1 || n > kMaxOptParams || problem.steps < 1)
        return unstarted;

    Limits limits;
    std::array<double, kMaxOptParams> step{}, x{};
    for (int i = 1; i <= n; ++i) {
        const ParamRange& r = problem.ranges[i];
        const auto at = static_cast<std::size_t>(i - 1);
        limits.lower[at] = r.min;
        limits.upper[at] = r.max;
        step[at] = r.step;
        x[at] = std::clamp(problem.start[i], r.min, r.max);
    }
    SubplexRun run{.n = n,
                   .steps = problem.steps,
                   .objective = objective,
                   .observer = observer,
                   .result = unstarted};
    nlopt_result code = RunStage(NLOPT_LN_BOBYQA, run, limits, step, x);
    const bool modelsEnded = code == NLOPT_XTOL_REACHED || code == NLOPT_MAXEVAL_REACHED ||
                             (code == NLOPT_FORCED_STOP && !run.modelsFailed);
    if (!modelsEnded && run.result.evaluations < run.steps) {
        run.stage = Stage::Subspaces;
        for (int i = 1; i <= n; ++i) {
            const ParamRange& r = problem.ranges[i];
            const auto at = static_cast<std::size_t>(i - 1);
            x[at] = run.result.best[i];
            step[at] = kSubspaceStep *
                       std::max(std::fabs(x[at]), kSubspaceStepOfRange * std::fabs(r.max - r.min));
            if (!(step[at] > 0))
                step[at] = r.step;
        }
        code = RunStage(NLOPT_LN_SBPLX, run, limits, step, x);
    }
    if (run.result.stopped)
        run.result.end = SearchEnd::Stopped;
    else if (code == NLOPT_XTOL_REACHED)
        run.result.end = SearchEnd::Converged;
    else if (run.result.evaluations >= run.steps)
        run.result.end = SearchEnd::Budget;
    else  // the library's other endings: its round-off limit, a failure of its own
        run.result.end = SearchEnd::OwnRule;
    return run.result;
}

}  // namespace vorelin
