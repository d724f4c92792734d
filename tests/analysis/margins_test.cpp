/*
 * Checks ComputeMargins against references worked out separately, by closed formulas where the
 * model allows them and otherwise numerically from W(jw). Cases() pairs the coefficients of a
 * model with a lambda that builds its Expected, and the first test compares the two figure by
 * figure, including which figures are absent. The numeric references evaluate W in long double,
 * with Bisect finding a unit-gain crossing and GoldenMinimum the closest approach to -1. The other
 * tests put poles on the imaginary axis, and request one part at a time to compare it with the
 * full computation.
 */
#include "analysis/margins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/bisect.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::Tf;
using testing::WithRoots;

using Complex = std::complex<long double>;
constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr double kInf = std::numeric_limits<double>::infinity();

// W(jw) straight from the coefficients (descending), in extended precision.
Complex W(const std::vector<double>& num, const std::vector<double>& den, long double w) {
    // Horner's scheme at p = jw, which is why the coefficients must be in descending order: {1, 6,
    // 5} becomes ((1)jw + 6)jw + 5 = 5 - w^2 + 6jw.
    const auto at = [w](const std::vector<double>& c) {
        Complex sum = 0;
        for (const double coefficient : c)
            sum = sum * Complex(0, w) + Complex(coefficient);
        return sum;
    };
    // The denominator must not vanish at jw, so search brackets for a model with an integrator
    // have to start above w = 0.
    return at(num) / at(den);
}

using testing::Bisect;

// The minimum of f in [lo, hi] (one there), by golden-section search.
long double GoldenMinimum(const std::function<long double(long double)>& f, long double lo,
                          long double hi) {
    // About 0.618. Being above one half, it puts a below b in the loop, so the two probes split
    // the interval into three parts.
    const long double g = (std::sqrt(5.0L) - 1) / 2;
    // Each pass keeps 0.618 of the interval, and 0.618^200 is about 1e-42, so the bracket shrinks
    // down to rounding error well before the loop ends. No tolerance is needed.
    for (int i = 0; i < 200; ++i) {
        // When f(a) is the smaller value the minimum cannot lie beyond b, so hi moves to b;
        // otherwise lo moves to a. This holds only if f has a single minimum in the bracket, so a
        // wider bracket must be checked for a second dip.
        const long double a = hi - g * (hi - lo);
        const long double b = lo + g * (hi - lo);
        (f(a) < f(b) ? hi : lo) = f(a) < f(b) ? b : a;
    }
    return (lo + hi) / 2;
}

long double Degrees(long double radians) {
    return radians * 180 / kPi;
}

// What the figures of one model should be; nothing where the figure is none.
struct Expected {
    // The crossover lists put the frequency first, while the margins below put the figure first
    // and its frequency second. Swapping them compiles without complaint, since both are pairs of
    // double.
    std::vector<std::pair<double, double>> phaseCrossovers;  // (w, GM)
    std::vector<std::pair<double, double>> gainCrossovers;   // (w, PM)
    std::optional<std::pair<double, double>> gainMargin;     // (GM, w)
    std::optional<std::pair<double, double>> phaseMargin;    // (PM, w)
    // The smallest distance |1 + W(jw)| from the curve to -1, then the frequency where it occurs.
    std::optional<std::pair<double, double>> stabilityMargin;
    // The largest |W| and its frequency. It is not optional: a pole on the axis gives an infinite
    // gain, and a gain approached only at high frequency gives an infinite frequency.
    std::pair<double, double> peak;
    // The frequency where |W| has fallen to 1/sqrt 2 of |W(0)|. It stays empty when the gain at
    // zero is infinite, is zero, or never falls that far.
    std::optional<double> bandwidth;
};

struct Case {
    std::string name;
    std::vector<double> num;
    std::vector<double> den;
    // Runs only when its case is reached, after ComputeMargins has succeeded. The lambdas capture
    // nothing, so those that need the coefficients repeat them, and a changed num or den must be
    // changed in both places.
    std::function<Expected()> expected;
};

