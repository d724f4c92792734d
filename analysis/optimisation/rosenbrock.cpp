/*
 * Lowers the deviation by stepping along n directions in turn, each with its own signed step
 * length in s. During a round, lambda adds up the accepted steps along each direction and state
 * records which directions have had a success followed by a failure. When all have,
 * RotateDirections builds new directions from lambda and the next round starts, with s carried
 * over. The loop has no ending rule of its own: only the budget or a stop request ends it.
 */
#include "analysis/optimisation/rosenbrock.h"

#include <cmath>

#include "analysis/optimisation/search_run.h"

namespace vorelin {

namespace {

// A success triples the step, a failure reverses and halves it.
constexpr double kSuccessFactor = 3;
constexpr double kFailureFactor = -0.5;
// A direction of length 0 after the rotation is divided by this instead, which leaves it 0.
constexpr double kLeastLength = 0.0000001;

// The directions, column j (direction j) as one point.
using Directions = IndexedArray<OptPoint, 1, kMaxOptParams>;

// Column j becomes the sum over m >= j of lambda(m) times the old direction m, then the columns
// are made orthonormal by classical Gram-Schmidt.
void RotateDirections(Directions& d, const OptPoint& lambda, int n) {
    // Column j is overwritten in place, which works only in ascending order because its sum reads
    // the old columns j..n. From unit directions, lambda = (3, 4) gives the columns (3, 4) and (0,
    // 4).
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) {
            double sum = lambda[j] * d[j][i];
            for (int m = j + 1; m <= n; ++m)
                sum += lambda[m] * d[m][i];
            d[j][i] = sum;
        }
    }
    // Continuing that example, (3, 4) becomes (0.6, 0.8); the second column's projection on it is
    // 3.2, leaving (-1.92, 1.44) of length 2.4, hence (-0.8, 0.6).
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

// A failure before the first success leaves a direction Untried, and Done is kept until the round
// ends, whatever later steps bring.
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
                // lambda must take the step before it is tripled. From s = 1, a success and then a
                // failure leave lambda at 1 and s at 3 * -0.5 = -1.5.
                lambda[dir] += s[dir];
                s[dir] *= kSuccessFactor;
                run.KeepTrial();
                f0 = deviation;
                if (state[dir] == DirectionState::Untried)
                    state[dir] = DirectionState::Succeeded;
            } else {
                // The step is taken back with the same s[dir] that made it, so this has to come
                // before the factor is applied.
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

}  // namespace

OptimisationResult RosenbrockSearch(const OptimisationProblem& problem,
                                    OptimisationObjective& objective,
                                    OptimisationObserver& observer) {
    SearchRun run(problem, objective, observer);
    Rosenbrock(run);
    return run.Result();
}

}  // namespace vorelin
