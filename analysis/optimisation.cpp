#include "analysis/optimisation.h"

#include <cmath>

namespace vorelin {

namespace {

// StoreTrial's modes: 1 pulls the trial into the limits first ("Симплекс"), 2 stores it as it is.
enum class StoreMode { IntoLimits = 1, AsItIs = 2 };

// A point beyond a limit by d is evaluated d * kPullBack inside it.
constexpr double kPullBack = 0.01;
// Rosenbrock: a success triples the step, a failure reverses and halves it.
constexpr double kSuccessFactor = 3;
constexpr double kFailureFactor = -0.5;
// A direction of length 0 after the rotation is divided by this instead, which leaves it 0.
constexpr double kLeastLength = 0.0000001;
// Simplex: the best value before any evaluation, the value of the non-vertex n + 2 in the search
// for the worst vertex, and the size below which the simplex has shrunk to nothing.
constexpr double kNoBestYet = 1e31;
constexpr double kBelowEveryVertex = -1e36;
constexpr double kLeastSimplexSize = 0.0001;
// Gauss ends when twice its step multiplier falls below this.
constexpr double kLeastMultiplier = 0.0001;

constexpr int kMaxVertices = kMaxOptParams + 1;
using Vertices = IndexedArray<OptPoint, 1, kMaxVertices>;
// Rosenbrock's directions, column j (direction j) as one point.
using Directions = IndexedArray<OptPoint, 1, kMaxOptParams>;

// One run of a method: the trial, the best point, the count k and the stop request, with the
// StoreTrial and evaluation every method shares.
class SearchRun {
  public:
    SearchRun(const OptimisationProblem& problem, OptimisationObjective& objective,
              OptimisationObserver& observer)
        : problem_(problem), objective_(objective), observer_(observer), n_(problem.count) {
        result_.best = problem.start;
        trial_ = problem.start;
    }

    int n() const { return n_; }
    const ParamRange& Range(int i) const { return problem_.ranges[i]; }
    OptPoint& Trial() { return trial_; }
    OptPoint& Best() { return result_.best; }
    void KeepTrial() { result_.best = trial_; }

    void StoreTrial(StoreMode mode) {
        if (mode == StoreMode::IntoLimits)
            PullIntoLimits(trial_, n_, problem_.ranges);
        observer_.TrialStored(trial_, n_);
    }

    // The deviation of the stored trial; k grows by one.
    double Evaluate(Reduction reduction) {
        double deviation = objective_.Evaluate(trial_, n_, reduction);
        if (std::isnan(deviation))
            deviation = kFailedDeviation;
        ++result_.evaluations;
        observer_.Evaluated(deviation, result_.evaluations);
        return deviation;
    }

    // The stop request, remembered once it has come.
    bool Stopped() {
        if (!result_.stopped)
            result_.stopped = observer_.StopRequested();
        return result_.stopped;
    }

    // The test after an evaluation: the budget is spent or the user asked to stop.
    bool Over() { return result_.evaluations >= problem_.steps || Stopped(); }

    OptimisationResult Result() const { return result_; }

  private:
    const OptimisationProblem& problem_;
    OptimisationObjective& objective_;
    OptimisationObserver& observer_;
    int n_;
    OptPoint trial_;
    OptimisationResult result_;
};

// Column j becomes the sum over m >= j of lambda(m) times the old direction m, then the columns
// are made orthonormal by classical Gram-Schmidt.
void RotateDirections(Directions& d, const OptPoint& lambda, int n) {
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) {
            double sum = lambda[j] * d[j][i];
            for (int m = j + 1; m <= n; ++m)
                sum += lambda[m] * d[m][i];
            d[j][i] = sum;
        }
    }
    for (int j = 1; j <= n; ++j) {
        OptPoint projection;
        for (int m = 1; m < j; ++m) {
            for (int i = 1; i <= n; ++i)
                projection[m] += d[j][i] * d[m][i];
        }
        OptPoint b = d[j];
        for (int m = 1; m < j; ++m) {
            for (int i = 1; i <= n; ++i)
                b[i] -= projection[m] * d[m][i];
        }
        double squares = 0;
        for (int i = 1; i <= n; ++i)
            squares += b[i] * b[i];
        double length = std::sqrt(squares);
        if (length == 0)
            length = kLeastLength;
        for (int i = 1; i <= n; ++i)
            d[j][i] = b[i] / length;
    }
}

enum class DirectionState { Untried, Succeeded, Done };