// Compares to a relative 1e-9, but treats expected values smaller than 1e-3 as 1e-3. An expected 3
// allows 3e-9, and an expected 0 still allows 1e-12 where a purely relative tolerance would allow
// nothing.
void ExpectRelative(double actual, double expected, const std::string& what) {
    // Infinity minus infinity is not a number, so infinite figures are compared for equality and
    // not by difference.
    if (std::isinf(expected)) {
        EXPECT_EQ(actual, expected) << what;
        return;
    }
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(std::fabs(expected), 1e-3)) << what;
}

std::vector<Case> Cases() {
    return {
        // 2 / (p (p+1) (p+2)): Im D(jw) = 2w - w^3 gives w = sqrt 2, W = -1/3 there.
        {"type one",
         {2},
         {1, 3, 2, 0},
         [] {
             const std::vector<double> num{2}, den{1, 3, 2, 0};
             const auto magnitude = [&](long double w) { return std::abs(W(num, den, w)) - 1; };
             // The bracket must straddle the crossing: |W| is about 9.9 at 0.1 and 0.34 at 1.4, so
             // the function changes sign once between them.
             const long double wc = Bisect(magnitude, 0.1L, 1.4L);
             // The phase is -90 for the integrator minus the two lag angles, and the margin is 180
             // plus that phase. With wc near 0.749 it comes to about 32.6 degrees.
             const long double pm = 90 - Degrees(std::atan(wc) + std::atan(wc / 2));
             const auto distance = [&](long double w) { return std::abs(1.0L + W(num, den, w)); };
             const long double ws = GoldenMinimum(distance, 0.5L, 2.0L);
             Expected e;
             // The gain margin is 1 / |W|, so W = -1/3 gives 3.
             e.phaseCrossovers = {{std::sqrt(2.0), 3}};
             e.gainCrossovers = {{static_cast<double>(wc), static_cast<double>(pm)}};
             e.gainMargin = {3, std::sqrt(2.0)};
             e.phaseMargin = {static_cast<double>(pm), static_cast<double>(wc)};
             e.stabilityMargin = {static_cast<double>(distance(ws)), static_cast<double>(ws)};
             // The integrator makes the gain infinite at w = 0, which also leaves no finite level
             // to measure a bandwidth from.
             e.peak = {kInf, 0};
             return e;
         }},
        // 2 / ((p+1)(p+5)): |W| < 1 everywhere, the phase never reaches -180.
        {"two lags",
         {2},
         {1, 6, 5},
         [] {
             // The crossover lists and both classical margins stay empty, and the test checks that
             // they are empty in the result too.
             Expected e;
             // |1+W|^2 = (x^2 + 22x + 49) / (x^2 + 26x + 25), least at x = 6 + sqrt 217.
             const long double x = 6 + std::sqrt(217.0L);
             e.stabilityMargin = {
                 static_cast<double>(std::sqrt((x * x + 22 * x + 49) / (x * x + 26 * x + 25))),
                 static_cast<double>(std::sqrt(x))};
             // |W(0)| = 2/5, and two real lags only lower the gain from there. The bandwidth level
             // is |W|^2 = 0.16 / 2 = 0.08, and 4 / 0.08 is the 50 in the next equation, where x =
             // w^2.
             e.peak = {0.4, 0};
             // (1 + x)(25 + x) = 50.
             e.bandwidth = static_cast<double>(std::sqrt(std::sqrt(194.0L) - 13));
             return e;
         }},
        // 3 / p^2: a constant phase of -180 has no phase crossover; |W| = 1 at sqrt 3, W = -1.
        {"double integrator",
         {3},
         {1, 0, 0},
         [] {
             Expected e;
             // The curve passes through -1 itself, so the phase margin and the stability margin
             // are both zero at the same frequency.
             e.gainCrossovers = {{std::sqrt(3.0), 0}};
             e.phaseMargin = {0, std::sqrt(3.0)};
             e.stabilityMargin = {0, std::sqrt(3.0)};
             e.peak = {kInf, 0};
             return e;
         }},
        // -2: the crossover at w = 0 counts.
        {"negative gain",
         {-2},
         {1},
         [] {
             Expected e;
             // W is -2 at w = 0, and a factor of 0.5 brings it to -1. The constant gain of 2 never
             // crosses 1 and never falls, so there is no gain crossover and no bandwidth.
             e.phaseCrossovers = {{0, 0.5}};
             e.gainMargin = {0.5, 0};
             e.peak = {2, 0};
             return e;
         }},
        // 10 / (p+1)^5: phase -5 atan w.
        {"five lags",
         {10},
         WithRoots({-1, -1, -1, -1, -1}),
         [] {
             Expected e;
             // 5 atan w = 180 degrees gives w = tan 36 = 0.727. The next crossing would need atan
             // w = 108 degrees, beyond its limit of 90, so there is exactly one.
             const long double w180 = std::tan(kPi / 5);
             const long double gm = std::pow(1 + w180 * w180, 2.5L) / 10;
             e.phaseCrossovers = {{static_cast<double>(w180), static_cast<double>(gm)}};
             e.gainMargin = {static_cast<double>(gm), static_cast<double>(w180)};
             // |W| = 1 means (1 + w^2)^2.5 = 10, so w^2 = 10^0.4 - 1 and w is about 1.23.
             const long double wc = std::sqrt(std::pow(10.0L, 0.4L) - 1);
             // The phase at wc is about -254.4 degrees, so the margin comes out near -74.4. It is
             // expected with its negative sign and not folded to a positive angle.
             const long double pm = 360 - Degrees(5 * std::atan(wc)) - 180;
             e.gainCrossovers = {{static_cast<double>(wc), static_cast<double>(pm)}};
             e.phaseMargin = {static_cast<double>(pm), static_cast<double>(wc)};
             const std::vector<double> num{10};
             const std::vector<double> den = WithRoots({-1, -1, -1, -1, -1});
             const auto distance = [&](long double w) { return std::abs(1.0L + W(num, den, w)); };
             const long double ws = GoldenMinimum(distance, 0.3L, 1.5L);
             e.stabilityMargin = {static_cast<double>(distance(ws)), static_cast<double>(ws)};
             e.peak = {10, 0};
             // The gain is down by sqrt 2 when (1 + w^2)^5 = 2.
             e.bandwidth = static_cast<double>(std::sqrt(std::pow(2.0L, 0.2L) - 1));
             return e;
         }},
        // 1 / (p^2 + 0.02 p + 1): |D|^2 = (1 - x)^2 + 0.0004 x.
        {"lightly damped",
         {1},
         {1, 0.02, 1},
         [] {
             Expected e;
             // With x = w^2, |D|^2 = 1 reduces to x (x - 1.9996) = 0. The root x = 0 is there
             // because |W(0)| is exactly 1, yet only the other root is expected as a crossover.
             const long double wc = std::sqrt(1.9996L);
             const std::vector<double> num{1}, den{1, 0.02, 1};
             // std::arg returns an angle between -180 and 180 degrees. Here it is about -178.4, so
             // adding 180 gives the small margin of 1.6 degrees without any unwrapping.
             const long double pm = Degrees(std::arg(W(num, den, wc))) + 180;
             e.gainCrossovers = {{static_cast<double>(wc), static_cast<double>(pm)}};
             e.phaseMargin = {static_cast<double>(pm), static_cast<double>(wc)};
             const auto distance = [&](long double w) { return std::abs(1.0L + W(num, den, w)); };
             // The bracket starts above the resonance near w = 1 and holds the single dip near
             // sqrt 2, where D is close to -1.
             const long double ws = GoldenMinimum(distance, 1.2L, 3.0L);
             e.stabilityMargin = {static_cast<double>(distance(ws)), static_cast<double>(ws)};
             // Setting the derivative of |D|^2 to zero gives 2(1 - x) = 0.0004, so x = 0.9998 and
             // the peak gain is about 50.
             const long double xp = 0.9998L;
             e.peak = {static_cast<double>(1 / std::sqrt((1 - xp) * (1 - xp) + 0.0004L * xp)),
                       static_cast<double>(std::sqrt(xp))};
             const long double b = 1.9996L;
             // The positive root of x^2 - 1.9996 x - 1 = 0, which is |D|^2 = 2 with W(0) = 1.
             e.bandwidth = static_cast<double>(std::sqrt((b + std::sqrt(b * b + 4)) / 2));
             return e;
         }},
        // p / (p + 1): the gain rises towards 1 and never reaches it.
        {"high pass",
         {1, 0},
         {1, 1},
         [] {
             Expected e;
             // The least upper bound is reported as the peak, at an infinite frequency. W(0) is
             // zero, so there is no level for a bandwidth to fall from.
             e.peak = {1, kInf};
             return e;
         }},
    };
}

