/*
 * Checks the curves of W(jw) that ComputeFrequencyResponse writes, in six kinds, against closed
 * forms and independent evaluations. Most tests go through Range, which builds the settings, and
 * Compute, which fills a fresh table; its rows count from 1 to kFrequencyPoints, 101 of them over
 * 100 grid steps. Where tests loop over kinds by number, 1 is the plane of W, 2 the real part, 3
 * the phase, 4 the amplitude, 5 the decibels and 6 the phase, the last two over lg w. Other tests
 * call the parts directly: the grid, the check of the range, the evaluation of W at extreme
 * frequencies, the angle, and the deviation from a desired curve.
 */
#include "analysis/frequency_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::Tf;

// Sets the range without checking it, so the tests of refused ranges can build bad ones with it
// too.
AnalysisSettings Range(FrequencyKind kind, double start, double finish) {
    AnalysisSettings s;
    s.FreqKind = static_cast<FrequencyKind>(kind);
    s.FreqStart = start;
    s.FreqFinish = finish;
    return s;
}

// Does not ask FrequencyRangeValid first, so callers pass a range that can be computed.
CurveTable Compute(const EquivalentTF& tf, FrequencyKind kind, double start, double finish) {
    CurveTable curve;
    ComputeFrequencyResponse(tf, Range(kind, start, finish), curve);
    return curve;
}

// The reference: W(jw) by complex Horner, and the characteristics by their definitions.
std::complex<double> ReferenceW(const std::vector<double>& num, const std::vector<double>& den,
                                double omega) {
    const std::complex<double> s(0, omega);
    // Coefficients go in descending powers: for {1, 2} at w = 3 the value goes 0, 1, 2 + 3j.
    auto horner = [s](const std::vector<double>& c) {
        std::complex<double> v = 0;
        for (double coefficient : c)
            v = v * s + coefficient;
        return v;
    };
    // Nothing here guards against overflow or a zero denominator, so this reference suits moderate
    // frequencies and models without poles on the imaginary axis.
    return horner(num) / horner(den);
}

// The angle in degrees, taken into (-360, 0].
double ReferencePhaseDegrees(std::complex<double> w) {
    double degrees = std::arg(w) * 180 / std::numbers::pi;
    // std::arg gives -180 to 180, so 90 becomes -270. A negative real W may come as 180 or -180,
    // depending on the sign of its zero imaginary part, and both end at -180.
    if (degrees > 0)
        degrees -= 360;
    return degrees;
}

const EquivalentTF kLag = Tf({1}, {1, 1});  // 1 / (s + 1)

