#pragma once

// The trial store every search shares: one run's trial, best point, evaluation count and stop
// request, the storing of a trial (pulled into the limits or as it is) and its evaluation.

#include "analysis/optimisation/optimisation.h"
#include "core/indexed_array.h"
#include "core/state.h"

namespace vorelin {

// StoreTrial's modes: 1 pulls the trial into the limits first ("Симплекс"), 2 stores it as it is.
enum class StoreMode { IntoLimits = 1, AsItIs = 2 };

// Mode 1 of StoreTrial: each coordinate beyond a limit by d is put back inside it by d / 100,
// the upper limit tested first.
void PullIntoLimits(OptPoint& trial, int count,
                    const IndexedArray<ParamRange, 1, kMaxOptParams>& ranges);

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

    void StoreTrial(StoreMode mode);

    // The deviation of the stored trial; k grows by one.
    double Evaluate(Reduction reduction);

    // The stop request, remembered once it has come.
    bool Stopped();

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

}  // namespace vorelin
