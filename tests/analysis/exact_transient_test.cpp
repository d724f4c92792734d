/*
 * Checks the exact transient response against closed forms worked out by hand and against the rows
 * of the Euler run. ExactResponse::Make turns a transfer function and an input kind into a
 * response, or an empty result when it refuses them, so each use is preceded by a test of the
 * result. The response is then read by equal steps, at single times, with slopes, or onward from a
 * stored state. The later tests drive ComputeExactTransient, which fills a curve table with rows
 * counted from 1 and asks a Recorder after its rows whether to stop. References run in long double
 * where the table of cases supplies them, so their own rounding stays below the tolerances.
 */
#include "analysis/exact_transient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/transient_response.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::Tf;
using testing::WithRoots;

constexpr InputKind kStep = InputKind::Step;
constexpr InputKind kRamp = InputKind::Ramp;
constexpr InputKind kSine = InputKind::Sine;
constexpr InputKind kExp = InputKind::Exponent;
constexpr InputKind kImpulse = InputKind::Impulse;

using Reference = std::function<long double(long double)>;

// 1 - e^-t (1 + t + ... + t^(n-1)/(n-1)!): the step response of 1/(p+1)^n.
long double RepeatedPoleStep(long double t, int n) {
    // Holds t^k / k! and is built from the previous term, so no factorial or power is formed. For
    // n = 3 and t = 2 the terms are 1, 2 and 2, the sum is 5 and the result 1 - 5 e^-2 = 0.3233.
    long double term = 1;
    long double sum = 1;
    for (int k = 1; k < n; ++k) {
        term *= t / k;
        sum += term;
    }
    // At small t the two parts nearly cancel, so the error is small in absolute terms only; the
    // test's tolerance is scaled by the largest value of the run for the same reason.
    return 1 - std::exp(-t) * sum;
}

// One model with its input and sampling. The coefficients go in descending powers, so {1, 6, 5} is
// p^2 + 6p + 5, and time should be a whole number of steps, since the sample count is rounded from
// their quotient.
struct Case {
    std::string name;
    std::vector<double> num;
    std::vector<double> den;
    InputKind input;
    double time;
    double step;
    Reference reference;  // the closed form of the response
};

// The damping and the damped frequency of 1/(p^2 + 0.02p + 1): the middle coefficient is twice the
// damping, and the natural frequency is 1. They serve the "lightly damped" case only.
const long double kZeta = 0.01L;
const long double kDamped = std::sqrt(1 - kZeta * kZeta);