TEST(FrequencyResponse, TheGivenPointsOfTheCharacteristics) {
    // The factors are exact (a mend: the five- and seven-digit constants left -269.99994 here).
    const double phase270 = -270;
    const struct {
        const char* name;
        EquivalentTF tf;
        FrequencyKind kind;
        double start, finish;
        // The row to look at, from 1. From 0 to 10 the linear step is 0.1, so row 11 is w = 1. A
        // logarithmic grid from 0 to 100 starts at 0.01 and moves 0.04 in lg w, so row 51 is w = 1
        // and row 101 is w = 100.
        int row;
        // The tolerance is for y alone, and is wide where the expected value is written with few
        // digits, as 0.70711 or -61.45.
        double x, y, tolerance;
    } cases[] = {
        {"amplitude at 0", kLag, FrequencyKind::AmplitudeFrequency, 0, 10, 1, 0, 1, 1e-12},
        {"amplitude at 1", kLag, FrequencyKind::AmplitudeFrequency, 0, 10, 11, 1, 0.70711, 1e-5},
        {"amplitude at 10", kLag, FrequencyKind::AmplitudeFrequency, 0, 10, 101, 10,
         1 / std::sqrt(101.0), 1e-12},
        {"phase at 0", kLag, FrequencyKind::PhaseFrequency, 0, 10, 1, 0, 0, 0},
        {"phase at 1", kLag, FrequencyKind::PhaseFrequency, 0, 10, 11, 1, -45.0, 1e-5},
        {"phase of 1/s^3", Tf({1}, {1, 0, 0, 0}), FrequencyKind::LogPhaseFrequency, 0, 100, 1, -2,
         phase270, 1e-12},
        // The true phase of 1/(s+1)^5 at 10 is -421.45 degrees; each point stands alone.
        {"phase past -360", Tf({1}, {1, 5, 10, 10, 5, 1}), FrequencyKind::PhaseFrequency, 0, 10,
         101, 10, -61.45, 0.005},
        {"decibels of 10", Tf({10}, {1}), FrequencyKind::LogAmplitudeFrequency, 0, 100, 101, 2, 20,
         1e-12},
        {"decibels at 1", kLag, FrequencyKind::LogAmplitudeFrequency, 0, 100, 51, 0, -3.0103, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurveTable curve = Compute(c.tf, c.kind, c.start, c.finish);
        EXPECT_NEAR(curve[c.row].X, c.x, 1e-9);
        EXPECT_NEAR(curve[c.row].Y, c.y, c.tolerance);
    }

    // 1/s^3 on the axis is j/w^3, whose angle of +90 degrees counts as -270 at any positive w, so
    // the whole curve must be flat.
    const CurveTable triple =
        Compute(Tf({1}, {1, 0, 0, 0}), FrequencyKind::LogPhaseFrequency, 0.5, 7);
    for (int i = 1; i <= kFrequencyPoints; ++i)
        EXPECT_NEAR(triple[i].Y, phase270, 1e-12) << "row " << i;
    const CurveTable gain = Compute(Tf({10}, {1}), FrequencyKind::LogAmplitudeFrequency, 1, 2);
    for (int i = 1; i <= kFrequencyPoints; ++i)
        EXPECT_NEAR(gain[i].Y, 20, 1e-13) << "row " << i;
}

// The lg w column, the decibels and the degrees are exact to ten digits of the closed forms (a
// mend: the five- and seven-digit factors were off by up to 1.03e-5 relative).
TEST(FrequencyResponse, EveryKindIsExactToTenDigits) {
    // (s + 3) / (s^3 + 2 s^2 + 3 s + 1), evaluated here in extended precision.
    const EquivalentTF tf = Tf({1, 3}, {1, 2, 3, 1});
    const auto w = [](long double omega) {
        const std::complex<long double> s(0, omega);
        return (s + 3.0L) / (((s + 2.0L) * s + 3.0L) * s + 1.0L);
    };
    constexpr long double kPi = 3.141592653589793238462643383279503L;
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        const auto k = static_cast<FrequencyKind>(kind);
        const CurveTable curve = Compute(tf, k, 0.01, 100);
        // The reference is evaluated at the frequencies of the grid itself, so rounding in the
        // grid does not count as an error of the characteristic.
        const FrequencyGrid grid = MakeFrequencyGrid(Range(k, 0.01, 100));
        for (int i = 1; i <= kFrequencyPoints; ++i) {
            const long double omega = grid.omega[i];
            const std::complex<long double> v = w(omega);
            long double degrees = std::arg(v) * 180 / kPi;
            if (degrees > 0)
                degrees -= 360;
            // Kinds 2, 3 and 4 keep w as the abscissa; the others replace it in the switch.
            long double x = omega;
            long double y = 0;
            switch (kind) {
                case 1:
                    x = v.real();
                    y = v.imag();
                    break;
                case 2:
                    y = v.real();
                    break;
                case 3:
                    y = degrees;
                    break;
                case 4:
                    y = std::abs(v);
                    break;
                case 5:
                    x = std::log10(omega);
                    y = 20 * std::log10(std::abs(v));
                    break;
                default:
                    x = std::log10(omega);
                    y = degrees;
                    break;
            }
            // The relative error, with a floor of 1e-6 under the divisor for values near 0. At row
            // 51 lg w is 0, and a plain quotient would blow up or be undefined; with the floor the
            // bound there is an absolute 1e-16.
            const auto relative = [](double a, long double b) {
                return std::fabs(a - static_cast<double>(b)) /
                       std::max(1e-6, static_cast<double>(std::fabs(b)));
            };
            EXPECT_LE(relative(curve[i].X, x), 1e-10) << "row " << i;
            EXPECT_LE(relative(curve[i].Y, y), 1e-10) << "row " << i;
        }
    }
    // lg 0.01 = -2 and lg 0.1 = -1 exactly as printed (they were -1.99997936 and -0.99999).
    const CurveTable lg = Compute(kLag, FrequencyKind::LogAmplitudeFrequency, 0.01, 1);
    // Two decades over 100 steps give 0.02 per row, so row 51 is at -2 + 50 * 0.02 = -1.
    EXPECT_NEAR(lg[1].X, -2, 1e-14);
    EXPECT_NEAR(lg[51].X, -1, 1e-14);
    // The way back from the lg axis to the frequency: 10^3.
    EXPECT_NEAR(FrequencyOfLogAxis(3), 1000, 1e-12);
}

