/*
 * Tests the Rosenbrock, simplex and Gauss searches by the exact points they evaluate. A
 * TracedObjective records the trials and takes their values from a small function, while a Watcher
 * counts the notifications and can request a stop. Problem() builds the input and Search() calls
 * the chosen method directly, so the traces hold only the search's own evaluations;
 * RunOptimisation is tested separately for the one it adds. Further tests cover stop requests,
 * step sizes that become too small, the limits, and the rule that the best evaluated trial is
 * returned.
 */
#include "analysis/optimisation/optimisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "analysis/optimisation/gauss.h"
#include "analysis/optimisation/rosenbrock.h"
#include "analysis/optimisation/search_run.h"
#include "analysis/optimisation/simplex.h"

namespace vorelin {
namespace {

using Point = std::vector<double>;
using Function = std::function<double(const Point&)>;

// Records every evaluated trial and how it was to be reduced; the value comes from f.
class TracedObjective final : public OptimisationObjective {
  public:
    explicit TracedObjective(Function f) : f_(std::move(f)) {}

    // OptPoint is indexed from 1 and only its first count entries belong to the problem; the
    // recorded Point is indexed from 0.
    double Evaluate(const OptPoint& trial, int count, Reduction reduction) override {
        Point x;
        for (int i = 1; i <= count; ++i)
            x.push_back(trial[i]);
        trace.push_back(x);
        reductions.push_back(reduction);
        return f_(x);
    }

    std::vector<Point> trace;
    // Runs parallel to trace: entry k tells how trial k was to be reduced.
    std::vector<Reduction> reductions;

  private:
    Function f_;
};

// Asks to stop once `stopAfter` evaluations are done (0: never); remembers what it was told.
class Watcher final : public OptimisationObserver {
  public:
    explicit Watcher(int stopAfter = 0) : stopAfter_(stopAfter) {}
    void TrialStored(const OptPoint&, int) override { ++stored; }
    // The count kept here is what StopRequested tests, so a search must report an evaluation
    // before it asks whether to stop.
    void Evaluated(double deviation, int evaluations) override {
        lastDeviation = deviation;
        lastCount = evaluations;
    }
    bool StopRequested() override { return stopAfter_ != 0 && lastCount >= stopAfter_; }
    void Finished(const OptimisationResult& result, int) override {
        finished = true;
        finalDeviation = result.deviation;
    }

    // Counts the stored trials separately from the evaluations, so a test can check that the two
    // notifications stay in step.
    int stored = 0;
    double lastDeviation = 0;
    int lastCount = 0;
    bool finished = false;
    double finalDeviation = 0;

