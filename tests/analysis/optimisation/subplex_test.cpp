/*
 * Runs SubplexSearch on functions whose minima are known and checks where it ends, after how many
 * evaluations and for what reason. A problem built from a start point and common limits goes in
 * together with an objective that records its trials and an observer that counts and may ask for a
 * stop; afterwards the result is compared with both records. Trials and results are indexed from 1
 * but Point from 0, so the index shifts by one wherever they meet. Objective and observer
 * accumulate over a run, so each case builds its own pair.
 */
#include "analysis/optimisation/subplex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace vorelin {
namespace {

using Point = std::vector<double>;
using Function = std::function<double(const Point&)>;

// Evaluates f and records every trial.
class Recorded final : public OptimisationObjective {
  public:
    explicit Recorded(Function f) : f_(std::move(f)) {}
    double Evaluate(const OptPoint& trial, int count, Reduction reduction) override {
        Point x;
        for (int i = 1; i <= count; ++i)
            x.push_back(trial[i]);
        trials.push_back(x);
        // One trial with another reduction turns the flag false for the rest of the run.
        allReduced = allReduced && reduction == Reduction::Transform;
        return f_(x);
    }
    std::vector<Point> trials;
    bool allReduced = true;

  private:
    Function f_;
};

// Asks to stop once stopAfter evaluations are done (0: never).
class Counting final : public OptimisationObserver {
  public:
    explicit Counting(int stopAfter = 0) : stopAfter_(stopAfter) {}
    void TrialStored(const OptPoint&, int) override { ++stored; }
    // Keeps the number the search reports, while stored counts calls; comparing both with the
    // result checks the two notifications independently.
    void Evaluated(double, int evaluations) override { count = evaluations; }
    // The count is 0 until the first evaluation is reported, so even a limit of 1 lets one trial
    // through. With >= the request stays on once it is reached.
    bool StopRequested() override { return stopAfter_ != 0 && count >= stopAfter_; }
    int stored = 0;
    int count = 0;

