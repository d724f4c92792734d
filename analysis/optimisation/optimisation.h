#pragma once

// The searches that tune up to five block coefficients towards a desired characteristic, and
// their driver: "Розенброк" (rosenbrock.h), "Симплекс" (simplex.h) and "Гаусс" (gauss.h), each
// over the trial store of search_run.h. They see the scheme only through an objective, which
// writes a trial into the model, reduces it, computes the characteristic and returns the
// deviation, and report their progress to an observer; the screen, the command line, the tests
// and the benchmarks run the same searches over objectives of their own.

#include <cstdint>
#include <limits>

#include "core/indexed_array.h"
#include "core/state.h"

namespace vorelin {

inline constexpr int kMaxOptParams = 5;
using OptPoint = IndexedArray<double, 1, kMaxOptParams>;

// What a failed trial counts as: worse than every finite deviation.
inline constexpr double kFailedDeviation = std::numeric_limits<double>::infinity();

struct OptimisationProblem {
    int count = 0;  // n, the parameters 1..count are varied (1..5)
    IndexedArray<ParamRange, 1, kMaxOptParams> ranges;  // min, max, step of each parameter
    OptPoint start;                                     // the present coefficient values
    SearchMethod method = SearchMethod::Rosenbrock;
    int steps = 0;  // the largest number of evaluations
};

// The first evaluation of "Розенброк" and "Гаусс" uses the equivalent function as it stands;
// every other one reduces the scheme with the trial values.
enum class Reduction { UseCurrent, Transform };

class OptimisationObjective {
  public:
    virtual ~OptimisationObjective() = default;
    // The deviation of the characteristic at parameters 1..count of trial; kFailedDeviation
    // when the trial cannot be computed.
    virtual double Evaluate(const OptPoint& trial, int count, Reduction reduction) = 0;
};

// Why a search ended: its budget spent, its own ending rule ("Симплекс" shrunk to nothing,
// "Гаусс" with its multiplier halved away), the coefficients' relative change below the
// threshold of "Субплекс", or the observer's stop request.
enum class SearchEnd { Budget, OwnRule, Converged, Stopped };

struct OptimisationResult {
    OptPoint best;         // the best point evaluated
    int evaluations = 0;   // k, the search's own count
    bool stopped = false;  // ended by the observer's stop request
    double deviation = 0;  // computed once more at best after the search
    SearchEnd end = SearchEnd::Budget;
};

class OptimisationObserver {
  public:
    virtual ~OptimisationObserver() = default;
    // A trial was stored (after the pull into the limits where the method asks for it).
    virtual void TrialStored(const OptPoint& /*trial*/, int /*count*/) {}
    // An evaluation ended with this deviation; evaluations is k after it.
    virtual void Evaluated(double /*deviation*/, int /*evaluations*/) {}
    // Asked after evaluations; true ends the search at once with the best point so far.
    virtual bool StopRequested() { return false; }
    // The search has ended and its best point has been computed once more.
    virtual void Finished(const OptimisationResult& /*result*/, int /*count*/) {}
};

// The method of problem.method, then its best point evaluated once more (with the reduction),
// which leaves that point in the objective's model; observer.Finished gets the result.
OptimisationResult RunOptimisation(const OptimisationProblem& problem,
                                   OptimisationObjective& objective,
                                   OptimisationObserver& observer);

}  // namespace vorelin