TEST(FrequencyResponse, GridsRunFromStartToFinish) {
    // A linear grid may cross 0: the step is 10 / 100 = 0.1, and row 51 lies at w = 0.
    const CurveTable linear = Compute(kLag, FrequencyKind::RealFrequency, -5, 5);
    for (int i = 1; i <= kFrequencyPoints; ++i)
        EXPECT_NEAR(linear[i].X, -5 + 0.1 * (i - 1), 1e-12) << "row " << i;

    // This kind puts the real part in X, so the frequencies are read from Freq. Four decades over
    // 100 steps make each frequency 10^0.04 times the one before.
    const CurveTable log = Compute(kLag, FrequencyKind::AmplitudePhase, 0, 100);
    EXPECT_NEAR(log[1].Freq, 0.01, 1e-15) << "a logarithmic grid from 0 starts at 0.01";
    EXPECT_NEAR(log[kFrequencyPoints].Freq, 100, 1e-10);
    for (int i = 2; i <= kFrequencyPoints; ++i)
        EXPECT_NEAR(log[i].Freq / log[i - 1].Freq, std::pow(10.0, 0.04), 1e-12) << "row " << i;

    // A positive start is used as it is, not moved to 0.01 or to a whole decade; X here is lg w.
    const CurveTable fromTwo = Compute(kLag, FrequencyKind::LogAmplitudeFrequency, 2, 2000);
    EXPECT_NEAR(fromTwo[1].X, std::log10(2.0), 1e-12);
    EXPECT_NEAR(fromTwo[101].X, std::log10(2000.0), 1e-12);
}

TEST(FrequencyResponse, FreqIsWrittenOnlyForTheAmplitudePhaseKindAndOnly101Rows) {
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        CurveTable curve;
        // Fills the table with a mark that none of the checked results equals, so a cell still
        // holding -7 was not written. At w = 10 the lag gives, for instance, about -84.3 degrees
        // or -20.04 dB.
        for (CurveRow& row : curve)
            row = {-7, -7, -7};
        ComputeFrequencyResponse(kLag, Range(static_cast<FrequencyKind>(kind), 1, 10), curve);
        // Tests both directions at once: kind 1 must overwrite Freq, the other five must leave it
        // alone.
        EXPECT_EQ(curve[1].Freq == -7, kind != 1);
        EXPECT_NE(curve[kFrequencyPoints].Y, -7);
        // The table is longer than the curve, and the row just past the last point must stay as it
        // was.
        EXPECT_EQ(curve[kFrequencyPoints + 1].X, -7);
        EXPECT_EQ(curve[kFrequencyPoints + 1].Y, -7);
    }
}