// The using declarations let the lambdas pick the long double overloads, which keeps the closed
// forms in extended precision.
std::vector<Case> Cases() {
    using std::cos;
    using std::exp;
    using std::sin;
    // The constants are residues at the poles. For 2/((p+1)(p+5)) under a step they are 2/5 at 0,
    // 2/(-1 * 4) = -1/2 at -1 and 2/(-5 * -4) = 1/10 at -5. For an impulse through a model with
    // direct feedthrough the reference holds only the ordinary part: (p+2)/(p+1) is 1 + 1/(p+1),
    // giving e^-t, and a pure gain gives 0.
    return {
        {"lag", {1}, {1, 1}, kStep, 10, 0.1, [](long double t) { return 1 - exp(-t); }},
        {"two lags",
         {2},
         {1, 6, 5},
         kStep,
         10,
         0.05,
         [](long double t) { return 0.4L - exp(-t) / 2 + exp(-5 * t) / 10; }},
        {"unstable", {1}, {1, -1}, kStep, 10, 0.1, [](long double t) { return exp(t) - 1; }},
        {"integrator", {1}, {1, 0}, kStep, 5, 0.05, [](long double t) { return t; }},
        {"integrator impulse", {1}, {1, 0}, kImpulse, 5, 0.05, [](long double) { return 1.0L; }},
        {"double integrator",
         {3},
         {1, 0, 0},
         kStep,
         5,
         0.05,
         [](long double t) { return 1.5L * t * t; }},
        {"double integrator ramp",
         {3},
         {1, 0, 0},
         kRamp,
         5,
         0.05,
         [](long double t) { return t * t * t / 2; }},
        {"repeated poles",
         {1},
         WithRoots({-1, -1, -1, -1, -1, -1}),
         kStep,
         20,
         0.2,
         [](long double t) { return RepeatedPoleStep(t, 6); }},
        {"repeated poles impulse",
         {1},
         WithRoots({-1, -1, -1, -1, -1, -1}),
         kImpulse,
         20,
         0.2,
         [](long double t) { return std::pow(t, 5) * exp(-t) / 120; }},
        {"twenty repeated poles",
         {1},
         WithRoots(std::vector<std::complex<double>>(20, -1.0)),
         kStep,
         60,
         0.6,
         [](long double t) { return RepeatedPoleStep(t, 20); }},
        {"lightly damped",
         {1},
         {1, 0.02, 1},
         kStep,
         1000,
         5,
         [](long double t) {
             // By t = 1000 the response has swung about 159 times and its envelope is down to
             // e^-10, so an error in the frequency has many periods in which to build up.
             return 1 - exp(-kZeta * t) * (cos(kDamped * t) + kZeta / kDamped * sin(kDamped * t));
         }},
        {"stiff",
         {1},
         WithRoots({-1, -10, -100}),
         kStep,
         10,
         0.1,
         [](long double t) {
             // The residue at -100 is 1/(-100 * -99 * -90) = -1/891000; the three time constants
             // span a factor of 100 within one run.
             return 1.0L / 1000 - exp(-t) / 891 + exp(-10 * t) / 8100 - exp(-100 * t) / 891000;
         }},
        {"feedthrough", {1, 2}, {1, 1}, kStep, 10, 0.1, [](long double t) { return 2 - exp(-t); }},
        {"feedthrough impulse",
         {1, 2},
         {1, 1},
         kImpulse,
         10,
         0.1,
         [](long double t) { return exp(-t); }},
        {"feedthrough sine",
         {1, 2},
         {1, 1},
         kSine,
         20,
         0.1,
         [](long double t) { return sin(t) + (sin(t) - cos(t) + exp(-t)) / 2; }},
        {"lag ramp", {1}, {1, 1}, kRamp, 10, 0.1, [](long double t) { return t - 1 + exp(-t); }},
        {"lag exponent",
         {1},
         {1, 1},
         kExp,
         10,
         0.1,
         [](long double t) { return (exp(t) - exp(-t)) / 2; }},
        {"sine resonance",
         {1},
         {1, 0, 1},
         kSine,
         50,
         0.5,
         [](long double t) { return (sin(t) - t * cos(t)) / 2; }},
        {"exponent resonance",
         {1},
         {1, -1},
         kExp,
         10,
         0.1,
         [](long double t) { return t * exp(t); }},
        {"undamped",
         {1},
         WithRoots({-2, {0, 2}, {0, -2}}),
         kStep,
         30,
         0.3,
         [](long double t) {
             // The four parts cancel at t = 0: 1/8 - 1/16 - 1/16 - 0 = 0. The pole pair at +-2j
             // leaves an oscillation that never dies out.
             return 1.0L / 8 - exp(-2 * t) / 16 - cos(2 * t) / 16 - sin(2 * t) / 16;
         }},
        {"gain step", {3}, {1}, kStep, 1, 0.1, [](long double) { return 3.0L; }},
        {"gain sine", {3}, {1}, kSine, 10, 0.1, [](long double t) { return 3 * sin(t); }},
        {"gain exponent", {3}, {1}, kExp, 10, 0.1, [](long double t) { return 3 * exp(t); }},
        {"gain impulse", {3}, {1}, kImpulse, 1, 0.1, [](long double) { return 0.0L; }},
    };
}

// Every value within 1e-9 of the run's largest |y| of the closed form, at every sample and at
// single times.
TEST(ExactTransientTest, MatchesClosedForms) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto response = ExactResponse::Make(Tf(c.num, c.den), c.input);
        ASSERT_TRUE(response);
        // Rounded, not truncated, because the quotient can come out just below a whole number, and
        // the last sample would then be lost. The added 1 is the sample at 0: 10 / 0.1 gives 101.
        const auto count = static_cast<std::size_t>(std::llround(c.time / c.step)) + 1;
        std::vector<double> y(count);
        response->Sample(c.step, y);
        long double largest = 0;
        for (std::size_t k = 0; k < count; ++k)
            largest =
                std::max(largest, std::fabs(c.reference(static_cast<long double>(k) * c.step)));
        // The floor matters for the gain under an impulse, whose reference is 0 throughout: the
        // tolerance becomes 1e-309 instead of 0, which still admits nothing but a vanishing value.
        const double tolerance = 1e-9 * static_cast<double>(std::max(largest, 1e-300L));
        for (std::size_t k = 0; k < count; ++k) {
            // A product, not a running sum, so the time carries one rounding however large k is.
            const double t = static_cast<double>(k) * c.step;
            ASSERT_NEAR(y[k], static_cast<double>(c.reference(t)), tolerance) << "t = " << t;
        }
        // The runs have 10, 100 or 200 steps, none divisible by 3, so the time at one third falls
        // between samples and checks At away from the grid.
        for (const double t : {0.0, c.time / 3, c.time})
            EXPECT_NEAR(response->At(t), static_cast<double>(c.reference(t)), tolerance) << t;
    }
}

