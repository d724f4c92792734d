/*
 * Checks ComputeStepFigures against step responses whose figures are known in closed form or found
 * by bisection. A case pairs a model's coefficients with a function that builds its Expected
 * figures, and the first test compares the two within tolerances scaled to the response and its
 * time. The second recomputes the same models with parts switched off and asks for equal values in
 * what remains. The last covers models that have no figures.
 */
#include "analysis/step_figures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bisect.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::Tf;

constexpr long double kPi = std::numbers::pi_v<long double>;

using testing::Bisect;

// An empty optional is itself an expectation: the figure must then be absent from the result.
struct Expected {
    double finalValue = 0;
    std::optional<double> rise, settling, settlingMin, settlingMax, overshoot, undershoot;
    double peak = 0;
    std::optional<double> peakTime;
};

// num and den run from the highest power down, so {1, 0.02, 1} is p^2 + 0.02 p + 1. expected is a
// function, so the bisections and the scan run only in the test that compares values.
struct Case {
    std::string name;
    std::vector<double> num;
    std::vector<double> den;
    std::function<Expected()> expected;
};

// 1 - e^(-zeta t) (cos wd t + zeta / wd sin wd t): the step response of 1 / (p^2 + 2 zeta p + 1).
std::function<long double(long double)> SecondOrder(long double zeta) {
    const long double wd = std::sqrt(1 - zeta * zeta);
    return [zeta, wd](long double t) {
        return 1 - std::exp(-zeta * t) * (std::cos(wd * t) + zeta / wd * std::sin(wd * t));
    };
}

// The figures of a stable response y (with derivative dy) straight from their definitions: a
// scan on a fine grid up to `end`, past which nothing decisive happens, each crossing and
// extremum then bisected.
Expected Scanned(const std::function<long double(long double)>& y,
                 const std::function<long double(long double)>& dy, long double v,
                 long double end) {
    // Two crossings or two extrema within one step would go unseen. At 0.01 the pole at -10, with
    // a time constant of 0.1, still gets ten steps.
    constexpr long double kScanStep = 1e-2L;
    // Time at which y first reaches the level, bracketed by the first step whose right end is at
    // or above it. It needs y to start below the level and to reach it, since the loop has no
    // other end; hence v must be positive.
    const auto first = [&](long double level) {
        for (long double t = 0;; t += kScanStep) {
            if (y(t + kScanStep) >= level)
                return Bisect([&](long double u) { return y(u) - level; }, t, t + kScanStep);
        }
    };
    Expected e;
    e.finalValue = static_cast<double>(v);
    const long double t10 = first(0.1L * v);
    const long double t90 = first(0.9L * v);
    e.rise = static_cast<double>(t90 - t10);
    long double settling = 0;
    // mostTime stays at -1 until an extremum rises above v, so peakTime is left empty when the
    // peak is only the limit.
    long double most = v, least = v, mostTime = -1;
    long double afterMax = y(t90), afterMin = y(t90);
    for (long double t = 0; t < end; t += kScanStep) {
        const long double a = y(t), b = y(t + kScanStep);
        // The 2% band is left or entered where |y - v| - 0.02 v changes sign. Each crossing
        // overwrites the one before, so the last stands; it must lie before `end`.
        if ((std::fabs(a - v) - 0.02L * v > 0) != (std::fabs(b - v) - 0.02L * v > 0))
            settling = Bisect([&](long double u) { return std::fabs(y(u) - v) - 0.02L * v; }, t,
                              t + kScanStep);
        if ((dy(t) > 0) != (dy(t + kScanStep) > 0)) {
            const long double te = Bisect(dy, t, t + kScanStep);
            const long double ye = y(te);
            if (ye > most) {
                most = ye;
                mostTime = te;
            }
            least = std::min(least, ye);
            // Extrema before 90% of the final value count for peak and undershoot but not for the
            // settling range.
            if (te >= t90) {
                afterMax = std::max(afterMax, ye);
                afterMin = std::min(afterMin, ye);
            }
        }
    }
    e.settling = static_cast<double>(settling);
    e.settlingMin = static_cast<double>(std::min(afterMin, v));
    e.settlingMax = static_cast<double>(std::max(afterMax, v));
    e.overshoot = static_cast<double>(std::max(0.0L, 100 * (most / v - 1)));
    // Positive only if the response dips below zero: with v = 1 a least value of 0.4 gives -40,
    // cut to 0, and -0.2 gives 20.
    e.undershoot = static_cast<double>(std::max(0.0L, -100 * least / v));
    e.peak = static_cast<double>(std::max(most, v));
    if (mostTime >= 0)
        e.peakTime = static_cast<double>(mostTime);
    return e;
}