  private:
    int stopAfter_;
};

struct Range {
    double min, max, step;
};

// Moves the 0-based vectors of the tests into the 1-based arrays of the problem. The parameter
// count comes from start, so ranges needs at least as many entries.
OptimisationProblem Problem(SearchMethod method, int steps, const Point& start,
                            const std::vector<Range>& ranges) {
    OptimisationProblem p;
    p.method = method;
    p.steps = steps;
    p.count = static_cast<int>(start.size());
    for (int i = 1; i <= p.count; ++i) {
        p.start[i] = start[static_cast<std::size_t>(i - 1)];
        const Range& r = ranges[static_cast<std::size_t>(i - 1)];
        p.ranges[i] = {r.min, r.max, r.step};
    }
    return p;
}

OptimisationResult Search(const OptimisationProblem& p, OptimisationObjective& objective,
                          OptimisationObserver& observer) {
    switch (p.method) {
        case SearchMethod::Rosenbrock:
            return RosenbrockSearch(p, objective, observer);
        case SearchMethod::Simplex:
            return SimplexSearch(p, objective, observer);
        case SearchMethod::Gauss:
            return GaussSearch(p, objective, observer);
        // No case here runs Subplex through this helper; it would give a default result with
        // nothing evaluated.
        case SearchMethod::Subplex:
            break;
    }
    return {};
}

void ExpectTrace(const std::vector<Point>& actual, const std::vector<Point>& expected) {
    // A failed ASSERT returns from this helper only, so the caller goes on with its other checks.
    // The size must match before the points are indexed.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_EQ(actual[k].size(), expected[k].size());
        for (std::size_t i = 0; i < expected[k].size(); ++i)
            EXPECT_NEAR(actual[k][i], expected[k][i], 1e-9) << "evaluation " << k + 1;
    }
}

// Every trial is worse than all before it: the searches can only fail.
Function RisingWithEveryCall() {
    // The counter is shared because std::function is copied: the copies in the table and in the
    // objective keep counting on the same integer, so the values go on rising.
    auto calls = std::make_shared<int>(0);
    return [calls](const Point&) { return static_cast<double>(++*calls); };
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kR2 = std::sqrt(2.0);
// Limits this far out are never reached by the simplex cases that use them, so their traces show
// the bare geometry.
const double kWide = 1000;

struct TraceCase {
    const char* what;
    SearchMethod method;
    // The budget of evaluations. It can differ from the length of the trace: Rosenbrock with a
    // budget of 1 still evaluates the start and one trial.
    int steps;
    Point start;
    // Rosenbrock uses only the step, so its cases can have min = max = 0 or walk out of the
    // limits.
    std::vector<Range> ranges;
    Function f;
    // The points as the objective received them. A simplex vertex at 10.5 with a maximum of 10
    // therefore appears as 10 - 0.01 * 0.5 = 9.995.
    std::vector<Point> trace;
    // Often an earlier entry of the trace than the last, because a search may end on a failed
    // trial.
    Point best;
};

TEST(Optimisation, TracesOnSmallObjectives) {
    const auto toTen = [](const Point& x) { return std::fabs(x[0] - 10); };
    // In the first row the steps 1, 3 and 9 succeed and reach 13, and 27 fails at 40. The step
    // becomes -13.5, which tries -0.5 from 13 and fails; +6.75 tries 19.75 and fails; -3.375
    // reaches 9.625, which is better. The tripled step fails at -0.5 again. After the rotation the
    // trials lie at -5.0625, +2.53125, -1.265625 and +0.6328125 from 9.625, and the last of them
    // improves.
    const TraceCase cases[] = {
        {"Rosenbrock triples after a success, reverses and halves after a failure; the stage "
         "ends with the first failure after a success, and the rotation turns the direction "
         "round where the successes summed to a negative step",
         SearchMethod::Rosenbrock,
         13,
         {0},
         {{0, 0, 1}},
         toTen,
         {{0},
          {1},
          {4},
          {13},
          {40},
          {-0.5},
          {19.75},
          {9.625},
          {-0.5},
          {4.5625},
          {12.15625},
          {8.359375},
          {10.2578125}},
         {10.2578125}},
        {"Rosenbrock returns the best point when the last trial is worse",
         SearchMethod::Rosenbrock,
         5,
         {0},
         {{0, 0, 1}},
         toTen,
         {{0}, {1}, {4}, {13}, {40}},
         {13}},
        {"Rosenbrock rotates onto the sum of the successful steps, then Gram-Schmidt",
         SearchMethod::Rosenbrock,
         9,
         {0, 0},
         {{0, 0, 1}, {0, 0, 1}},
         [](const Point& x) { return std::fabs(x[0] - 1.5) + std::fabs(x[1] - 1.5); },
         {{0, 0},
          {1, 0},
          {1, 1},
          {4, 1},
          {1, 4},
          {1 - 1.5 / kR2, 1 - 1.5 / kR2},
          {1 + 1.5 / kR2, 1 - 1.5 / kR2},
          {1 + 0.75 / kR2, 1 + 0.75 / kR2},
          {1, 1 + 1.5 / kR2}},
         {1 + 0.75 / kR2, 1 + 0.75 / kR2}},
        {"Rosenbrock with a budget of one evaluates twice and keeps an equal trial",
         SearchMethod::Rosenbrock,
         1,
         {2},
         {{0, 0, 0.5}},
         [](const Point&) { return 7.0; },
         {{2}, {2.5}},
         {2.5}},
        {"Rosenbrock with a budget of one keeps the start when the trial is worse",
         SearchMethod::Rosenbrock,
         1,
         {2},
         {{0, 0, 0.5}},
         [](const Point& x) { return x[0]; },
         {{2}, {2.5}},
         {2}},
        {"Rosenbrock leaves the limits",
         SearchMethod::Rosenbrock,
         3,
         {0},
         {{-1, 1, 1}},
         toTen,
         {{0}, {1}, {4}},
         {4}},
        {"Simplex with one parameter: two vertices at x + h and x - h, h = step / 2; "
         "reflection through the other vertex, rebuilding round the centre",
         SearchMethod::Simplex,
         12,
         {0},
         {{-kWide, kWide, 2}},
         [](const Point& x) { return std::fabs(x[0] - 3); },
         {{1}, {-1}, {3}, {5}, {7}, {5}, {3}, {1}, {-1}, {3}, {1}, {5}},
         {3}},
        {"Simplex evaluates a point beyond a limit 1 % of the overshoot inside it, while the "
         "vertex keeps its own coordinates; a reflected vertex takes the pulled ones",
         SearchMethod::Simplex,
         4,
         {9.5},
         {{0, 10, 2}},
         [](const Point& x) { return std::fabs(x[0] - 20); },
         {{9.995}, {8.5}, {9.975}, {2 * 9.975 - 10.5}},
         {9.995}},
        {"Simplex builds its first simplex with the coordinates in reverse order, the rebuilt "
         "one in their order",
         SearchMethod::Simplex,
         9,
         {0, 0},
         {{-kWide, kWide, 2}, {-kWide, kWide, 4}},
         RisingWithEveryCall(),
         {{1 / std::sqrt(3.0), 2},
          {1 / std::sqrt(3.0), -2},
          {-2 / std::sqrt(3.0), 0},
          {4 / std::sqrt(3.0), 0},
          {-2 / std::sqrt(3.0), 4},
          {-2 / std::sqrt(3.0), -4},
          {1, 2 / std::sqrt(3.0)},
          {-1, 2 / std::sqrt(3.0)},
          {0, -4 / std::sqrt(3.0)}},
         {1 / std::sqrt(3.0), 2}},
        {"Simplex counts a trial that is not a number as worse than every vertex, so it is "
         "reflected first",
         SearchMethod::Simplex,
         3,
         {0},
         {{-kWide, kWide, 2}},
         [](const Point& x) { return x[0] > 0 ? kNaN : std::fabs(x[0] + 3); },
         {{1}, {-1}, {-3}},
         {-3}},
        {"Gauss cuts a step back to the limit and then only steps down from it",
         SearchMethod::Gauss,
         5,
         {0},
         {{-10, 2, 3}},
         [](const Point& x) { return std::fabs(x[0] - 5); },
         {{0}, {2}, {0.5}, {1.25}, {1.625}},
         {2}},
        {"Gauss starting at its maximum begins with a downward step and goes on while it "
         "improves",
         SearchMethod::Gauss,
         5,
         {5},
         {{0, 5, 1}},
         [](const Point& x) { return std::fabs(x[0] - 3); },
         {{5}, {4}, {3}, {2}, {2.5}},
         {3}},
        {"Gauss starting at its minimum never steps below it",
         SearchMethod::Gauss,
         4,
         {0},
         {{0, 5, 1}},
         [](const Point& x) { return std::fabs(x[0] + 3); },
         {{0}, {1}, {0.5}, {0.25}},
         {0}},
        {"Gauss accepts an equal deviation on the first upward step only",
         SearchMethod::Gauss,
         5,
         {0},
         {{-10, 10, 1}},
         [](const Point&) { return 1.0; },
         {{0}, {1}, {2}, {1.5}, {2}},
         {1.5}},
        {"Gauss keeps an improving upward trial that is the last of the budget",
         SearchMethod::Gauss,
         2,
         {0},
         {{-10, 10, 1}},
         [](const Point& x) { return std::fabs(x[0] - 5); },
         {{0}, {1}},
         {1}},
        {"Gauss keeps an improving downward trial that is the last of the budget",
         SearchMethod::Gauss,
         3,
         {0},
         {{-10, 10, 1}},
         [](const Point& x) { return std::fabs(x[0] + 5); },
         {{0}, {1}, {-1}},
         {-1}},
        {"Gauss moves one coordinate at a time",
         SearchMethod::Gauss,
         6,
         {0, 0},
         {{-10, 10, 1}, {-10, 10, 1}},
         [](const Point& x) { return std::fabs(x[0] + 1) + std::fabs(x[1] - 2); },
         {{0, 0}, {1, 0}, {-1, 0}, {-2, 0}, {-1, 1}, {-1, 2}},
         {-1, 2}},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.what);
        TracedObjective objective(c.f);
        Watcher watcher;
        const OptimisationProblem p = Problem(c.method, c.steps, c.start, c.ranges);
        const OptimisationResult r = Search(p, objective, watcher);
        ExpectTrace(objective.trace, c.trace);
        // Compared with the trace and not with the budget, which Rosenbrock may exceed by one.
        EXPECT_EQ(r.evaluations, static_cast<int>(c.trace.size()));
        EXPECT_EQ(watcher.lastCount, r.evaluations);
        EXPECT_EQ(watcher.stored, r.evaluations);
        EXPECT_FALSE(r.stopped);
        for (int i = 1; i <= p.count; ++i)
            EXPECT_NEAR(r.best[i], c.best[static_cast<std::size_t>(i - 1)], 1e-9) << i;
    }
}

TEST(Optimisation, OnlyTheFirstEvaluationOfRosenbrockAndGaussUsesTheCurrentFunction) {
    for (SearchMethod method :
         {SearchMethod::Rosenbrock, SearchMethod::Simplex, SearchMethod::Gauss}) {
        TracedObjective objective([](const Point& x) { return std::fabs(x[0] - 1); });
        Watcher watcher;
        Search(Problem(method, 6, {0}, {{-5, 5, 0.5}}), objective, watcher);
        ASSERT_EQ(objective.reductions.size(), 6u);
        // Rosenbrock and Gauss evaluate the start itself first. The first simplex trial is already
        // a shifted vertex, so it needs a transformation from the beginning.
        const Reduction first =
            method == SearchMethod::Simplex ? Reduction::Transform : Reduction::UseCurrent;
        EXPECT_EQ(objective.reductions[0], first);
        for (std::size_t k = 1; k < objective.reductions.size(); ++k)
            EXPECT_EQ(objective.reductions[k], Reduction::Transform);
    }
}

TEST(Optimisation, EndingsOtherThanTheBudget) {
    // Every trial worse than all before: the simplex halves its size until it is below 0.0001
    // (the 14th halving), rebuilding it in between; Gauss halves its multiplier until twice it
    // is below 0.0001 (the 15th halving).
    const struct {
        SearchMethod method;
        int n;
        // Gauss evaluates the start, then one step up and one down for each parameter in 15
        // passes: 31 evaluations for one parameter and 61 for two. The simplex takes 99 and 155.
        int evaluations;
    } cases[] = {
        {SearchMethod::Simplex, 1, 56 * 2 - 13},
        {SearchMethod::Simplex, 2, 56 * 3 - 13},
        {SearchMethod::Gauss, 1, 1 + 2 * 15},
        {SearchMethod::Gauss, 2, 1 + 2 * 2 * 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " n " << c.n);
        TracedObjective objective(RisingWithEveryCall());
        Watcher watcher;
        const Point start(static_cast<std::size_t>(c.n), 0.0);
        const std::vector<Range> ranges(static_cast<std::size_t>(c.n), Range{-10, 10, 1});
        const OptimisationResult r =
            Search(Problem(c.method, 10000, start, ranges), objective, watcher);
        EXPECT_EQ(r.evaluations, c.evaluations);
        // The first evaluation stays the best.
        for (int i = 1; i <= c.n; ++i)
            EXPECT_EQ(r.best[i], objective.trace[0][static_cast<std::size_t>(i - 1)]);
    }
    // Gauss's last pass steps by 2^-14 each way.
    TracedObjective objective(RisingWithEveryCall());
    Watcher watcher;
    GaussSearch(Problem(SearchMethod::Gauss, 10000, {0}, {{-10, 10, 1}}), objective, watcher);
    // Nothing ever improves, so the base point stays at 0. The multiplier starts at 1 and has been
    // halved 14 times when the last pass begins, and the final two trials are that step up and
    // then down.
    ExpectTrace({objective.trace.end() - 2, objective.trace.end()},
                {{std::ldexp(1.0, -14)}, {-std::ldexp(1.0, -14)}});
}

TEST(Optimisation, PullIntoTheLimits) {
    const struct {
        // A point outside lands inside the limit by 1 % of its overshoot: 12 exceeds 10 by 2 and
        // becomes 9.98, and -5 becomes 0.05. Points inside or exactly on a limit do not move.
        double x, min, max, pulled;
    } cases[] = {
        {12, 0, 10, 9.98}, {-5, 0, 10, 0.05}, {5, 0, 10, 5},
        {10, 0, 10, 10},   {0, 0, 10, 0},     {-2, 1, -1, 1.03},  // above max, then below min
    };
    for (const auto& c : cases) {
        OptPoint p;
        p[1] = c.x;
        IndexedArray<ParamRange, 1, kMaxOptParams> ranges;
        ranges[1] = {c.min, c.max, 1};
        PullIntoLimits(p, 1, ranges);
        EXPECT_NEAR(p[1], c.pulled, 1e-12) << c.x;
    }
}

TEST(Optimisation, StopRequestEndsEveryMethodAtOnceWithTheBestSoFar) {
    const auto f = [](const Point& x) { return std::fabs(x[0] - 2) + std::fabs(x[1] + 1); };
    for (SearchMethod method :
         {SearchMethod::Rosenbrock, SearchMethod::Simplex, SearchMethod::Gauss}) {
        for (int stopAfter : {1, 2, 4, 7}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(method) << " " << stopAfter);
            TracedObjective objective(f);
            Watcher watcher(stopAfter);
            // With a budget of 30000, the stop request is what has to end the run.
            const OptimisationResult r = Search(
                Problem(method, 30000, {0, 0}, {{-5, 5, 0.5}, {-5, 5, 0.5}}), objective, watcher);
            EXPECT_TRUE(r.stopped);
            // The count must match exactly, so a search has to check for a stop after each
            // evaluation and before starting another, even in the middle of building the first
            // simplex.
            EXPECT_EQ(r.evaluations, stopAfter);
            double bestSeen = std::numeric_limits<double>::infinity();
            for (const Point& x : objective.trace)
                bestSeen = std::min(bestSeen, f(x));
            // The deviations are compared and not the points, since two trials may tie. Equality
            // is exact, so the returned coordinates must be those that were evaluated, not a
            // vertex from before the pull into the limits.
            EXPECT_EQ(f({r.best[1], r.best[2]}), bestSeen);
        }
    }
}