// At t = 0 the two exponentials cancel and the slope must be 0, as the denominator is two degrees
// above the numerator.
TEST(ExactTransientTest, SlopeIsTheDerivative) {
    // 2/((p+1)(p+5)) step: y' = e^-t / 2 - e^-5t / 2.
    const auto response = ExactResponse::Make(Tf({2}, {1, 6, 5}), kStep);
    ASSERT_TRUE(response);
    for (const double t : {0.0, 0.3, 2.0})
        EXPECT_NEAR(response->SlopeAt(t), (std::exp(-t) - std::exp(-5 * t)) / 2, 1e-14);
}

TEST(ExactTransientTest, SamplesWithSlopeAndFromTheirStatesMatchTheClosedForm) {
    // 2/((p+1)(p+5)) step: y = 2/5 - e^-t / 2 + e^-5t / 10, y' = e^-t / 2 - e^-5t / 2.
    const auto y = [](double t) { return 0.4 - std::exp(-t) / 2 + std::exp(-5 * t) / 10; };
    const auto slope = [](double t) { return (std::exp(-t) - std::exp(-5 * t)) / 2; };
    const auto response = ExactResponse::Make(Tf({2}, {1, 6, 5}), kStep);
    ASSERT_TRUE(response);
    const auto order = static_cast<std::size_t>(response->Order());
    // A fine run and a coarse one: 1 + 10 + 5 times, the last at 0.5 + 10.
    const std::vector<SampleRun> runs = {{0.05, 10}, {2, 5}};
    // One value and one slope for each of the 16 times, and one block of Order() numbers for each
    // state, the blocks lying end to end in the order of the times.
    std::vector<double> values(16), slopes(16), states(16 * order);
    response->SampleWithSlope(runs, values, slopes, states);
    // Rebuilds the times the runs imply, each run going on from the end of the one before: index
    // 10 is at 0.5, index 11 at 2.5 and index 15 at 10.5.
    std::vector<double> times = {0};
    for (const SampleRun& run : runs) {
        for (std::size_t k = 0; k < run.count; ++k)
            times.push_back(times.back() + run.step);
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(values[i], y(times[i]), 1e-14) << times[i];
        EXPECT_NEAR(slopes[i], slope(times[i]), 1e-14) << times[i];
        // From each state: a short time by the series, a long one by the exponential.
        for (const double s : {0.0, 0.01, 0.04, 1.5, 7.0}) {
            // AtFrom gets the state and the time elapsed since it, not the time of the state, so
            // the block must carry whatever the input needs to continue. With s = 0 it must give
            // back the sample itself.
            const auto [value, rate] =
                response->AtFrom(std::span<const double>(states).subspan(i * order, order), s);
            EXPECT_NEAR(value, y(times[i] + s), 1e-14) << times[i] << " + " << s;
            EXPECT_NEAR(rate, slope(times[i] + s), 1e-14) << times[i] << " + " << s;
        }
    }
}

TEST(ExactTransientTest, RefusesWhatTheTransientRefuses) {
    // p^2 over p + 1 has a numerator of higher degree than its denominator; equal degrees are
    // accepted, as the feedthrough cases show.
    EXPECT_FALSE(ExactResponse::Make(Tf({1, 0, 0}, {1, 1}), kStep));  // improper
    EXPECT_FALSE(ExactResponse::Make(Tf({1}, {0, 0}), kStep));        // zero denominator
    EXPECT_FALSE(ExactResponse::Make(Tf({1}, {1, 1}), static_cast<InputKind>(6)));
    // Zero leading coefficients are left out, as the transformation can leave them.
    EXPECT_TRUE(ExactResponse::Make(Tf({0, 0, 1}, {0, 1, 1}), kStep));
}