  private:
    int stopAfter_;
};

// Gives every coordinate the same limits and step. The start is copied as it is, even outside the
// limits, which the test with the start (20, -20) relies on.
OptimisationProblem Problem(const Point& start, double min, double max, double step, int steps) {
    OptimisationProblem p;
    p.method = SearchMethod::Subplex;
    p.count = static_cast<int>(start.size());
    p.steps = steps;
    for (int i = 1; i <= p.count; ++i) {
        p.start[i] = start[static_cast<std::size_t>(i - 1)];
        p.ranges[i] = {min, max, step};
    }
    return p;
}

// Rosenbrock's banana valley through (1, 1), and a bowl around c with unequal curvatures.
double Banana(const Point& x) {
    // At the usual start (-1.2, 1) this is 100 * 0.44^2 + 2.2^2 = 24.2.
    return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
}
// The centre is captured by value because the returned function outlives the argument. Coordinate
// i, from 0, has weight i + 1: centre (7, 8) gives 1 * 4 + 2 * 9 = 22 at (5, 5), the lowest value
// within limits of 0 to 5.
Function Bowl(const Point& c) {
    return [c](const Point& x) {
        double sum = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            sum += static_cast<double>(i + 1) * std::pow(x[i] - c[i], 2);
        return sum;
    };
}

TEST(SubplexSearch, ConvergesToTheMinimumOrTheLimitBeforeTheBudget) {
    struct Case {
        const char* what;
        Function f;
        Point start;
        double min, max;
        Point expected;
    };
    const Case cases[] = {
        {"bowl, one coordinate", Bowl({2.5}), {0.3}, -10, 10, {2.5}},
        {"bowl, five coordinates",
         Bowl({1, -2, 3, 0.5, 4}),
         {0, 0, 0, 0, 0},
         -10,
         10,
         {1, -2, 3, 0.5, 4}},
        {"banana", Banana, {-1.2, 1}, -5, 5, {1, 1}},
        // The bowl's centre lies beyond the upper limits: the search ends on them.
        {"centre beyond the limits", Bowl({7, 8}), {1, 1}, 0, 5, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded objective(c.f);
        Counting observer;
        const OptimisationResult r =
            SubplexSearch(Problem(c.start, c.min, c.max, 0.5, 100000), objective, observer);
        EXPECT_LT(r.evaluations, 100000);
        EXPECT_FALSE(r.stopped);
        // SubplexSearch is called directly, so the counts match exactly; RunOptimisation would add
        // one evaluation for the best point.
        EXPECT_EQ(r.evaluations, static_cast<int>(objective.trials.size()));
        EXPECT_EQ(observer.stored, r.evaluations);
        EXPECT_EQ(observer.count, r.evaluations);
        EXPECT_TRUE(objective.allReduced);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(r.best[static_cast<int>(i) + 1], c.expected[i], 1e-7);
        // The limits hold for every trial, not just the result, and without tolerance: a step past
        // a limit by mere rounding fails here.
        for (const Point& x : objective.trials) {
            for (double v : x) {
                EXPECT_GE(v, c.min);
                EXPECT_LE(v, c.max);
            }
        }
    }
}

TEST(SubplexSearch, EndsAtTheBudgetOrTheStopRequestWithTheBestPointSeen) {
    struct Case {
        int steps;
        int stopAfter;
        int expectedEvaluations;
        bool stopped;
    };
    for (const Case& c : {Case{1, 0, 1, false}, Case{7, 0, 7, false}, Case{1000, 5, 5, true},
                          Case{1000, 1, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << c.steps << " " << c.stopAfter);
        Recorded objective(Banana);
        Counting observer(c.stopAfter);
        const OptimisationResult r =
            SubplexSearch(Problem({-1.2, 1}, -5, 5, 0.5, c.steps), objective, observer);
        EXPECT_EQ(r.evaluations, c.expectedEvaluations);
        EXPECT_EQ(r.stopped, c.stopped);
        // Starting from infinity lets the first finite trial become the best, so bestTrial is
        // filled before it is read.
        double best = std::numeric_limits<double>::infinity();
        Point bestTrial;
        for (const Point& x : objective.trials) {
            if (Banana(x) < best) {
                best = Banana(x);
                bestTrial = x;
            }
        }
        // Compared exactly: the result has to be one of the recorded trials, not a point derived
        // from them.
        EXPECT_EQ(r.best[1], bestTrial[0]);
        EXPECT_EQ(r.best[2], bestTrial[1]);
    }
}

TEST(SubplexSearch, FailedTrialsAreAvoidedAndAStartOutsideTheLimitsIsMovedOntoThem) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Function f;
        Point start;
        Point expected;
    };
    const Case cases[] = {
        // Beyond x = 3 every trial fails; the minimum 2.5 lies just inside.
        {"infinite beyond 3",
         [](const Point& x) { return x[0] > 3 ? kInf : Bowl({2.5})(x); },
         {0.5},
         {2.5}},
        {"not a number beyond 3",
         [](const Point& x) { return x[0] > 3 ? kNaN : Bowl({2.5})(x); },
         {0.5},
         {2.5}},
        // A failed trial breaks a quadratic model: the search must still reach the kink of
        // this sum of absolute differences at (2, 3), away from the failing half-plane.
        {"infinite below x + y = 2.5",
         [](const Point& x) {
             // The start (1.4, 1.4) has the sum 2.8, so the search begins on a finite value, 0.6 +
             // 2 * 1.6 = 3.8, close to the failing region.
             return x[0] + x[1] < 2.5 ? kInf : std::fabs(x[0] - 2) + 2 * std::fabs(x[1] - 3);
         },
         {1.4, 1.4},
         {2, 3}},
        // The start 20 lies above the limit 10 and is searched from 10.
        {"start above the limit", Bowl({4, -1}), {20, -20}, {4, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded objective(c.f);
        Counting observer;
        const OptimisationResult r =
            SubplexSearch(Problem(c.start, -10, 10, 1, 10000), objective, observer);
        EXPECT_LT(r.evaluations, 10000);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(r.best[static_cast<int>(i) + 1], c.expected[i], 1e-7);
        // With tolerance 0 the first trial must be the start itself, or the limit nearest to it:
        // 0.5 stays 0.5 and 20 becomes 10.
        EXPECT_NEAR(objective.trials.front()[0], std::clamp(c.start[0], -10.0, 10.0), 0);
    }
}

TEST(SubplexSearch, AFlatDeviationOrOneEveryTrialFailsEndsLongBeforeTheBudget) {
    // Nothing to find: the search must still end by its own test, not spend the budget (a
    // plain simplex shrinking on a flat deviation takes thousands of trials for three
    // coefficients).
    const Function flat = [](const Point&) { return 3.0; };
    const Function failing = [](const Point&) { return std::numeric_limits<double>::infinity(); };
    for (const Function& f : {flat, failing}) {
        Recorded objective(f);
        Counting observer;
        const OptimisationResult r =
            SubplexSearch(Problem({0, 0, 0}, -10, 10, 1, 100000), objective, observer);
        EXPECT_LT(r.evaluations, 1000);
        // Leaves open which other reason ended the run; only running out of evaluations is ruled
        // out.
        EXPECT_NE(r.end, SearchEnd::Budget);
        // No trial is better than the start here, so the start has to come back unchanged, even
        // when its own value is infinite.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(r.best[i], 0);
    }
}

}  // namespace
}  // namespace vorelin