TEST(FrequencyResponse, AllSixKindsAgreeWithTheClosedForm) {
    const struct {
        std::vector<double> num, den;
    } models[] = {
        {{1}, {1, 1}},
        {{1, 2}, {1, 1, 4}},              // a resonance at 2
        {{5}, {1, 2, 3, 1}},              // third order
        {{-3, 1}, {2, 0.5, 1}},           // a zero in the right half plane
        {{1, 0, 5}, {1, 3, 3, 1}},        // a zero pair on the axis, between grid points
        {{1, 2, 1, 1}, {2, 1, 1, 1, 1}},  // numerator one degree below
    };
    // The decimal constants stand for 20/ln 10, 1/ln 10 and the degrees, to 5 digits.
    auto near = [](double actual, double expected) {
        // An absolute part for values near 0 and a relative part for large ones: at -270 degrees
        // the allowance is 0.0001 + 0.0054 = 0.0055.
        return std::fabs(actual - expected) <= 1e-4 + 2e-5 * std::fabs(expected);
    };
    for (const auto& m : models) {
        const EquivalentTF tf = Tf(m.num, m.den);
        for (int kind = 1; kind <= 6; ++kind) {
            SCOPED_TRACE(::testing::PrintToString(m.num) + " / " + ::testing::PrintToString(m.den) +
                         ", kind " + std::to_string(kind));
            // These kinds run on a logarithmic grid, which needs a start above 0; the linear ones
            // start at 0 itself, so W(0) is covered as well.
            const bool logarithmic = kind == 1 || kind == 5 || kind == 6;
            const double start = logarithmic ? 0.05 : 0;
            const double finish = 20;
            const CurveTable curve = Compute(tf, static_cast<FrequencyKind>(kind), start, finish);
            for (int i = 1; i <= kFrequencyPoints; ++i) {
                // The grid is worked out again from its definition, without MakeFrequencyGrid, so
                // a wrong grid shows up here. Row 51 is 0.05 * sqrt(400) = 1 on the logarithmic
                // grid and 10 on the linear one.
                const double omega = logarithmic ? start * std::pow(finish / start, (i - 1) / 100.0)
                                                 : start + (finish - start) * (i - 1) / 100.0;
                const std::complex<double> w = ReferenceW(m.num, m.den, omega);
                double x = omega;
                double y = 0;
                switch (kind) {
                    case 1:
                        x = w.real();
                        y = w.imag();
                        EXPECT_NEAR(curve[i].Freq, omega, 1e-9 * omega);
                        break;
                    case 2:
                        y = w.real();
                        break;
                    case 3:
                    case 6:
                        y = ReferencePhaseDegrees(w);
                        break;
                    case 4:
                        y = std::abs(w);
                        break;
                    case 5:
                        y = 20 * std::log10(std::abs(w));
                        break;
                }
                // Only kinds 5 and 6 have lg w as abscissa; kind 1 has a logarithmic grid too, but
                // its x is the real part set above.
                if (kind >= 5)
                    x = std::log10(omega);
                EXPECT_PRED2(near, curve[i].X, x) << "row " << i;
                EXPECT_PRED2(near, curve[i].Y, y) << "row " << i;
            }
        }
    }
}

