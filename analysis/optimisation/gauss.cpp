/*
 * Lowers the deviation by moving one coordinate at a time, cycling through 1..n with one step
 * multiplier m shared by all coordinates. Each step goes through tryStep, which stores and
 * evaluates the trial and, on acceptance, makes it the run's best point and its deviation the new
 * f0 to beat. A rejected value stays in the trial until the caller writes xs back or steps again
 * from xs, so every visit to a coordinate begins at an accepted point. The SearchRun made in
 * GaussSearch carries the trial, best point and count between these steps.
 */
#include "analysis/optimisation/gauss.h"

#include "analysis/optimisation/search_run.h"

namespace vorelin {

namespace {

// The search ends when twice its step multiplier falls below this.
constexpr double kLeastMultiplier = 0.0001;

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
        // The step is cut to end exactly on the limit: with max 10, step 4 and m 0.5, an xs of 9
        // gives 10, not 11.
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

    // With n = 3 the order is 1, 2, 3, 1 and so on; i % n needs n to be at least 1.
    for (int i = 1;; i = i % n + 1) {
        double xs = trial[i];
        bool goDown = true;
        if (mark[i] != BoundMark::AtMaximum) {
            // Only this first step up accepts an equal deviation, so a plateau is crossed one step
            // per visit; later steps up and the steps down must improve strictly.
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
                // With the minimum mark set no step down follows, so the rejected step up has to
                // be undone here.
                trial[i] = xs;
                goDown = false;
            }
        }
        // After a rejected step up the trial still holds that value, so the way down is measured
        // from xs, not from trial[i].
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
        // A gain sets passes to 0 and its own visit then adds one, so with n = 3 a gain followed
        // by two visits without one halves m.
        if (passes >= n) {
            m /= 2;
            // The 15th halving ends the search; the smallest multiplier used is 2^-14, about
            // 0.00006.
            if (2 * m < kLeastMultiplier)
                return;
            passes = 0;
        }
    }
}

}  // namespace

OptimisationResult GaussSearch(const OptimisationProblem& problem, OptimisationObjective& objective,
                               OptimisationObserver& observer) {
    SearchRun run(problem, objective, observer);
    Gauss(run);
    return run.Result();
}

}  // namespace vorelin