void Rosenbrock(SearchRun& run) {
    const int n = run.n();
    OptPoint& trial = run.Trial();
    OptPoint s;
    Directions d;
    for (int i = 1; i <= n; ++i) {
        s[i] = run.Range(i).step;
        d[i][i] = 1;
    }
    run.StoreTrial(StoreMode::AsItIs);
    double f0 = run.Evaluate(Reduction::UseCurrent);
    if (run.Stopped())
        return;
    for (;;) {
        OptPoint lambda;
        IndexedArray<DirectionState, 1, kMaxOptParams> state;
        state.Fill(DirectionState::Untried);
        for (int dir = 1;; dir = dir % n + 1) {
            for (int i = 1; i <= n; ++i)
                trial[i] += s[dir] * d[dir][i];
            run.StoreTrial(StoreMode::AsItIs);
            const double deviation = run.Evaluate(Reduction::Transform);
            if (deviation <= f0) {
                lambda[dir] += s[dir];
                s[dir] *= kSuccessFactor;
                run.KeepTrial();
                f0 = deviation;
                if (state[dir] == DirectionState::Untried)
                    state[dir] = DirectionState::Succeeded;
            } else {
                for (int i = 1; i <= n; ++i)
                    trial[i] -= s[dir] * d[dir][i];
                s[dir] *= kFailureFactor;
                if (state[dir] == DirectionState::Succeeded)
                    state[dir] = DirectionState::Done;
            }
            if (run.Over())
                return;
            bool allDone = true;
            for (int j = 1; j <= n; ++j)
                allDone = allDone && state[j] == DirectionState::Done;
            if (allDone) {
                RotateDirections(d, lambda, n);
                break;
            }
        }
    }
}

// A regular simplex of size factor `size` centred on `centre`, the coordinates taken in reverse
// order when `reversed`.
void BuildSimplex(Vertices& v, const OptPoint& centre, int n, double size, bool reversed,
                  const IndexedArray<ParamRange, 1, kMaxOptParams>& ranges) {
    const int vertices = n + 1;
    for (int j = 1; j <= n; ++j) {
        const int q = reversed ? n + 1 - j : j;
        const double h = ranges[q].step * size * std::sqrt(1.0 / (2.0 * j * (j + 1)));
        for (int k = 1; k <= j; ++k)
            v[k][q] = centre[q] + h;
        v[j + 1][q] = centre[q] - j * h;
        for (int k = j + 2; k <= vertices; ++k)
            v[k][q] = centre[q];
    }
}

void Simplex(SearchRun& run, const IndexedArray<ParamRange, 1, kMaxOptParams>& ranges) {
    const int n = run.n();
    const int vertices = n + 1;
    OptPoint& trial = run.Trial();
    double size = 1;   // S
    int restarts = 0;  // c
    double bestSeen = kNoBestYet;
    Vertices v;
    IndexedArray<double, 1, kMaxVertices> f;
    int w = 0;  // 0: none
    bool build = true;

    // Evaluates the stored trial with the reduction and records a new best value.
    auto evaluate = [&]() {
        run.StoreTrial(StoreMode::IntoLimits);
        const double deviation = run.Evaluate(Reduction::Transform);
        if (deviation < bestSeen) {
            bestSeen = deviation;
            run.KeepTrial();
        }
        return deviation;
    };

    for (;;) {
        if (build) {
            w = 0;
            const bool reversed = restarts == 0 || restarts % 4 == 3;
            BuildSimplex(v, trial, n, size, reversed, ranges);
        }
        int lastReflected = 0;
        for (int k = 1; k <= vertices; ++k) {
            if (k == w)
                continue;
            trial = v[k];
            f[k] = evaluate();
            if (run.Over())
                return;
        }
        // Passes over the candidates, each new pass after a successful reflection.
        bool newPass = true;
        while (newPass) {
            newPass = false;
            IndexedArray<bool, 1, kMaxVertices> candidate;
            candidate.Fill(true);
            for (int tries = 1; tries <= n + 1; ++tries) {
                int worst = 0;
                double worstValue = kBelowEveryVertex;
                for (int k = 1; k <= vertices; ++k) {
                    if (candidate[k] && f[k] > worstValue) {
                        worst = k;
                        worstValue = f[k];
                    }
                }
                if (worst == 0) {  // every candidate below the non-vertex: take the first
                    for (worst = 1; !candidate[worst]; ++worst) {
                    }
                }
                w = worst;
                candidate[w] = false;
                if (w == lastReflected)
                    continue;
                for (int i = 1; i <= n; ++i) {
                    double others = 0;
                    for (int k = 1; k <= vertices; ++k) {
                        if (k != w)
                            others += v[k][i];
                    }
                    trial[i] = 2 * others / n - v[w][i];
                }
                const double deviation = evaluate();
                if (deviation <= f[w]) {
                    v[w] = trial;
                    f[w] = deviation;
                    if (run.Over())
                        return;
                    lastReflected = w;
                    restarts = 0;
                    newPass = true;
                    break;
                }
                if (run.Over())
                    return;
            }
        }
        ++restarts;
        if (restarts % 2 == 0) {
            size /= 2;
            if (size < kLeastSimplexSize)
                return;
            for (int k = 1; k <= vertices; ++k) {
                if (k == w)
                    continue;
                for (int i = 1; i <= n; ++i)
                    v[k][i] = (v[w][i] + v[k][i]) / 2;
            }
            build = false;  // w is kept and not evaluated again
        } else {
            for (int i = 1; i <= n; ++i) {
                double sum = 0;
                for (int k = 1; k <= vertices; ++k)
                    sum += v[k][i];
                trial[i] = sum / vertices;
            }
            build = true;
        }
    }
}

