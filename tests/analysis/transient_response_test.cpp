/*
 * Checks the Euler integration of ComputeTransient against closed forms, hand-worked values and
 * ReferenceEuler, a plain step-by-step version of the method. Most runs go through Simulate, which
 * fills the settings, runs the model and hands back the outcome, the curve, the settings and the
 * Recorder that took the callbacks; a few call ComputeTransient directly to use another observer
 * or a prepared table. Rows are counted from 1, with step 0 in row 1. Refusals, step counts and
 * the settling band are tested on their own.
 */
#include "analysis/transient_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::Tf;

// The inputs by their numbers, as the reference below switches on them.
enum InputNumber { kStep = 1, kRamp = 2, kSine = 3, kExp = 4, kImpulse = 5 };

// Records what the integration reports; asks to stop at the given test of Esc (0: never).
class Recorder : public TransientObserver {
  public:
    explicit Recorder(long long stopAt = 0) : stopAt_(stopAt) {}
    void PointStored(int row, double t, double y) override { stored.push_back({row, t, y}); }
    // tests is raised before the comparison, so the first test is number 1 and a stopAt_ of 0
    // never matches.
    bool StopRequested(double) override { return ++tests == stopAt_; }

    struct Point {
        int row;
        double t, y;
    };
    std::vector<Point> stored;
    long long tests = 0;

  private:
    long long stopAt_;
};

// settings is part of the result: the run may replace SimTime by a rounded value, which the tests
// read back here.
struct Simulation {
    TransientOutcome outcome;
    CurveTable curve;
    AnalysisSettings settings;
    Recorder recorder;
};

// `input` is cast straight to InputKind, so the InputNumber values above must agree with that
// enumeration.
Simulation Simulate(const EquivalentTF& tf, int input, double time, double step,
                    long long stopAt = 0) {
    Simulation run{{}, {}, {}, Recorder(stopAt)};
    run.settings.InputKind = static_cast<InputKind>(input);
    run.settings.SimTime = time;
    run.settings.SimStep = step;
    run.outcome = ComputeTransient(tf, run.settings, run.curve, run.recorder);
    return run;
}

const EquivalentTF kLag = Tf({1}, {1, 1});  // 1 / (s + 1)

