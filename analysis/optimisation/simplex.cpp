#include "analysis/optimisation/simplex.h"

#include <cmath>

#include "analysis/optimisation/search_run.h"

namespace vorelin {

namespace {

// The best value before any evaluation, the value of the non-vertex n + 2 in the search for the
// worst vertex, and the size below which the simplex has shrunk to nothing.
constexpr double kNoBestYet = 1e31;
constexpr double kBelowEveryVertex = -1e36;
constexpr double kLeastSimplexSize = 0.0001;

constexpr int kMaxVertices = kMaxOptParams + 1;
using Vertices = IndexedArray<OptPoint, 1, kMaxVertices>;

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

}  // namespace

OptimisationResult SimplexSearch(const OptimisationProblem& problem,
                                 OptimisationObjective& objective, OptimisationObserver& observer) {
    SearchRun run(problem, objective, observer);
    Simplex(run, problem.ranges);
    return run.Result();
}

}  // namespace vorelin