TEST(MarginsTest, MatchesReferences) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto margins = ComputeMargins(Tf(c.num, c.den));
        ASSERT_TRUE(margins);
        const Expected e = c.expected();
        // The sizes are asserted before the loops because both lists are indexed together. A
        // failed ASSERT leaves the whole test, so the cases after it do not run.
        ASSERT_EQ(margins->phaseCrossovers.size(), e.phaseCrossovers.size());
        for (std::size_t i = 0; i < e.phaseCrossovers.size(); ++i) {
            ExpectRelative(margins->phaseCrossovers[i].frequency, e.phaseCrossovers[i].first, "w");
            ExpectRelative(margins->phaseCrossovers[i].gainMargin, e.phaseCrossovers[i].second,
                           "GM");
        }
        ASSERT_EQ(margins->gainCrossovers.size(), e.gainCrossovers.size());
        for (std::size_t i = 0; i < e.gainCrossovers.size(); ++i) {
            ExpectRelative(margins->gainCrossovers[i].frequency, e.gainCrossovers[i].first, "w");
            ExpectRelative(margins->gainCrossovers[i].phaseMargin, e.gainCrossovers[i].second,
                           "PM");
        }
        // Presence is compared first, in both directions, so that the dereferences below are valid
        // and an unexpected margin fails as well as a missing one.
        ASSERT_EQ(margins->gainMargin.has_value(), e.gainMargin.has_value());
        if (e.gainMargin) {
            ExpectRelative(margins->gainMargin->factor, e.gainMargin->first, "GM");
            ExpectRelative(margins->gainMargin->decibels, 20 * std::log10(e.gainMargin->first),
                           "dB");
            ExpectRelative(margins->gainMargin->frequency, e.gainMargin->second, "GM w");
        }
        ASSERT_EQ(margins->phaseMargin.has_value(), e.phaseMargin.has_value());
        if (e.phaseMargin) {
            ExpectRelative(margins->phaseMargin->degrees, e.phaseMargin->first, "PM");
            ExpectRelative(margins->phaseMargin->frequency, e.phaseMargin->second, "PM w");
        }
        ASSERT_EQ(margins->stabilityMargin.has_value(), e.stabilityMargin.has_value());
        if (e.stabilityMargin) {
            ExpectRelative(margins->stabilityMargin->distance, e.stabilityMargin->first, "SM");
            // The minimum is flat: its place is known to the square root of the precision.
            EXPECT_NEAR(margins->stabilityMargin->frequency, e.stabilityMargin->second,
                        1e-6 * e.stabilityMargin->second);
        }
        ExpectRelative(margins->peakGain.gain, e.peak.first, "peak");
        ExpectRelative(margins->peakGain.frequency, e.peak.second, "peak w");
        ASSERT_EQ(margins->bandwidth.has_value(), e.bandwidth.has_value());
        if (e.bandwidth)
            ExpectRelative(*margins->bandwidth, *e.bandwidth, "bandwidth");
    }
}