// y = 1 + sum of r e^(p t) over the poles p of 10 / ((s + 10)(s^2 + 0.2 s + 1)), r the residues
// of W(s) / s there, and its derivative.
struct FastAndSlow {
    using C = std::complex<long double>;
    std::array<C, 3> poles{C(-10, 0), C(-0.1L, std::sqrt(0.99L)), C(-0.1L, -std::sqrt(0.99L))};
    // 10 over the denominator of W(s) / s without its zero factor: rest starts at the pole itself
    // for the factor s, then takes the differences to the other poles.
    C Residue(std::size_t i) const {
        C rest = poles[i];
        for (std::size_t j = 0; j < poles.size(); ++j) {
            if (j != i)
                rest *= poles[i] - poles[j];
        }
        return C(10) / rest;
    }
    // The constant 1 is the residue at s = 0, 10 / (10 * 1). The terms of the conjugate pair are
    // conjugate too, so their imaginary parts cancel.
    long double Y(long double t) const {
        C sum = 1;
        for (std::size_t i = 0; i < poles.size(); ++i)
            sum += Residue(i) * std::exp(poles[i] * t);
        return sum.real();
    }
    long double Dy(long double t) const {
        C sum = 0;
        for (std::size_t i = 0; i < poles.size(); ++i)
            sum += Residue(i) * poles[i] * std::exp(poles[i] * t);
        return sum.real();
    }
};