TEST(FrequencyResponse, PhaseAngleInEachQuadrant) {
    // The acute angle of a right triangle with legs 2 and 1; the first four cases place it in the
    // fourth, third, second and first quadrants.
    const double t = std::atan(0.5);
    constexpr double kPi = std::numbers::pi;
    // The angle is in radians in (-2 pi, 0], so the point (2, 1), at +t, counts as t - 2 pi. The
    // half axes follow the same rule, and the origin, which has no angle, gives 0.
    const struct {
        double x, y, phase;
    } cases[] = {
        {2, -1, -t},       {-2, -1, -kPi + t},   {-2, 1, -kPi - t}, {2, 1, -2 * kPi + t},
        {0, -1, -kPi / 2}, {0, 1, -3 * kPi / 2}, {3, 0, 0},         {-3, 0, -kPi},
        {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PhaseAngle(c.x, c.y), c.phase) << c.x << ", " << c.y;
}

TEST(FrequencyResponse, ValuesAtTheEndsOfTheRangeAreRight) {
    // Every value double holds comes out right, whatever the sign of the parts or the size of
    // the powers of w; beyond double it is held at its largest.
    const double max = std::numeric_limits<double>::max();
    // The expected parts follow from the leading terms. For 1e38/(1 + s) at 1e20 the real part is
    // 1e38 / 1e40 = 0.01 and the imaginary part -1e38 * 1e20 / 1e40 = -1e18, although the square
    // of w alone is already 1e40.
    const struct {
        const char* what;
        EquivalentTF tf;
        double omega;
        double re, im;  // W(jw)
    } cases[] = {
        {"w^4 = 1e20 is not cut to 0", Tf({1}, {1, 0, 0, 0, 0}), 1e5, 1e-20, 0},
        {"D(jw) = -w^2", Tf({1}, {1, 0, 0}), 1e10, -1e-20, 0},
        {"1e38/(1 + s) at 1e20", Tf({1e38}, {1, 1}), 1e20, 1e38 / (1 + 1e40), -1e18},
        {"1e38/(s - 1) at 1e20", Tf({1e38}, {1, -1}), 1e20, -1e38 / (1 + 1e40), -1e18},
        {"an integrator at 1e-300", Tf({1}, {1, 0}), 1e-300, 0, -1e300},
        {"an integrator at 1e-320", Tf({1}, {1, 0}), 1e-320, 0, -max},
        {"1/s^3 at 1e200", Tf({1}, {1, 0, 0, 0}), 1e200, 0, 0},
        {"1/s^2 at 1e-150", Tf({1}, {1, 0, 0}), 1e-150, -1e300, 0},
        {"s^2 / (1e-300 + s^2) at 1e-160", Tf({1, 0, 0}, {1, 0, 1e-300}), 1e-160, -1e-20, 0},
        {"1 / (1 + s)^20 at 1e20",
         Tf({1},
            testing::WithRoots(std::vector<std::complex<double>>(20, std::complex<double>(-1)))),
         1e20, 0, 0},
        {"(1 + s)^5 / 1e-300 at 1e300", Tf({1, 5, 10, 10, 5, 1}, {1e-300}), 1e300, max, max},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WValue w = EvaluateW(c.tf, c.omega);
        // The tolerance is relative, so an expected 0 leaves no tolerance and the part must be
        // exactly 0, of either sign.
        EXPECT_NEAR(w.re, c.re, 1e-12 * std::fabs(c.re)) << w.re;
        EXPECT_NEAR(w.im, c.im, 1e-12 * std::fabs(c.im)) << w.im;
    }
}

TEST(FrequencyResponse, AmplitudesAtTheEndsOfTheRange) {
    // 1e38/(1 + s) from 0 to 1e20: the amplitude falls as 1e38/w to the last point, also in dB.
    const EquivalentTF big = Tf({1e38}, {1, 1});
    const CurveTable amplitude = Compute(big, FrequencyKind::AmplitudeFrequency, 0, 1e20);
    // Row 1 is w = 0, where 1e38 / w has no value. From row 2, at 1e18, the 1 in the denominator
    // is too small to matter.
    for (int i = 2; i <= kFrequencyPoints; ++i)
        EXPECT_NEAR(amplitude[i].Y, 1e38 / amplitude[i].X, 1e-9 * amplitude[i].Y) << i;
    const CurveTable decibels = Compute(big, FrequencyKind::LogAmplitudeFrequency, 1, 1e20);
    // At 1e20 the amplitude is 1e38 / 1e20 = 1e18, which is 20 * 18 = 360 dB.
    EXPECT_NEAR(decibels[101].Y, 360, 1e-9);
    // The integrator from 1e-300: the amplitude 1/w in dB and the amplitude-phase points -j/w.
    const EquivalentTF integrator = Tf({1}, {1, 0});
    const CurveTable low = Compute(integrator, FrequencyKind::LogAmplitudeFrequency, 1e-300, 1);
    // The amplitude 1 / 1e-300 = 1e300 gives 20 * 300 = 6000 dB.
    EXPECT_NEAR(low[1].Y, 6000, 1e-9);
    const CurveTable plane = Compute(integrator, FrequencyKind::AmplitudePhase, 1e-300, 1);
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        // 1/(jw) is purely imaginary, so the real part must be exactly 0, with no residue of
        // rounding.
        EXPECT_EQ(plane[i].X, 0) << i;
        EXPECT_NEAR(plane[i].Y, -1 / plane[i].Freq, 1e-12 / plane[i].Freq) << i;
    }
}

