// Tuning to requirements on loops whose answer is known in closed form, and the violation
// the objective is built on.

#include "analysis/requirement_objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "analysis/optimisation/optimisation.h"
#include "tests/support/text_models.h"
#include "transform/transform_scheme.h"

namespace vorelin {
namespace {

using std::numbers::pi;
using testing::Model;

FigureValues With(Figure f, double value) {
    FigureValues v;
    v.values[static_cast<std::size_t>(f)] = value;
    return v;
}

Requirements Bound(Figure f, std::optional<double> atMost, std::optional<double> atLeast) {
    Requirements s;
    s[f] = {atMost, atLeast};
    return s;
}

TEST(RequirementViolation, EachBoundCountsItsRelativeExcess) {
    const struct {
        const char* what;
        Requirements requirements;
        FigureValues figures;
        double expected;
    } cases[] = {
        {"overshoot 15 % against at most 10", Bound(Figure::Overshoot, 10, {}),
         With(Figure::Overshoot, 15), 0.5},
        {"overshoot 8 % against at most 10", Bound(Figure::Overshoot, 10, {}),
         With(Figure::Overshoot, 8), 0},
        {"phase margin 30 against at least 45", Bound(Figure::PhaseMargin, {}, 45),
         With(Figure::PhaseMargin, 30), 1.0 / 3},
        {"a bound of 0 counts the excess itself", Bound(Figure::Undershoot, 0, {}),
         With(Figure::Undershoot, 2), 2},
        {"a negative bound by its size", Bound(Figure::GainMarginDb, {}, -2),
         With(Figure::GainMarginDb, -5), 1.5},
        {"both sides of a band", Bound(Figure::Bandwidth, 2, 1), With(Figure::Bandwidth, 3), 0.5},
        {"a figure that is none", Bound(Figure::SettlingTime, 4, {}), FigureValues{},
         kNoneViolation},
        {"none against both sides", Bound(Figure::SettlingTime, 4, 1), FigureValues{},
         2 * kNoneViolation},
        {"a figure without a bound", Requirements{}, FigureValues{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(RequirementViolation(c.requirements, c.figures), c.expected, 1e-15);
    }
}

// 1 / p ... behind a unit block, closed by an inverter: K / (p^2 + 2p + K), zeta = 1 / sqrt K.
const char* const kSecondOrderLoop =
    "input A0\noutput C0\nblock A0 B0 linear num 1 den 1\n"
    "block B0 C0 linear num 1 den 0 2 1\nblock C0 C1 inverter\n"
    "block C1 B1 shortline\nblock B1 B0 shortline\n";
// K / (p (p + 1)) as the open loop.
const char* const kIntegratorLag = "input A0\noutput B0\nblock A0 B0 linear num 1 den 0 1 1\n";

// Per cent overshoot of K / (p^2 + 2p + K) for K > 1.
double SecondOrderOvershoot(double k) {
    const double zeta = 1 / std::sqrt(k);
    return 100 * std::exp(-pi * zeta / std::sqrt(1 - zeta * zeta));
}

// The phase margin of K / (p (p + 1)): 90 - atan w at w^2 (1 + w^2) = K^2.
double IntegratorLagPhaseMargin(double k) {
    const double w = std::sqrt((std::sqrt(1 + 4 * k * k) - 1) / 2);
    return 90 - std::atan(w) * 180 / pi;
}

EquivalentTF FunctionOf(const SchemeModel& model) {
    TransformResult r = TransformScheme(model);
    CancelCommonFactorsP(r.tf);
    return r.tf;
}

TEST(RequirementTuning, ReachesTheGainTheClosedFormsGive) {
    // 10 % overshoot: zeta = -ln 0.1 / sqrt(pi^2 + ln^2 0.1), K = 1 / zeta^2; a 45 degree
    // margin: w = 1, K = sqrt 2. Each is the bound's edge of the figure minimised.
    const double ln = std::log(0.1);
    const double overshootGain = (pi * pi + ln * ln) / (ln * ln);
    const struct {
        const char* what;
        const char* model;
        int block;
        Requirements requirements;
        double expectedGain;
        SearchMethod method;
        double tolerance;
    } cases[] = {
        {"10 % overshoot, subplex", kSecondOrderLoop, 2,
         [] {
             Requirements s = Bound(Figure::Overshoot, 10, {});
             s.minimise = Figure::RiseTime;
             return s;
         }(),
         overshootGain, SearchMethod::Subplex, 1e-7},
        {"45 degree phase margin, subplex", kIntegratorLag, 1,
         [] {
             Requirements s = Bound(Figure::PhaseMargin, {}, 45);
             s.minimise = Figure::PhaseMargin;
             return s;
         }(),
         std::sqrt(2.0), SearchMethod::Subplex, 1e-7},
        {"45 degree phase margin, Gauss", kIntegratorLag, 1,
         [] {
             Requirements s = Bound(Figure::PhaseMargin, {}, 45);
             s.minimise = Figure::PhaseMargin;
             return s;
         }(),
         std::sqrt(2.0), SearchMethod::Gauss, 1e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SchemeModel model = Model(c.model);
        IndexedArray<CoefRef, 1, kMaxOptParams> params;
        params[1] = {static_cast<std::int16_t>(NumeratorRow(c.block)), 1};
        OptimisationProblem problem;
        problem.count = 1;
        problem.method = c.method;
        problem.steps = 5000;
        problem.start[1] = 1;
        problem.ranges[1] = {0.5, 10, 0.5};
        RequirementObjective objective(model, params, FunctionOf(model), c.requirements);
        OptimisationObserver quiet;
        const OptimisationResult r = RunOptimisation(problem, objective, quiet);
        const double k = r.best[1];
        EXPECT_NEAR(k, c.expectedGain, c.tolerance * c.expectedGain);
        EXPECT_TRUE(objective.Met());
        // The figures at the tuned gain, by their closed forms and as the objective read them.
        if (c.requirements[Figure::Overshoot].atMost) {
            EXPECT_NEAR(SecondOrderOvershoot(k), 10, 10 * 1e-5);
            EXPECT_NEAR(*objective.Figures()[Figure::Overshoot], SecondOrderOvershoot(k), 1e-6);
        } else {
            EXPECT_NEAR(IntegratorLagPhaseMargin(k), 45, 45 * 10 * c.tolerance);
            EXPECT_NEAR(*objective.Figures()[Figure::PhaseMargin], IntegratorLagPhaseMargin(k),
                        1e-9);
        }
    }
}

TEST(RequirementTuning, AViolationIsWorseThanEveryPointThatMeetsThemAll) {
    const SchemeModel model = Model(kSecondOrderLoop);
    IndexedArray<CoefRef, 1, kMaxOptParams> params;
    params[1] = {static_cast<std::int16_t>(NumeratorRow(2)), 1};
    Requirements requirements = Bound(Figure::Overshoot, 10, {});
    requirements.minimise = Figure::SettlingTime;
    RequirementObjective objective(model, params, FunctionOf(model), requirements);
    OptPoint trial;
    const auto at = [&](double k) {
        trial[1] = k;
        return objective.Evaluate(trial, 1, Reduction::Transform);
    };
    // Met: below 1 whatever the settling time; violated: 1 + the relative excess.
    EXPECT_LT(at(1), 1);
    EXPECT_TRUE(objective.Met());
    EXPECT_LT(at(2.5), 1);
    EXPECT_NEAR(at(5), 1 + (SecondOrderOvershoot(5) - 10) / 10, 1e-6);
    EXPECT_FALSE(objective.Met());
    // A negative gain makes the loop unstable: every step figure is none.
    EXPECT_EQ(at(-1), 1 + kNoneViolation);
    EXPECT_FALSE(objective.Figures()[Figure::Overshoot].has_value());
}

}  // namespace
}  // namespace vorelin