// Which steps are stored follows from the step count of the requested time, while the run goes to
// the rounded one. 12.5 at 0.0078125 is 1600 steps, 1500 above a hundred, so 15 are skipped after
// each one stored; the run to 10 has 1280 steps and stores 1280 / 16 + 1 = 81 rows. For 15 at
// 0.0501 the 299 steps give every second one, and the 399 steps up to 20 then fill 200 rows.
TEST(TransientResponse, DecimationAndTheRoundingOfTheTime) {
    const struct {
        double time, step;
        int rows;
        double roundedTime, lastT;
    } cases[] = {
        {6.25, 0.0625, 101, 6.25, 6.25},       // 100 steps: every one stored
        {124, 0.125, 107, 120, 119.25},        // one step in nine
        {31.25, 0.125, 121, 30, 30},           // every second step
        {18.75, 0.125, 101, 18.75, 18.75},     // two stored, one skipped
        {15, 0.0501, 200, 20, 19.9398},        // the rounding fills the table
        {9.5, 0.015625, 102, 9.5, 9.46875},    // one in six, the time below 10 kept
        {12.5, 0.0078125, 81, 10, 10},         // one in sixteen, the time rounded down
        {12.75, 0.125, 101, 12.75, 12.75},     // 102 steps: fifty kept, one skipped
        {12.625, 0.125, 102, 12.625, 12.625},  // 101 steps: nothing skipped
        {25, 0.125, 101, 25, 25},              // 200 steps: every second, time kept
        {25.125, 0.125, 121, 30, 30},          // 201 steps: every second, time rounded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.time << " / " << c.step);
        const Simulation run = Simulate(kLag, kStep, c.time, c.step);
        EXPECT_EQ(run.outcome.end, TransientEnd::Finished);
        EXPECT_EQ(run.outcome.CurvePointCount, c.rows);
        EXPECT_DOUBLE_EQ(run.settings.SimTime, c.roundedTime);
        EXPECT_EQ(run.curve[1].X, 0);
        EXPECT_NEAR(run.curve[c.rows].X, c.lastT, 1e-9);
        EXPECT_LE(run.curve[c.rows].X, run.settings.SimTime);
        // The observer hears of each stored row once, in order and with the table's own numbers;
        // skipped steps are not reported.
        ASSERT_EQ(run.recorder.stored.size(), static_cast<std::size_t>(c.rows));
        for (int i = 1; i <= c.rows; ++i) {
            const Recorder::Point& p = run.recorder.stored[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(p.row, i);
            EXPECT_EQ(p.t, run.curve[i].X);
            EXPECT_EQ(p.y, run.curve[i].Y);
        }
    }
}

TEST(TransientResponse, EulerValuesOfTheFirstOrderLag) {
    // Every step kept: y_k = 1 - (1 - h)^k for the step, (1 - h)^(k - 1) after the impulse.
    const double h = 0.0625;
    // h is a power of two, so the values compared for exact equality below carry no rounding.
    // After one step the lag holds h * 1 = 0.0625; the impulse of height 1 / h = 16 leaves h * 16
    // = 1, then 1 - h = 0.9375.
    const Simulation step = Simulate(kLag, kStep, 6.25, h);
    const Simulation impulse = Simulate(kLag, kImpulse, 6.25, h);
    // (s + 2) / (s + 1): y = z' + 2z = 1 + z, starting at 1 and tending to 2.
    const Simulation proper = Simulate(Tf({1, 2}, {1, 1}), kStep, 6.25, h);
    for (int k = 0; k <= 100; ++k) {
        const double decay = std::pow(1 - h, k);
        EXPECT_NEAR(step.curve[k + 1].Y, 1 - decay, 1e-12) << k;
        // The impulse acts during step 0 and reaches the state one step later, so row 1 is 0 and
        // the decay starts at row 2.
        EXPECT_NEAR(impulse.curve[k + 1].Y, k == 0 ? 0 : decay / (1 - h), 1e-12) << k;
        EXPECT_NEAR(proper.curve[k + 1].Y, 2 - decay, 1e-12) << k;
        EXPECT_NEAR(step.curve[k + 1].X, k * h, 1e-12);
    }
    EXPECT_EQ(step.curve[2].Y, 0.0625);
    EXPECT_NEAR(step.curve[101].Y, 0.99843, 5e-6);
    EXPECT_EQ(impulse.curve[2].Y, 1);
    EXPECT_EQ(impulse.curve[3].Y, 0.9375);
    EXPECT_EQ(proper.curve[1].Y, 1);

    // A static gain alone: y = 1.5 u from the start.
    const Simulation gain = Simulate(Tf({3}, {2}), kRamp, 1, 0.125);
    for (int i = 1; i <= gain.outcome.CurvePointCount; ++i)
        EXPECT_DOUBLE_EQ(gain.curve[i].Y, 1.5 * gain.curve[i].X);
}

TEST(TransientResponse, TheInputsApproachTheirClosedFormResponses) {
    // Responses of 1/(s + 1) from rest; Euler's error shrinks with the step.
    const struct {
        int input;
        double (*exact)(double);
    } cases[] = {
        {kStep, [](double t) { return 1 - std::exp(-t); }},
        {kRamp, [](double t) { return t - 1 + std::exp(-t); }},
        {kSine, [](double t) { return (std::sin(t) - std::cos(t) + std::exp(-t)) / 2; }},
        {kExp, [](double t) { return std::sinh(t); }},
        {kImpulse, [](double t) { return std::exp(-t); }},
    };
    for (const auto& c : cases) {
        double previousError = 0;
        for (double h : {0.01, 0.001}) {
            SCOPED_TRACE(::testing::Message() << "input " << c.input << ", step " << h);
            const Simulation run = Simulate(kLag, c.input, 5, h);
            double error = 0;
            // Row 1 is left out because the impulse response starts at 0 there, where the closed
            // form has 1.
            for (int i = 2; i <= run.outcome.CurvePointCount; ++i) {
                const double t = run.curve[i].X;
                error = std::max(error, std::fabs(run.curve[i].Y - c.exact(t)) /
                                            std::max(1.0, std::fabs(c.exact(t))));
            }
            EXPECT_LT(error, 10 * h);
            // A tenth of the step should give about a tenth of the error; the factor of 5 leaves
            // room. On the first pass previousError is 0 and there is nothing to compare.
            if (previousError > 0) {
                EXPECT_LT(error, previousError / 5) << "first order in the step";
            }
            previousError = error;
        }
    }
}

TEST(TransientResponse, AStableStepResponseSettlesAtTheStaticGain) {
    // (s + 3) / ((s + 1)(s^2 + s + 2)): static gain 1.5; and 4 / (s^2 + 2s + 4) with its closed
    // form 1 - e^-t (cos wt + sin wt / w), w = sqrt 3.
    const EquivalentTF third = Tf({1, 3}, {1, 2, 3, 2});
    const EquivalentTF second = Tf({4}, {1, 2, 4});
    const double w = std::sqrt(3.0);
    double previousGap = 1e9;
    for (double h : {0.1, 0.01, 0.001, 0.0001}) {
        SCOPED_TRACE(h);
        const Simulation run = Simulate(third, kStep, 40, h);
        const double last = run.curve[run.outcome.CurvePointCount].Y;
        // Euler's rule rests where the derivatives are zero, the same state as the equation's, so
        // the settled value does not depend on h. In the exact response the slowest part has
        // decayed by e^-20, about 2e-9, at t = 40.
        EXPECT_NEAR(last, 1.5, 1e-6);
        const Simulation oscillating = Simulate(second, kStep, 8, h);
        double gap = 0;
        for (int i = 1; i <= oscillating.outcome.CurvePointCount; ++i) {
            const double t = oscillating.curve[i].X;
            const double exact = 1 - std::exp(-t) * (std::cos(w * t) + std::sin(w * t) / w);
            gap = std::max(gap, std::fabs(oscillating.curve[i].Y - exact));
        }
        EXPECT_LT(gap, previousGap / 5);
        EXPECT_LT(gap, 2 * h);
        previousGap = gap;
    }
}

TEST(TransientResponse, ModelsThatCannotBeSimulatedAreRefusedAndZeroLeadsStripped) {
    // Zero leading coefficients do not count towards the degree: {0, 0, 1, 1} is s + 1, while {0,
    // 1} is a constant denominator, which the numerator {1, 1} exceeds. An all-zero denominator is
    // refused, but an all-zero numerator is a model with zero output.
    const struct {
        const char* name;
        EquivalentTF tf;
        MessageId refusal;
    } cases[] = {
        {"proper", Tf({1, 2}, {1, 1}), MessageId::None},
        {"numerator above denominator", Tf({1, 0, 0}, {1, 1}), MessageId::ModelNotTransformable},
        {"denominator zero throughout", Tf({1}, {0, 0, 0}), MessageId::ModelNotTransformable},
        {"zero denominator constant", Tf({1}, {0}), MessageId::ModelNotTransformable},
        {"zero leads of the denominator", Tf({0, 1}, {0, 0, 1, 1}), MessageId::None},
        {"numerator left above after stripping", Tf({1, 1}, {0, 1}),
         MessageId::ModelNotTransformable},
        {"numerator zero beyond the new degree", Tf({0, 0, 1}, {0, 1, 1}), MessageId::None},
        {"numerator of higher degree with zero leads", Tf({0, 0, 5}, {1, 1}), MessageId::None},
        {"numerator zero throughout", Tf({0, 0, 0}, {1, 1}), MessageId::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransientRefusal(c.tf), c.refusal) << c.name;

    // The stripped models run as the ones they stand for.
    const Simulation reference = Simulate(kLag, kStep, 6.25, 0.0625);
    for (const EquivalentTF& same :
         {Tf({0, 1}, {0, 0, 1, 1}), Tf({0, 0, 1}, {0, 1, 1}), Tf({0, 0, 1}, {1, 1})}) {
        const Simulation run = Simulate(same, kStep, 6.25, 0.0625);
        ASSERT_EQ(run.outcome.CurvePointCount, 101);
        // Equal to the last bit, since the same coefficients are integrated after stripping.
        for (int i = 1; i <= 101; ++i)
            EXPECT_EQ(run.curve[i].Y, reference.curve[i].Y) << i;
    }
    const Simulation silent = Simulate(Tf({0, 0, 0}, {1, 1}), kStep, 6.25, 0.0625);
    EXPECT_EQ(silent.outcome.CurvePointCount, 101);
    EXPECT_EQ(silent.curve[101].Y, 0);
    // ComputeTransient itself stores nothing for a model with an all-zero denominator.
    EXPECT_EQ(Simulate(Tf({1}, {0, 0}), kStep, 1, 0.1).outcome.CurvePointCount, 0);
}

// The first model grows as 1.5^k - 1 and overflows near step 1750, at about t = 875 of 5000; the
// exponential input overflows near t = 709.8, before 800. Each run has to end by itself before its
// time.
TEST(TransientResponse, ADivergingRunStopsAtTheLastFinitePoint) {
    const struct {
        const char* name;
        EquivalentTF tf;
        int input;
        double time, step;
    } cases[] = {
        {"unstable", Tf({1}, {1, -1}), kStep, 5000, 0.5},
        {"unstable with a derivative in the output", Tf({1, 0}, {1, -2}), kStep, 5000, 0.5},
        {"exponential input", kLag, kExp, 800, 0.125},
        {"oscillating growth", Tf({1}, {1, -0.2, 4}), kSine, 100000, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Simulation run = Simulate(c.tf, c.input, c.time, c.step);
        EXPECT_EQ(run.outcome.end, TransientEnd::Diverged);
        ASSERT_GT(run.outcome.CurvePointCount, 2);
        for (int i = 1; i <= run.outcome.CurvePointCount; ++i)
            EXPECT_TRUE(std::isfinite(run.curve[i].Y)) << i;
        EXPECT_LT(run.curve[run.outcome.CurvePointCount].X, run.settings.SimTime);
        // Overflow may come many steps after the last stored row, so the bound is far below the
        // largest double. For the first model rows are a hundred steps apart and the last, at step
        // 1700, is about 2e299.
        EXPECT_GT(std::fabs(run.curve[run.outcome.CurvePointCount].Y), 1e100);
    }
}

TEST(TransientResponse, EscIsAskedAfterEveryStepAndKeepsThePointsSoFar) {
    const Simulation full = Simulate(kLag, kStep, 6.25, 0.0625);
    EXPECT_EQ(full.recorder.tests, 101) << "one test per step, the last one included";
    // Tests follow the steps, not the rows: the time is rounded to 120, which gives 960 steps and
    // step 0, though only 107 rows are stored.
    const Simulation decimated = Simulate(kLag, kStep, 124, 0.125);
    EXPECT_EQ(decimated.recorder.tests, 961);

    // The tenth test comes after step 9, which is row 10, and that row equals the one of the full
    // run.
    const Simulation stopped = Simulate(kLag, kStep, 6.25, 0.0625, 10);
    EXPECT_EQ(stopped.outcome.end, TransientEnd::Stopped);
    EXPECT_EQ(stopped.outcome.CurvePointCount, 10);
    EXPECT_EQ(stopped.recorder.tests, 10);
    EXPECT_EQ(stopped.curve[10].Y, full.curve[10].Y);
    EXPECT_EQ(stopped.curve[11].Y, 0) << "rows past the stop stay cleared";
}

// The method step by step as written down: the input's switch, a division by the leading
// coefficient, the feedback summed from the near end, the output tested for finiteness after
// every step, store decisions by the two counters; t of step k is k h.
struct ReferenceRun {
    std::vector<double> t, y;
    bool diverged = false;
};

// `time` is the final time the run reported, already rounded. The denominator needs a nonzero
// coefficient, since the search for the first one has no other end, and after stripping the
// numerator may have at most as many coefficients as the denominator.
ReferenceRun ReferenceEuler(const EquivalentTF& tf, int input, double time, double step) {
    int first = 1;
    while (tf.Den[first] == 0)
        ++first;
    const int n = tf.DenDeg + 2 - first;
    std::vector<double> den(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k)
        den[static_cast<std::size_t>(k)] = tf.Den[first + k - 1];
    int firstNum = 1;
    while (firstNum <= tf.NumDeg + 1 && tf.Num[firstNum] == 0)
        ++firstNum;
    // An all-zero numerator leaves m = 0, and with it an empty sum and an output of 0.
    const int m = tf.NumDeg + 2 - firstNum;
    std::vector<double> num(static_cast<std::size_t>(m) + 1);
    for (int i = 1; i <= m; ++i)
        num[static_cast<std::size_t>(i)] = tf.Num[firstNum + i - 1];

    // A quotient just below a whole number counts as that number: 0.3 / 0.1 comes out as
    // 2.9999999999999996 and gives 3 steps. 1.05 / 0.1 is 10.5, whose rounding to 11 lies above
    // it, so it is cut to 10.
    const long long steps = static_cast<long long>(std::round(time / step)) <= time / step + 1e-9
                                ? static_cast<long long>(std::floor(time / step + 1e-9))
                                : static_cast<long long>(std::floor(time / step));
    // The counters follow from the time passed in. Cases compared with this run must therefore
    // give the same pattern for the requested and the rounded time, as 124 and 120 at 0.125 do:
    // 892 / 100 and 860 / 100 both skip eight.
    const long long surplus = steps >= 102 ? steps - 100 : 0;
    long long kept = 0, skipped = 0;
    if (surplus > 0 && surplus <= 100) {
        // Up to a hundred surplus steps are dropped singly: 102 steps have a surplus of 2, so one
        // is skipped after each 50 stored.
        kept = 100 / surplus;
    } else if (surplus > 100) {
        kept = 1;
        skipped = surplus / 100;
    }
    // y[1] is the highest derivative and y[n] the variable itself, all zero at the start: the run
    // begins from rest.
    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
    ReferenceRun run;
    long long c1 = 0, c2 = 0;
    for (long long k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) * step;
        double u = 0;
        switch (input) {
            case kStep:
                u = 1;
                break;
            case kRamp:
                u = t;
                break;
            case kSine:
                u = std::sin(t);
                break;
            case kExp:
                u = std::exp(t);
                break;
            case kImpulse:
                // Height 1 / step over one step gives the impulse unit area.
                u = k == 0 ? 1 / step : 0;
                break;
        }
        double feedback = 0;
        for (int i = 2; i <= n; ++i)
            feedback += den[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(i)];
        // The differential equation solved for its highest derivative. For a static gain n is 1,
        // the feedback is empty and y[1] is u / den[1].
        y[1] = (u - feedback) / den[1];
        double output = 0;
        // The last numerator coefficient belongs to y[n], so a shorter numerator starts n - m
        // places further on: with n = 3 and m = 1 only y[3] enters.
        for (int i = 1; i <= m; ++i)
            output += num[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(n - m + i)];
        if (!std::isfinite(output)) {
            run.diverged = true;
            break;
        }
        bool store = true;
        if (surplus > 0) {
            ++c1;
            // c1 passes `kept` once the cycle's stored steps are used up, and c2 counts the
            // skipped ones. With skipped = 0 the first skip already ends the cycle, as ++c2 is 1.
            if (c1 > kept) {
                store = false;
                if (++c2 >= skipped)
                    c1 = c2 = 0;
            }
        }
        if (store && run.t.size() < 200) {
            run.t.push_back(t);
            run.y.push_back(output);
        }
        // Downwards, so that each entry grows by its neighbour's value from the current step.
        // Upwards, y[i - 1] would already be the new value and the method no longer explicit
        // Euler.
        for (int i = n; i >= 2; --i)
            y[static_cast<std::size_t>(i)] += step * y[static_cast<std::size_t>(i - 1)];
    }
    return run;
}

// Complex roots must come with their conjugates, as a model has real coefficients. The degrees are
// the numbers of roots.
EquivalentTF ModelWithRoots(const std::vector<std::complex<double>>& poles,
                            const std::vector<std::complex<double>>& zeros) {
    EquivalentTF tf;
    tf.Den = testing::PolyCoefsWithRoots(poles);
    tf.DenDeg = static_cast<std::int16_t>(poles.size());
    tf.Num = testing::PolyCoefsWithRoots(zeros);
    tf.NumDeg = static_cast<std::int16_t>(zeros.size());
    return tf;
}

TEST(TransientResponse, StoredRowsAgreeWithTheMethodStepByStep) {
    std::vector<std::complex<double>> poles20;
    for (int k = 0; k < 10; ++k) {
        poles20.push_back({-0.2 - 0.1 * k, 0.5 + 0.4 * k});
        poles20.push_back({-0.2 - 0.1 * k, -0.5 - 0.4 * k});
    }
    const struct {
        const char* name;
        EquivalentTF tf;
        double time, step;
    } cases[] = {
        {"lag, every step", kLag, 6.25, 0.0625},
        {"lag, one in nine", kLag, 124, 0.125},
        {"proper", Tf({1, 2}, {1, 1}), 31.25, 0.125},
        {"third order, a million steps", Tf({1, 3}, {1, 2, 3, 2}), 1000, 0.001},
        {"third order, not monic", Tf({2, 6}, {3, 6, 9, 6}), 100, 0.001},
        {"oscillating", Tf({4}, {1, 2, 4}), 8, 0.0001},
        {"gain", Tf({3}, {2}), 1, 0.125},
        {"sixth order",
         ModelWithRoots(
             {{-0.2, 0.5}, {-0.2, -0.5}, {-0.3, 0.9}, {-0.3, -0.9}, {-1.5, 0}, {-1.5, 0}},
             {-0.7, -1.0, -1.3}),
         100, 0.001},
        {"twentieth order", ModelWithRoots(poles20, {-0.7, -1.0}), 50, 0.0005},
        {"unstable", Tf({1}, {1, -1}), 5000, 0.5},
        {"unstable, decimated", Tf({1, 0}, {1, -2}), 500000, 0.05},
        {"oscillating growth", Tf({1}, {1, -0.2, 4}), 100000, 0.01},
    };
    double worst = 0;
    for (const auto& c : cases) {
        // Relies on the five input numbers being consecutive.
        for (int input = kStep; input <= kImpulse; ++input) {
            SCOPED_TRACE(::testing::Message() << c.name << ", input " << input);
            const Simulation run = Simulate(c.tf, input, c.time, c.step);
            const ReferenceRun reference =
                ReferenceEuler(c.tf, input, run.settings.SimTime, c.step);
            ASSERT_EQ(run.outcome.CurvePointCount, static_cast<int>(reference.t.size()));
            EXPECT_EQ(run.outcome.end == TransientEnd::Diverged, reference.diverged);
            double scale = 0;
            for (double v : reference.y)
                scale = std::max(scale, std::fabs(v));
            for (int i = 1; i <= run.outcome.CurvePointCount; ++i) {
                const std::size_t r = static_cast<std::size_t>(i - 1);
                EXPECT_EQ(run.curve[i].X, reference.t[r]);
                // Relative to the row's own value, but to no less than a millionth of the largest,
                // so that rows near a zero crossing are not held to digits lost in cancellation.
                // 1e-300 keeps the divisor above zero if the whole run is zero.
                const double gap = std::fabs(run.curve[i].Y - reference.y[r]) /
                                   std::max({std::fabs(reference.y[r]), 1e-6 * scale, 1e-300});
                worst = std::max(worst, gap);
                EXPECT_LE(gap, 1e-12) << "row " << i;
            }
        }
    }
    std::printf("worst relative gap %.3g\n", worst);
}

TEST(TransientResponse, TheRunReachesItsFinalTime) {
    // The time of step k is k h: a whole number of steps ends at the final time.
    const struct {
        double time, step;
        int rows;
    } cases[] = {{2, 0.1, 21}, {0.3, 0.1, 4}, {0.7, 0.1, 8}, {1, 0.01, 101}, {1.05, 0.1, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.time << " / " << c.step);
        const Simulation run = Simulate(kLag, kStep, c.time, c.step);
        ASSERT_EQ(run.outcome.CurvePointCount, c.rows);
        EXPECT_NEAR(run.curve[c.rows].X, (c.rows - 1) * c.step, 1e-15);
        // Exact equality tells a product from a running sum: ten additions of 0.1 give
        // 0.9999999999999999, while 10 * 0.1 is 1.
        for (int i = 1; i <= c.rows; ++i)
            EXPECT_EQ(run.curve[i].X, (i - 1) * c.step);
    }
    // Decimated: 1000 steps from 0 to 10, the last row at 10 itself.
    const Simulation decimated = Simulate(kLag, kStep, 10, 0.01);
    // Nine steps are skipped after each stored one, and 1000 is a multiple of ten, so the final
    // step is stored.
    EXPECT_EQ(decimated.curve[decimated.outcome.CurvePointCount].X, 10);
}

TEST(TransientResponse, StepCountsAndStepsThatNoLongerAdvanceTheTime) {
    EXPECT_EQ(TransientStepCount(2, 0.1), 21);
    EXPECT_EQ(TransientStepCount(0.3, 0.1), 4);
    EXPECT_EQ(TransientStepCount(1.05, 0.1), 11);
    // The count takes in step 0 and goes past the range of 32-bit integers.
    EXPECT_EQ(TransientStepCount(1e6, 1e-6), 1e12 + 1);
    EXPECT_TRUE(TransientStepAdvances(2, 0.1));
    EXPECT_TRUE(TransientStepAdvances(1e6, 1e-6));
    // 4e15 is below 2^53, about 9e15, up to which doubles hold each whole number, so every step
    // still moves the time.
    EXPECT_TRUE(TransientStepAdvances(4e15, 1));
    EXPECT_FALSE(TransientStepAdvances(1e20, 1)) << "t stops growing at 2^53";
    // With the smallest positive double as the step this makes about 2e23 steps; the quotient of
    // the next pair overflows to infinity.
    EXPECT_FALSE(TransientStepAdvances(1e-300, 5e-324));
    EXPECT_FALSE(TransientStepAdvances(1e300, 1e-300));
    // Refused runs store nothing and end at once.
    const Simulation refused = Simulate(Tf({1}, {1, 1}), kStep, 1e20, 1);
    EXPECT_EQ(refused.outcome.CurvePointCount, 0);
    EXPECT_EQ(refused.recorder.tests, 0);
}

// Asks to stop at the given test, with the loop counting 128 steps between tests.
class SparseRecorder : public Recorder {
  public:
    using Recorder::Recorder;
    int StopTestInterval() const override { return 128; }
    // The base class still does the counting, so stopAt is a number of tests, 128 steps each.
    bool StopRequested(double reached) override {
        reachedTimes.push_back(reached);
        return Recorder::StopRequested(reached);
    }
    std::vector<double> reachedTimes;
};

TEST(TransientResponse, ALongerTestIntervalAndTheRowOfAStoppedRun) {
    AnalysisSettings settings;
    settings.InputKind = InputKind::Step;
    settings.SimTime = 1000;
    settings.SimStep = 0.001;  // 1000001 steps, one in 9900 stored
    CurveTable curve;
    SparseRecorder all;
    const TransientOutcome full = ComputeTransient(kLag, settings, curve, all);
    EXPECT_EQ(full.end, TransientEnd::Finished);
    // 7812 full intervals cover 999936 steps; the 65 left at the end finish without a test.
    EXPECT_EQ(all.tests, 1000001 / 128);
    EXPECT_DOUBLE_EQ(all.reachedTimes.front(), 0.128);
    EXPECT_DOUBLE_EQ(all.reachedTimes.back(), 1000001 / 128 * 128 * 0.001);

    SparseRecorder stopping(100);  // after 12800 steps: rows at 0 and 10, then the stop
    const TransientOutcome stopped = ComputeTransient(kLag, settings, curve, stopping);
    EXPECT_EQ(stopped.end, TransientEnd::Stopped);
    // Stored rows lie 10000 steps apart, so the stop at step 12800 falls between two of them. The
    // state reached is added as a row of its own and reported to the observer as well.
    ASSERT_EQ(stopped.CurvePointCount, 3);
    EXPECT_DOUBLE_EQ(curve[2].X, 10);
    EXPECT_DOUBLE_EQ(curve[3].X, 12.8) << "the point reached ends the curve";
    EXPECT_NEAR(curve[3].Y, 1 - std::pow(1 - 0.001, 12800), 1e-12);
    EXPECT_EQ(stopping.stored.size(), 3u);
}

TEST(TransientResponse, ClearsTheFirst101RowsOnly) {
    CurveTable curve;
    // A mark that the run would not write, by which untouched rows and fields are told from
    // cleared ones.
    for (CurveRow& row : curve)
        row = {-7, -7, -7};
    AnalysisSettings settings;
    settings.InputKind = InputKind::Step;
    settings.SimTime = 2;
    settings.SimStep = 0.25;
    Recorder recorder;
    const TransientOutcome outcome = ComputeTransient(kLag, settings, curve, recorder);
    // Eight steps fill rows 1 to 9, and clearing goes on to row 101. Freq keeps its mark even in
    // row 1, which was written.
    ASSERT_EQ(outcome.CurvePointCount, 9);
    EXPECT_EQ(curve[10].X, 0);
    EXPECT_EQ(curve[101].Y, 0);
    EXPECT_EQ(curve[102].X, -7);
    EXPECT_EQ(curve[1].Freq, -7);
}

// The band is 5% on either side of the static gain, cut to the plot's vertical limits: gain 2
// gives 1.9 to 2.1, and a lower limit of 1.95 moves the lower edge there. It is absent when the
// cut leaves nothing, for inputs other than the step, and for an integrator, which has no static
// gain.
TEST(TransientResponse, SettlingBand) {
    using Band = std::optional<std::pair<double, double>>;
    const struct {
        const char* name;
        EquivalentTF tf;
        int input;
        PlotLimits limits;
        Band band;
    } cases[] = {
        // 1.05 lies above the curve's top, 0.99843.
        {"first order lag", kLag, kStep, {0, 6.25, 0, 0.99843}, Band({0.95, 0.99843})},
        {"band inside", Tf({4}, {1, 2, 2}), kStep, {0, 8, 0, 2.5}, Band({1.9, 2.1})},
        {"lower edge clamped", Tf({4}, {1, 2, 2}), kStep, {0, 8, 1.95, 2.5}, Band({1.95, 2.1})},
        {"curve below the band", kLag, kStep, {0, 1, 0, 0.6}, Band()},
        {"curve above the band", Tf({5, 1}, {1, 1}), kStep, {0, 1, 1.2, 5}, Band()},
        {"negative gain", Tf({-1}, {1, 1}), kStep, {0, 6, -0.99843, 0}, Band({-0.99843, -0.95})},
        {"ramp", kLag, kRamp, {0, 1, 0, 1}, Band()},
        {"sine", kLag, kSine, {0, 1, 0, 1}, Band()},
        {"exponent", kLag, kExp, {0, 1, 0, 1}, Band()},
        {"impulse", kLag, kImpulse, {0, 1, 0, 1}, Band()},
        {"integrator", Tf({1}, {1, 0}), kStep, {0, 1, 0, 1}, Band()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Band band = SettlingBand(c.tf, static_cast<InputKind>(c.input), c.limits);
        ASSERT_EQ(band.has_value(), c.band.has_value());
        if (band) {
            // The pair ascends for a negative gain too: -1 gives -1.05 to -0.95 before the cut.
            EXPECT_NEAR(band->first, c.band->first, 1e-12);
            EXPECT_NEAR(band->second, c.band->second, 1e-12);
        }
    }
}

}  // namespace
}  // namespace vorelin