TEST(FrequencyResponse, PhaseAndDecibelsStayRightWhereTheAmplitudeLeavesDouble) {
    // 2 / ((s + 1)(s + 5)) from 1 to 1e300: |W| = 2 / w^2 falls below the least double near
    // w = 1e162, yet its angle stays near -180 degrees and its logarithm is that of 2 / w^2.
    const EquivalentTF feedback = Tf({2}, {1, 6, 5});
    const CurveTable phase = Compute(feedback, FrequencyKind::LogPhaseFrequency, 1, 1e300);
    const CurveTable decibels = Compute(feedback, FrequencyKind::LogAmplitudeFrequency, 1, 1e300);
    const FrequencyGrid grid = MakeFrequencyGrid(Range(FrequencyKind::LogPhaseFrequency, 1, 1e300));
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        const double w = grid.omega[i];
        // The angle as the sum of the angles of the two factors, which needs no W and so holds
        // where |W| underflows.
        const double degrees = -(std::atan(w) + std::atan(w / 5)) * 180 / std::numbers::pi;
        EXPECT_NEAR(phase[i].Y, degrees, 1e-3) << "w = " << w;
        // Taken as a sum of logarithms, since the product of the factors would overflow near the
        // upper end; hypot avoids squaring w for the same reason. At 1e300 the result is 20 (lg 2
        // - 600), about -11994 dB.
        const double lnW = std::log(2.0) - std::log(std::hypot(w, 1)) - std::log(std::hypot(w, 5));
        const double dB = 20 * lnW / std::numbers::ln10;
        EXPECT_NEAR(decibels[i].Y, dB, 1e-9 * std::fabs(dB)) << "w = " << w;
    }
    // 1 / s^3 at 1e200: W = j / w^3, +90 degrees taken as -270, and -600 decades in dB.
    const CurveTable cube = Compute(Tf({1}, {1, 0, 0, 0}), FrequencyKind::PhaseFrequency, 0, 1e200);
    // Row 101 is w = 1e200, where w^3 is far beyond double and the angle has to come from the
    // signs and powers alone.
    EXPECT_NEAR(cube[101].Y, -270, 1e-9);
    const CurveTable cubeDecibels =
        Compute(Tf({1}, {1, 0, 0, 0}), FrequencyKind::LogAmplitudeFrequency, 1, 1e200);
    // The amplitude is 10^-600, hence 20 * -600 = -12000.
    EXPECT_NEAR(cubeDecibels[101].Y, -12000, 1e-8);
}

TEST(FrequencyResponse, RangesThatCannotBeComputedAreRefused) {
    using K = FrequencyKind;
    const double inf = INFINITY;
    // A range needs finite ends, a finish above its start and grid points that fit a double. For
    // the logarithmic kinds a start of exactly 0 stands for 0.01, so from 0 a finish of 0.01 or
    // less is refused; a negative start is refused, not replaced. From -1e308 to 1e308 both ends
    // are finite, but their difference is not.
    const struct {
        K kind;
        double start, finish;
        bool valid;
    } cases[] = {
        {K::AmplitudeFrequency, 0, 10, true},
        {K::AmplitudeFrequency, -10, -1, true},  // a linear grid may run over negative w
        {K::RealFrequency, 5, 5, false},
        {K::PhaseFrequency, 6, 5, false},
        {K::AmplitudePhase, 0, 10, true},
        {K::AmplitudePhase, 0, 0.005, false},  // from 0.01 down to the finish
        {K::LogAmplitudeFrequency, 0, 1e-300, false},
        {K::LogAmplitudeFrequency, 0, 0.01, false},
        {K::AmplitudeFrequency, 0, 1.7976931348623157e308, false},  // the last point overflows
        {K::RealFrequency, 0, 1.7976931348623157e308, false},
        {K::PhaseFrequency, 0, 1.7976931348623157e308, false},
        {K::AmplitudeFrequency, 0, 1.7e308, true},
        {K::LogAmplitudeFrequency, -1, 10, false},
        {K::LogPhaseFrequency, -2, -1, false},
        {K::LogPhaseFrequency, -2, 0, false},
        {K::AmplitudePhase, 0, 0, false},
        {K::LogAmplitudeFrequency, 1e-300, 1e300, true},
        {K::RealFrequency, -1e308, 1e308, false},  // the step itself would be infinite
        {K::AmplitudeFrequency, 0, inf, false},
        {K::AmplitudeFrequency, NAN, 1, false},
    };
    // Only the verdict is tested; no curve is computed for these ranges.
    for (const auto& c : cases) {
        EXPECT_EQ(FrequencyRangeValid(Range(c.kind, c.start, c.finish)), c.valid)
            << static_cast<int>(c.kind) << ": " << c.start << " .. " << c.finish;
    }
}