TEST(Optimisation, AllThreeReturnTheBestPointTheyEvaluated) {
    // Budgets of every length on a two-parameter valley: whatever the last trial was, the
    // result is the best trial of the run.
    const auto f = [](const Point& x) {
        // All three terms vanish at (1.3, -0.7), inside the limits. The last term ties the
        // coordinates together, so moving one of them alone can be held back by the other.
        return std::fabs(x[0] - 1.3) + 2 * std::fabs(x[1] + 0.7) + std::fabs(x[0] - x[1] - 2);
    };
    for (SearchMethod method :
         {SearchMethod::Rosenbrock, SearchMethod::Simplex, SearchMethod::Gauss}) {
        // Running each budget from 1 to 60 cuts the searches off at many different stages, among
        // them right after a failed trial, where returning the current point instead of the best
        // would show.
        for (int steps = 1; steps <= 60; ++steps) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(method) << " " << steps);
            TracedObjective objective(f);
            Watcher watcher;
            const OptimisationResult r = Search(
                Problem(method, steps, {0, 0}, {{-3, 3, 0.4}, {-3, 3, 0.3}}), objective, watcher);
            double bestSeen = std::numeric_limits<double>::infinity();
            for (const Point& x : objective.trace)
                bestSeen = std::min(bestSeen, f(x));
            EXPECT_EQ(f({r.best[1], r.best[2]}), bestSeen);
        }
    }
}

