// Why a run ended, as the result panel names it: the budget, the method's own rule, the
// convergence of "Субплекс", or the stop request.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/optimisation/optimisation.h"

namespace vorelin {
namespace {

// (x1 - 1.5)^2 + 2 (x2 + 0.5)^2, counting its evaluations.
class Bowl final : public OptimisationObjective {
  public:
    double Evaluate(const OptPoint& x, int, Reduction) override {
        ++calls;
        return std::pow(x[1] - 1.5, 2) + 2 * std::pow(x[2] + 0.5, 2);
    }
    int calls = 0;
};

class StopAfter final : public OptimisationObserver {
  public:
    explicit StopAfter(int n) : n_(n) {}
    void Evaluated(double, int evaluations) override { count_ = evaluations; }
    bool StopRequested() override { return n_ != 0 && count_ >= n_; }

  private:
    int n_;
    int count_ = 0;
};

TEST(SearchEnd, EachRunSaysWhyItEnded) {
    struct Case {
        SearchMethod method;
        int steps;
        int stopAfter;  // 0: never
        SearchEnd expected;
    };
    const Case cases[] = {
        {SearchMethod::Rosenbrock, 50, 0, SearchEnd::Budget},
        {SearchMethod::Rosenbrock, 50, 7, SearchEnd::Stopped},
        {SearchMethod::Simplex, 100000, 0, SearchEnd::OwnRule},
        {SearchMethod::Simplex, 9, 0, SearchEnd::Budget},
        {SearchMethod::Simplex, 100000, 7, SearchEnd::Stopped},
        {SearchMethod::Gauss, 100000, 0, SearchEnd::OwnRule},
        {SearchMethod::Gauss, 9, 0, SearchEnd::Budget},
        {SearchMethod::Gauss, 100000, 7, SearchEnd::Stopped},
        {SearchMethod::Subplex, 100000, 0, SearchEnd::Converged},
        {SearchMethod::Subplex, 9, 0, SearchEnd::Budget},
        {SearchMethod::Subplex, 100000, 7, SearchEnd::Stopped},
        // The stop request at the last evaluation of the budget: the budget ended the run.
        {SearchMethod::Gauss, 7, 7, SearchEnd::Budget},
        {SearchMethod::Subplex, 7, 7, SearchEnd::Budget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.method) << " " << c.steps << " " << c.stopAfter);
        OptimisationProblem p;
        p.method = c.method;
        p.count = 2;
        p.steps = c.steps;
        p.start[1] = 4;
        p.start[2] = 3;
        p.ranges[1] = p.ranges[2] = {-10, 10, 0.5};
        Bowl bowl;
        StopAfter observer(c.stopAfter);
        const OptimisationResult r = RunOptimisation(p, bowl, observer);
        EXPECT_EQ(r.end, c.expected);
        if (c.expected == SearchEnd::Budget) {
            EXPECT_EQ(r.evaluations, c.steps);
        } else if (c.expected == SearchEnd::Stopped) {
            EXPECT_EQ(r.evaluations, c.stopAfter);
        }
        // One evaluation more: the best point computed again.
        EXPECT_EQ(bowl.calls, r.evaluations + 1);
    }
}

}  // namespace
}  // namespace vorelin