TEST(FrequencyResponse, PolesOnTheGridAndZeroAmplitudesStayFinite) {
    // An integrator on a linear grid from 0 is evaluated a millionth of a step further on.
    const CurveTable integrator =
        Compute(Tf({1}, {1, 0}), FrequencyKind::AmplitudeFrequency, 0, 10);
    // The abscissa keeps the grid value 0 although W is taken beside it, at 0.1 * 1e-6 = 1e-7,
    // which gives the amplitude 1e7 on the next line.
    EXPECT_EQ(integrator[1].X, 0);
    EXPECT_NEAR(integrator[1].Y, 1e7, 1);
    // The neighbouring point is no pole and is not moved: 1 / 0.1 = 10.
    EXPECT_NEAR(integrator[2].Y, 10, 1e-12);
    // 1/(s^2 + 1) on a grid through w = 1.
    const CurveTable resonance =
        Compute(Tf({1}, {1, 0, 1}), FrequencyKind::AmplitudeFrequency, 0, 100);
    EXPECT_EQ(resonance[2].X, 1);
    // The step is 1, so the pole at w = 1 is passed by 1e-6, and the amplitude is about 499999.75
    // instead of infinite.
    EXPECT_NEAR(resonance[2].Y, 1 / (std::pow(1 + 1e-6, 2) - 1), 1e-3);
    // A = 0 under the logarithm counts as 1e-30.
    const CurveTable silent = Compute(Tf({0}, {1, 1}), FrequencyKind::LogAmplitudeFrequency, 0, 10);
    // 20 lg 1e-30 = -600, so a zero amplitude gives a finite floor in decibels.
    EXPECT_NEAR(silent[1].Y, -600, 1e-9);

    // Models that meet a zero, a pole or 0/0 on a grid point, or whose powers leave double: with
    // degree 20, w = 1e10 gives 1e200, which still fits, and w = 1e30 gives 1e600, which does not.
    const struct {
        const char* name;
        EquivalentTF tf;
        double start, finish;
    } cases[] = {
        {"integrator", Tf({1}, {1, 0}), 0, 10},
        {"double integrator", Tf({1}, {1, 0, 0}), 0, 1},
        {"pole pair on the grid", Tf({1}, {1, 0, 1}), 0, 100},
        {"zero at 0", Tf({1, 0}, {1, 1}), 0, 10},
        {"zero numerator", Tf({0}, {1, 1}), 0, 10},
        {"zero over zero on the axis", Tf({1, 0}, {1, 0}), 0, 10},
        {"denominator powers overflow",
         Tf({1}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 1e10, 1e30},
        {"numerator powers overflow",
         Tf({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1}), 1e10, 1e30},
        {"alternating overflow",
         Tf({1}, {-1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, 1, 0, 1}), 1e15,
         1e300},
    };
    for (const auto& c : cases) {
        // The six kinds share each range, but on the logarithmic ones a start of 0 becomes 0.01,
        // so a pole at 0 is met by the linear kinds only.
        for (int kind = 1; kind <= 6; ++kind) {
            const CurveTable curve =
                Compute(c.tf, static_cast<FrequencyKind>(kind), c.start, c.finish);
            for (int i = 1; i <= kFrequencyPoints; ++i) {
                // Asks only for finite numbers, not for right ones; Freq is included, though just
                // one kind writes it.
                EXPECT_TRUE(std::isfinite(curve[i].X) && std::isfinite(curve[i].Y) &&
                            std::isfinite(curve[i].Freq))
                    << c.name << ", kind " << kind << ", row " << i << ": " << curve[i].X << " "
                    << curve[i].Y;
            }
        }
    }
}

TEST(FrequencyResponse, DeviationSumsTheSetPointsOnly) {
    CurveTable curve;
    for (int i = 1; i <= kFrequencyPoints; ++i)
        curve[i].Y = i;
    DesiredCurve desired;
    EXPECT_EQ(CurveDeviation(curve, desired), 0) << "no point set";
    // Setting DesiredX is what makes a point count; DesiredY alone, as at row 60 below, does not.
    // Points are paired with the curve by row, not by abscissa.
    desired.DesiredX[1] = 0;
    desired.DesiredY[1] = 3;  // |3 - 1|
    desired.DesiredX[50] = 7;
    desired.DesiredY[50] = 45.5;  // |45.5 - 50|
    desired.DesiredX[101] = -1;
    desired.DesiredY[101] = 101;  // 0
    desired.DesiredY[60] = 1000;  // not set: ignored
    // The absolute differences add up to 2 + 4.5 + 0; they are neither squared nor averaged.
    EXPECT_DOUBLE_EQ(CurveDeviation(curve, desired), 6.5);
}

}  // namespace
}  // namespace vorelin