std::vector<Case> Cases() {
    return {
        {"lag",
         {1},
         {1, 1},
         [] {
             Expected e;
             e.finalValue = 1;
             // y = 1 - e^-t passes 0.1 at ln(10/9) and 0.9 at ln 10, which are ln 9 apart, and
             // enters the 2% band when e^-t = 1/50.
             e.rise = std::log(9.0);
             e.settling = std::log(50.0);
             e.settlingMin = 0.9;
             e.settlingMax = 1;
             e.overshoot = 0;
             e.undershoot = 0;
             e.peak = 1;
             return e;
         }},
        {"negative lag",
         {-2},
         {1, 1},
         [] {
             Expected e;
             e.finalValue = -2;
             e.rise = std::log(9.0);
             e.settling = std::log(50.0);
             // The range keeps its sign, so the final value is its lower end and 90% of it the
             // upper; peak is a magnitude.
             e.settlingMin = -2;
             e.settlingMax = -1.8;
             e.overshoot = 0;
             e.undershoot = 0;
             e.peak = 2;
             return e;
         }},
        // zeta = 0.5: overshoot e^(-pi / sqrt 3), at pi / wd; the trough after it stays above 0.9.
        {"second order",
         {1},
         {1, 1, 1},
         [] {
             const auto y = SecondOrder(0.5L);
             const long double wd = std::sqrt(0.75L);
             Expected e;
             e.finalValue = 1;
             const long double t10 = Bisect([&](long double t) { return y(t) - 0.1L; }, 0, 1.5L);
             const long double t90 =
                 Bisect([&](long double t) { return y(t) - 0.9L; }, 1, kPi / wd);
             e.rise = static_cast<double>(t90 - t10);
             // |y - 1| at the extrema k pi / wd is e^(-0.5 k pi / wd): above 0.02 up to k = 2.
             const long double t3 = 3 * kPi / wd;
             const long double t2 = 2 * kPi / wd;
             e.settling = static_cast<double>(
                 Bisect([&](long double t) { return std::fabs(y(t) - 1) - 0.02L; }, t2, t3));
             e.settlingMin = 0.9;
             e.settlingMax = static_cast<double>(1 + std::exp(-kPi / std::sqrt(3.0L)));
             e.overshoot = static_cast<double>(100 * std::exp(-kPi / std::sqrt(3.0L)));
             e.undershoot = 0;
             e.peak = *e.settlingMax;
             e.peakTime = static_cast<double>(kPi / wd);
             return e;
         }},
        // zeta = 0.01: the band is left for the last time just after the extremum k pi / wd
        // with the last e^(-zeta k pi / wd) above 0.02, which a grid can step over.
        {"lightly damped",
         {1},
         {1, 0.02, 1},
         [] {
             const long double zeta = 0.01L;
             const auto y = SecondOrder(zeta);
             const long double wd = std::sqrt(1 - zeta * zeta);
             // The quotient is about 124.5, so k = 124: the deviation is about 0.0203 there and
             // 0.0197 at k = 125. The last crossing thus follows closely after t = 389.6, and the
             // bracket of one half period isolates it.
             const long double k = std::floor(std::log(50.0L) * wd / (zeta * kPi));
             Expected e;
             e.finalValue = 1;
             const long double t10 = Bisect([&](long double t) { return y(t) - 0.1L; }, 0, 1.5L);
             const long double t90 =
                 Bisect([&](long double t) { return y(t) - 0.9L; }, 1, kPi / wd);
             e.rise = static_cast<double>(t90 - t10);
             e.settling = static_cast<double>(
                 Bisect([&](long double t) { return std::fabs(y(t) - 1) - 0.02L; }, k * kPi / wd,
                        (k + 1) * kPi / wd));
             const long double over = std::exp(-zeta * kPi / wd);
             e.settlingMin = static_cast<double>(1 - std::exp(-2 * zeta * kPi / wd));
             e.settlingMax = static_cast<double>(1 + over);
             e.overshoot = static_cast<double>(100 * over);
             e.undershoot = 0;
             e.peak = *e.settlingMax;
             e.peakTime = static_cast<double>(kPi / wd);
             return e;
         }},
        // (1 - p) / ((p+1)(p+2)): y = 1/2 - 2 e^-t + 3/2 e^-2t dips to -1/6 at ln 1.5 first.
        {"non-minimum phase",
         {-1, 1},
         {1, 3, 2},
         [] {
             const auto y = [](long double t) {
                 return 0.5L - 2 * std::exp(-t) + 1.5L * std::exp(-2 * t);
             };
             Expected e;
             e.finalValue = 0.5;
             // The brackets start at 0.5, just after the dip at ln 1.5 = 0.405, from where y only
             // rises.
             const long double t10 = Bisect([&](long double t) { return y(t) - 0.05L; }, 0.5L, 5);
             const long double t90 = Bisect([&](long double t) { return y(t) - 0.45L; }, 0.5L, 10);
             e.rise = static_cast<double>(t90 - t10);
             e.settling =
                 static_cast<double>(Bisect([&](long double t) { return y(t) - 0.49L; }, 1, 20));
             e.settlingMin = 0.45;
             e.settlingMax = 0.5;
             e.overshoot = 0;
             // The dip of 1/6 is a third of the final value 1/2. It is also the smaller of the
             // two, so the peak is the limit and has no time.
             e.undershoot = 100.0 / 3;
             e.peak = 0.5;
             return e;
         }},
        // (2p + 1) / (p + 1): y = 1 + e^-t starts past both levels, at its peak.
        {"feedthrough",
         {2, 1},
         {1, 1},
         [] {
             Expected e;
             e.finalValue = 1;
             e.rise = 0;
             e.settling = std::log(50.0);
             e.settlingMin = 1;
             e.settlingMax = 2;
             e.overshoot = 100;
             e.undershoot = 0;
             e.peak = 2;
             e.peakTime = 0;
             return e;
         }},
        // p / (p+1)^2: y = t e^-t, final value 0: only the peak, 1/e at t = 1.
        {"zero final value",
         {1, 0},
         {1, 2, 1},
         [] {
             Expected e;
             // A final value of 0 offers no levels, band or percentages, so the other figures must
             // be empty.
             e.peak = static_cast<double>(std::exp(-1.0L));
             e.peakTime = 1;
             return e;
         }},
        // A fast real pole beside a slow, lightly damped pair: the grid is fine while the fast
        // pole's share lasts and coarse after it.
        {"fast and slow",
         {10},
         {1, 10.2, 3, 10},
         [] {
             const FastAndSlow w;
             // By t = 100 the slow pair has shrunk by e^-10, about 5e-5, far inside the 2% band,
             // so no later crossing is lost.
             return Scanned([&](long double t) { return w.Y(t); },
                            [&](long double t) { return w.Dy(t); }, 1, 100);
         }},
        {"gain",
         {3},
         {1},
         [] {
             Expected e;
             e.finalValue = 3;
             e.rise = 0;
             e.settling = 0;
             e.settlingMin = 3;
             e.settlingMax = 3;
             e.overshoot = 0;
             e.undershoot = 0;
             e.peak = 3;
             return e;
         }},
    };
}