// An observer that notes the stored rows and can ask for a stop at a chosen request.
class Recorder : public TransientObserver {
  public:
    // With the default 0 no stop is ever asked for, since the count is already 1 when first
    // compared.
    explicit Recorder(int stopAt = 0) : stopAt_(stopAt) {}
    void PointStored(int row, double, double) override { rows.push_back(row); }
    // Counts before comparing, so stopAt = 3 answers false, false, true.
    bool StopRequested(double) override { return ++tests == stopAt_; }
    std::vector<int> rows;
    int tests = 0;

  private:
    int stopAt_;
};

// The exact run stores the rows Euler's run stores, at the same times, with the same rounding of
// the time; each value is the closed form there.
TEST(ExactTransientTest, StoresEulersRowsWithExactValues) {
    struct Run {
        double time, step;
    };
    const EquivalentTF tf = Tf({2}, {1, 6, 5});
    // The first four times are whole numbers of steps (100, 992, 250 and 150) with steps exact in
    // binary; 15 / 0.0501 is about 299.4, so the last run has to settle how a partial step ends.
    for (const Run run : {Run{6.25, 0.0625}, Run{124, 0.125}, Run{31.25, 0.125}, Run{18.75, 0.125},
                          Run{15, 0.0501}}) {
        SCOPED_TRACE(run.time);
        AnalysisSettings euler;
        euler.InputKind = kStep;
        euler.SimTime = run.time;
        euler.SimStep = run.step;
        // A separate copy for each run, so that the comparison of SimTime below sees what each
        // call leaves in its own settings.
        AnalysisSettings exact = euler;
        CurveTable eulerCurve;
        CurveTable exactCurve;
        Recorder eulerRecorder;
        Recorder exactRecorder;
        const TransientOutcome a = ComputeTransient(tf, euler, eulerCurve, eulerRecorder);
        const TransientOutcome b = ComputeExactTransient(tf, exact, exactCurve, exactRecorder);
        EXPECT_EQ(a.CurvePointCount, b.CurvePointCount);
        EXPECT_EQ(euler.SimTime, exact.SimTime);
        EXPECT_EQ(b.end, TransientEnd::Finished);
        for (int i = 1; i <= a.CurvePointCount; ++i) {
            const double t = exactCurve[i].X;
            // Equality to the last bit, because both runs must round the time alike; only the
            // exact curve's Y is then held to the closed form.
            ASSERT_EQ(eulerCurve[i].X, t) << i;
            EXPECT_NEAR(exactCurve[i].Y, 0.4 - std::exp(-t) / 2 + std::exp(-5 * t) / 10, 1e-12);
        }
    }
}

TEST(ExactTransientTest, EndsAtTheLastFiniteRowOrWhenStopped) {
    AnalysisSettings settings;
    settings.InputKind = kStep;
    // Row i stands at 10 (i - 1), so row 71 is at 700 and row 72 would be at 710, where e^t no
    // longer fits a double.
    settings.SimTime = 1000;
    settings.SimStep = 10;
    CurveTable curve;
    Recorder recorder;
    const TransientOutcome diverged =
        ComputeExactTransient(Tf({1}, {1, -1}), settings, curve, recorder);
    EXPECT_EQ(diverged.end, TransientEnd::Diverged);
    // e^t - 1 stays finite up to t = 700 (e^709.8 is the largest double).
    EXPECT_EQ(diverged.CurvePointCount, 71);
    // Compared as a ratio because the value is about 1e304, where an absolute tolerance would mean
    // nothing and the -1 is lost in rounding.
    EXPECT_NEAR(curve[71].Y / std::exp(700.0), 1, 1e-9);

    // The lag settles at 1 and cannot diverge, so only the observer ends this run before its last
    // row. The row stored before the third request is kept, hence 3 points.
    Recorder stopping(3);
    const TransientOutcome stopped =
        ComputeExactTransient(Tf({1}, {1, 1}), settings, curve, stopping);
    EXPECT_EQ(stopped.end, TransientEnd::Stopped);
    EXPECT_EQ(stopped.CurvePointCount, 3);
}

}  // namespace
}  // namespace vorelin
