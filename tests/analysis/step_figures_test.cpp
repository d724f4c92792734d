#include "analysis/step_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::Tf;

constexpr long double kPi = std::numbers::pi_v<long double>;

long double Bisect(const std::function<long double(long double)>& f, long double lo,
                   long double hi) {
    const bool rising = f(hi) > 0;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        ((f(mid) > 0) == rising ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

struct Expected {
    double finalValue = 0;
    std::optional<double> rise, settling, settlingMin, settlingMax, overshoot, undershoot;
    double peak = 0;
    std::optional<double> peakTime;
};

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

std::vector<Case> Cases() {
    return {
        {"lag",
         {1},
         {1, 1},
         [] {
             Expected e;
             e.finalValue = 1;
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
             const long double t10 = Bisect([&](long double t) { return y(t) - 0.05L; }, 0.5L, 5);
             const long double t90 = Bisect([&](long double t) { return y(t) - 0.45L; }, 0.5L, 10);
             e.rise = static_cast<double>(t90 - t10);
             e.settling =
                 static_cast<double>(Bisect([&](long double t) { return y(t) - 0.49L; }, 1, 20));
             e.settlingMin = 0.45;
             e.settlingMax = 0.5;
             e.overshoot = 0;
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
             e.peak = static_cast<double>(std::exp(-1.0L));
             e.peakTime = 1;
             return e;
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

TEST(StepFiguresTest, UnstableModelsHaveNoFigures) {
    for (const auto& den : {std::vector<double>{1, 0}, {1, -1}, {1, 0, 1}, {1, 1, 0, 4}}) {
        const auto figures = ComputeStepFigures(Tf({1}, den));
        ASSERT_TRUE(figures);
        EXPECT_FALSE(figures->stable);
        EXPECT_FALSE(figures->riseTime);
    }
    EXPECT_FALSE(ComputeStepFigures(Tf({1, 0, 0}, {1, 1})));
}

}  // namespace
}  // namespace vorelin