TEST(MarginsTest, LeavesOutCrossingsAtPolesOnTheAxis) {
    // 1 / (p (p^2 + 4)): Im(N conj D) vanishes at the pole w = 2, which is no crossover; the
    // peak gain is infinite at the integrator's w = 0.
    const auto margins = ComputeMargins(Tf({1}, {1, 0, 4, 0}));
    ASSERT_TRUE(margins);
    EXPECT_TRUE(margins->phaseCrossovers.empty());
    // The gain is infinite at w = 2 as well; the pole at zero is the one expected to be reported,
    // and exactly.
    EXPECT_EQ(margins->peakGain.gain, kInf);
    EXPECT_EQ(margins->peakGain.frequency, 0);
    // 1 / (p^2 + 4): infinite at w = 2.
    const auto resonant = ComputeMargins(Tf({1}, {1, 0, 4}));
    ASSERT_TRUE(resonant);
    EXPECT_EQ(resonant->peakGain.gain, kInf);
    EXPECT_NEAR(resonant->peakGain.frequency, 2, 1e-9);
    // A denominator whose coefficients are all zero must give no result at all.
    EXPECT_FALSE(ComputeMargins(Tf({1}, {0, 0})));
}

TEST(MarginsTest, EachPartAskedForAloneIsTheWholeComputationsAndLeavesTheRestEmpty) {
    // K (p + 1) / (p (p + 2)(p + 3)(p + 5)) at a gain with all five figures present, and a
    // resonant loop whose peak gain has its own frequency.
    for (const EquivalentTF& tf :
         {Tf({40, 40}, {1, 10, 31, 30, 0}), Tf({1}, {1, 0.2, 1}), Tf({2, 1}, {1, 0.5, 0.1, 0})}) {
        const auto all = ComputeMargins(tf);
        ASSERT_TRUE(all);
        // ASSERT macros work only in functions returning void, so this lambda uses EXPECT and
        // falls back to empty margins, which keeps the later comparisons defined.
        const auto only = [&](MarginParts parts) {
            const auto m = ComputeMargins(tf, parts);
            EXPECT_TRUE(m);
            return m.value_or(FrequencyMargins{});
        };
        const MarginParts none{false, false, false, false, false};
        MarginParts parts = none;
        // Asking for the gain margin must also bring the phase crossovers, while the gain
        // crossovers stay empty.
        parts.gainMargin = true;
        const FrequencyMargins gain = only(parts);
        EXPECT_EQ(gain.phaseCrossovers.size(), all->phaseCrossovers.size());
        EXPECT_EQ(gain.gainMargin.has_value(), all->gainMargin.has_value());
        if (gain.gainMargin && all->gainMargin) {
            // Exact equality of doubles: a part computed alone must give the same bits as the full
            // run, not merely a close value.
            EXPECT_EQ(gain.gainMargin->decibels, all->gainMargin->decibels);
        }
        EXPECT_TRUE(gain.gainCrossovers.empty());
        EXPECT_FALSE(gain.phaseMargin || gain.stabilityMargin || gain.bandwidth);
        // The peak gain is not optional, so a gain of 0 is what marks it as not computed.
        EXPECT_EQ(gain.peakGain.gain, 0);

        parts = none;
        parts.phaseMargin = true;
        const FrequencyMargins phase = only(parts);
        ASSERT_EQ(phase.phaseMargin.has_value(), all->phaseMargin.has_value());
        if (phase.phaseMargin) {
            EXPECT_EQ(phase.phaseMargin->degrees, all->phaseMargin->degrees);
        }
        EXPECT_TRUE(phase.phaseCrossovers.empty());
        EXPECT_FALSE(phase.gainMargin || phase.stabilityMargin || phase.bandwidth);

        parts = none;
        parts.stabilityMargin = true;
        const FrequencyMargins stability = only(parts);
        ASSERT_EQ(stability.stabilityMargin.has_value(), all->stabilityMargin.has_value());
        if (stability.stabilityMargin) {
            EXPECT_EQ(stability.stabilityMargin->distance, all->stabilityMargin->distance);
        }
        EXPECT_FALSE(stability.gainMargin || stability.phaseMargin || stability.bandwidth);

        parts = none;
        parts.peakGain = true;
        const FrequencyMargins peak = only(parts);
        EXPECT_EQ(peak.peakGain.gain, all->peakGain.gain);
        EXPECT_EQ(peak.peakGain.frequency, all->peakGain.frequency);
        EXPECT_FALSE(peak.gainMargin || peak.phaseMargin || peak.stabilityMargin || peak.bandwidth);

        parts = none;
        parts.bandwidth = true;
        const FrequencyMargins band = only(parts);
        // Comparing the optionals covers both cases: two empty ones are equal, and two present
        // ones must hold the same value.
        EXPECT_EQ(band.bandwidth, all->bandwidth);
        EXPECT_FALSE(band.gainMargin || band.phaseMargin || band.stabilityMargin);
    }
}

}  // namespace
}  // namespace vorelin
