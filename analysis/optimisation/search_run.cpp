/*
 * Passes each trial of a run to the observer and the objective, counting evaluations and
 * remembering a stop request.
 */
#include "analysis/optimisation/search_run.h"

#include <cmath>

namespace vorelin {

namespace {

// A point beyond a limit by d is evaluated d * kPullBack inside it.
constexpr double kPullBack = 0.01;

}  // namespace

void PullIntoLimits(OptPoint& trial, int count,
                    const IndexedArray<ParamRange, 1, kMaxOptParams>& ranges) {
    for (int i = 1; i <= count; ++i) {
        const ParamRange& r = ranges[i];
        // With max 10, a trial of 12 becomes 9.98. The lower test sees the value already pulled:
        // in 0..1, 201 becomes -1 and then 0.01.
        if (trial[i] > r.max)
            trial[i] = r.max + kPullBack * (r.max - trial[i]);
        if (trial[i] < r.min)
            trial[i] = r.min + kPullBack * (r.min - trial[i]);
    }
}

void SearchRun::StoreTrial(StoreMode mode) {
    if (mode == StoreMode::IntoLimits)
        PullIntoLimits(trial_, n_, problem_.ranges);
    observer_.TrialStored(trial_, n_);
}

double SearchRun::Evaluate(Reduction reduction) {
    double deviation = objective_.Evaluate(trial_, n_, reduction);
    // A NaN kept as the value to beat would make every later comparison false; infinity lets any
    // finite deviation win.
    if (std::isnan(deviation))
        deviation = kFailedDeviation;
    ++result_.evaluations;
    observer_.Evaluated(deviation, result_.evaluations);
    return deviation;
}

bool SearchRun::Stopped() {
    if (!result_.stopped)
        result_.stopped = observer_.StopRequested();
    return result_.stopped;
}

}  // namespace vorelin