enum class BoundMark { None, AtMinimum, AtMaximum };

void Gauss(SearchRun& run) {
    const int n = run.n();
    OptPoint& trial = run.Trial();
    IndexedArray<BoundMark, 1, kMaxOptParams> mark;
    for (int i = 1; i <= n; ++i) {
        const ParamRange& r = run.Range(i);
        mark[i] = trial[i] >= r.max   ? BoundMark::AtMaximum
                  : trial[i] <= r.min ? BoundMark::AtMinimum
                                      : BoundMark::None;
    }
    double m = 1;
    int passes = 0;
    run.StoreTrial(StoreMode::AsItIs);
    double f0 = run.Evaluate(Reduction::UseCurrent);
    if (run.Stopped())
        return;

    // One step of coordinate i to y: evaluated, accepted when it improves on f0 (or equals it
    // where equalCounts), also at the last evaluation of the budget. Whether it was accepted,
    // and whether the search is over.
    struct Outcome {
        bool accepted;
        bool over;
    };
    auto tryStep = [&](int i, double y, bool equalCounts) {
        trial[i] = y;
        run.StoreTrial(StoreMode::AsItIs);
        const double deviation = run.Evaluate(Reduction::Transform);
        const bool accepted = equalCounts ? deviation <= f0 : deviation < f0;
        if (accepted) {
            run.KeepTrial();
            f0 = deviation;
            passes = 0;
        }
        return Outcome{accepted, run.Over()};
    };
    auto upward = [&](int i, double xs) {
        const ParamRange& r = run.Range(i);
        double y = xs + r.step * m;
        if (y >= r.max) {
            y = r.max;
            mark[i] = BoundMark::AtMaximum;
        }
        return y;
    };
    auto downward = [&](int i, double xs) {
        const ParamRange& r = run.Range(i);
        double y = xs - r.step * m;
        if (y <= r.min) {
            y = r.min;
            mark[i] = BoundMark::AtMinimum;
        }
        return y;
    };

    for (int i = 1;; i = i % n + 1) {
        double xs = trial[i];
        bool goDown = true;
        if (mark[i] != BoundMark::AtMaximum) {
            const Outcome first = tryStep(i, upward(i, xs), true);
            if (first.over)
                return;
            if (first.accepted) {
                goDown = false;
                while (mark[i] != BoundMark::AtMaximum) {
                    xs = trial[i];
                    const Outcome further = tryStep(i, upward(i, xs), false);
                    if (further.over)
                        return;
                    if (!further.accepted) {
                        trial[i] = xs;
                        break;
                    }
                }
            } else if (mark[i] == BoundMark::AtMinimum) {
                trial[i] = xs;
                goDown = false;
            }
        }
        while (goDown) {
            const Outcome down = tryStep(i, downward(i, xs), false);
            if (down.over)
                return;
            if (!down.accepted) {
                trial[i] = xs;
                break;
            }
            if (mark[i] == BoundMark::AtMinimum)
                break;
            xs = trial[i];
        }
        ++passes;
        if (passes >= n) {
            m /= 2;
            if (2 * m < kLeastMultiplier)
                return;
            passes = 0;
        }
    }
}

}  // namespace

void PullIntoLimits(OptPoint& trial, int count,
                    const IndexedArray<ParamRange, 1, kMaxOptParams>& ranges) {
    for (int i = 1; i <= count; ++i) {
        const ParamRange& r = ranges[i];
        if (trial[i] > r.max)
            trial[i] = r.max + kPullBack * (r.max - trial[i]);
        if (trial[i] < r.min)
            trial[i] = r.min + kPullBack * (r.min - trial[i]);
    }
}

OptimisationResult RosenbrockSearch(const OptimisationProblem& problem,
                                    OptimisationObjective& objective,
                                    OptimisationObserver& observer) {
    SearchRun run(problem, objective, observer);
    Rosenbrock(run);
    return run.Result();
}

OptimisationResult SimplexSearch(const OptimisationProblem& problem,
                                 OptimisationObjective& objective, OptimisationObserver& observer) {
    SearchRun run(problem, objective, observer);
    Simplex(run, problem.ranges);
    return run.Result();
}

OptimisationResult GaussSearch(const OptimisationProblem& problem, OptimisationObjective& objective,
                               OptimisationObserver& observer) {
    SearchRun run(problem, objective, observer);
    Gauss(run);
    return run.Result();
}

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