TEST(Optimisation, RunOptimisationComputesTheBestPointOnceMore) {
    TracedObjective objective([](const Point& x) { return std::fabs(x[0] - 5); });
    Watcher watcher;
    // Gauss tries 0, 1, 2 and 3, improving each time, and the budget of 4 ends there.
    // RunOptimisation then evaluates 3 again, which makes the fifth trace entry.
    const OptimisationResult r =
        RunOptimisation(Problem(SearchMethod::Gauss, 4, {0}, {{-10, 10, 1}}), objective, watcher);
    EXPECT_EQ(r.evaluations, 4);
    EXPECT_EQ(r.best[1], 3);
    ASSERT_EQ(objective.trace.size(), 5u);
    EXPECT_EQ(objective.trace.back(), Point{3});
    // The repeated computation starts from a transformation, unlike the first evaluation of the
    // Gauss search.
    EXPECT_EQ(objective.reductions.back(), Reduction::Transform);
    // The distance from 3 to the optimum at 5, which Finished must pass on unchanged to the
    // observer.
    EXPECT_EQ(r.deviation, 2);
    EXPECT_TRUE(watcher.finished);
    EXPECT_EQ(watcher.finalDeviation, 2);
    EXPECT_EQ(watcher.lastCount, 4);  // the last computation is no evaluation of the search
}

}  // namespace
}  // namespace vorelin