// Presence is asserted first because both values are dereferenced after it. An ASSERT in a helper
// leaves only the helper, so the remaining figures of the case are still compared.
void ExpectFigure(const std::optional<double>& actual, const std::optional<double>& expected,
                  double scale, const char* what) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-6 * scale) << what;
    }
}

TEST(StepFiguresTest, MatchesReferences) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto figures = ComputeStepFigures(Tf(c.num, c.den));
        ASSERT_TRUE(figures);
        ASSERT_TRUE(figures->stable);
        const Expected e = c.expected();
        const double size = std::max(std::fabs(e.finalValue), e.peak);
        // Times are judged against the settling time, but against no less than 1, so an instant
        // response keeps a tolerance; 389.6 in the lightly damped case allows about 4e-4.
        const double time = std::max(e.settling.value_or(1), 1.0);
        EXPECT_NEAR(figures->finalValue, e.finalValue, 1e-12);
        ExpectFigure(figures->riseTime, e.rise, time, "rise");
        ExpectFigure(figures->settlingTime, e.settling, time, "settling");
        ExpectFigure(figures->settlingMin, e.settlingMin, size, "settling min");
        ExpectFigure(figures->settlingMax, e.settlingMax, size, "settling max");
        ExpectFigure(figures->overshoot, e.overshoot, 100, "overshoot");
        ExpectFigure(figures->undershoot, e.undershoot, 100, "undershoot");
        EXPECT_NEAR(figures->peak, e.peak, 1e-6 * size);
        ExpectFigure(figures->peakTime, e.peakTime, time, "peak time");
    }
}

TEST(StepFiguresTest, PartsLeftOutStayEmptyAndTheRestIsUnchanged) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto all = ComputeStepFigures(Tf(c.num, c.den));
        // The first switch governs the rise time; with the second off the settling range is empty,
        // whatever the first is.
        const auto fewer = ComputeStepFigures(Tf(c.num, c.den), {false, false});
        ASSERT_TRUE(all && fewer);
        EXPECT_FALSE(fewer->riseTime || fewer->settlingMin || fewer->settlingMax);
        EXPECT_EQ(fewer->settlingTime, all->settlingTime);
        EXPECT_EQ(fewer->overshoot, all->overshoot);
        EXPECT_EQ(fewer->undershoot, all->undershoot);
        EXPECT_EQ(fewer->peak, all->peak);
        EXPECT_EQ(fewer->peakTime, all->peakTime);
        const auto rise = ComputeStepFigures(Tf(c.num, c.den), {true, false});
        ASSERT_TRUE(rise);
        EXPECT_EQ(rise->riseTime, all->riseTime);
        EXPECT_FALSE(rise->settlingMin || rise->settlingMax);
    }
}

TEST(StepFiguresTest, UnstableModelsHaveNoFigures) {
    // A pole at zero, one in the right half-plane, a pair on the imaginary axis, and p^3 + p^2 + 4
    // = (p + 2)(p^2 - p + 2), whose pair lies on the right.
    for (const auto& den : {std::vector<double>{1, 0}, {1, -1}, {1, 0, 1}, {1, 1, 0, 4}}) {
        const auto figures = ComputeStepFigures(Tf({1}, den));
        ASSERT_TRUE(figures);
        EXPECT_FALSE(figures->stable);
        EXPECT_FALSE(figures->riseTime);
    }
    // With the numerator above the denominator there is no result at all, whereas an unstable
    // model gives one marked not stable.
    EXPECT_FALSE(ComputeStepFigures(Tf({1, 0, 0}, {1, 1})));
}

}  // namespace
}  // namespace vorelin
