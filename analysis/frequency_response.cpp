#include "analysis/frequency_response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "transform/complex_arithmetic.h"

namespace vorelin {

namespace {

// The logarithmic and angular factors to full precision: degrees, decibels and lg are exact to
// the last digit the tables print.
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr double kLnToDecibel = 20 / std::numbers::ln10;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kThreeHalvesPi = 3 * std::numbers::pi / 2;
// The parts of a numerator or denominator value inside 2^(+-this) are taken as evaluated by
// powers of w; elsewhere the value is evaluated scaled.
constexpr int kPlainExponentLimit = 500;
// Where a logarithmic grid starts when its start frequency is 0.
constexpr double kLogGridZeroStart = 0.01;
// A grid point on a pole of the axis is evaluated this fraction of a grid step further on.
constexpr double kPoleShift = 1e-6;
// An amplitude of 0 under the logarithm.
constexpr double kLeastAmplitude = 1e-30;

constexpr int kGridIntervals = kFrequencyPoints - 1;

template <class Real>
struct ComplexParts {
    Real re = 0;
    Real im = 0;
};

// c(jw) of coefficients c[1..degree + 1] in descending powers, by ascending powers of w:
// (jw)^j is w^j times 1, j, -1, -j for j mod 4 = 0, 1, 2, 3. Four powers a round, so that the
// signs and parts need no test; the sums take the terms in the same order either way.
template <class Real>
ComplexParts<Real> OnTheAxis(const PolyCoefs& c, int degree, Real omega) {
    ComplexParts<Real> sum;
    Real power = 1;
    // The coefficient of s^j.
    const auto coefficient = [&c, degree](int j) { return static_cast<Real>(c[degree + 1 - j]); };
    int j = 0;
    for (; j + 3 <= degree; j += 4) {
        sum.re += coefficient(j) * power;
        power *= omega;
        sum.im += coefficient(j + 1) * power;
        power *= omega;
        sum.re -= coefficient(j + 2) * power;
        power *= omega;
        sum.im -= coefficient(j + 3) * power;
        power *= omega;
    }
    for (; j <= degree; ++j) {
        switch (j % 4) {
            case 0:
                sum.re += coefficient(j) * power;
                break;
            case 1:
                sum.im += coefficient(j) * power;
                break;
            case 2:
                sum.re -= coefficient(j) * power;
                break;
            default:
                sum.im -= coefficient(j) * power;
                break;
        }
        power *= omega;
    }
    return sum;
}

// W = direction * 2^exponent besides W itself: where W lies beyond the range of double (it is
// then held at its largest or as near 0 as double holds) its angle and the logarithm of its
// amplitude are still right.
struct Evaluation {
    WValue w;
    std::complex<double> direction;
    int exponent = 0;
    bool onPole = false;  // the denominator is 0 at jw
};

Evaluation Divide(const ComplexParts<double>& num, const ComplexParts<double>& den) {
    const double m = den.im * den.im + den.re * den.re;
    if (m == 0)
        return {{}, {}, 0, true};
    const WValue w{(num.im * den.im + num.re * den.re) / m,
                   (num.im * den.re - num.re * den.im) / m};
    return {w, {w.re, w.im}, 0, false};
}

double Clamped(double v) {
    if (std::isnan(v))
        return 0;
    constexpr double kMax = std::numeric_limits<double>::max();
    return v > kMax ? kMax : v < -kMax ? -kMax : v;
}

// Whether the larger part of a value evaluated by powers of w lies where neither its square nor
// the rounding of its smaller terms can spoil the quotient.
bool PlainlyEvaluated(const ComplexParts<double>& v) {
    const double larger = std::max(std::fabs(v.re), std::fabs(v.im));
    return std::isfinite(v.re) && std::isfinite(v.im) &&
           larger >= std::ldexp(1.0, -kPlainExponentLimit) &&
           larger <= std::ldexp(1.0, kPlainExponentLimit);
}

// A complex value mantissa 2^exponent.
struct ScaledValue {
    std::complex<double> mantissa;
    int exponent = 0;
};

// c(jw) scaled so that no power of w and no coefficient leaves the range: the coefficients
// brought near 1 by a power of two, and the lowest power present factored out for |w| <= 1,
// the highest for |w| > 1 (the rest by Horner's scheme in jw or in 1/(jw)).
ScaledValue OnTheAxisScaled(const PolyCoefs& c, int degree, double omega) {
    using Complex = std::complex<double>;
    auto coefficient = [&](int power) { return c[degree + 1 - power]; };
    int lowest = -1;
    int highest = -1;
    int largest = std::numeric_limits<int>::min();
    for (int power = 0; power <= degree; ++power) {
        if (coefficient(power) != 0.0) {
            if (lowest < 0)
                lowest = power;
            highest = power;
            largest = std::max(largest, std::ilogb(coefficient(power)));
        }
    }
    if (lowest < 0 || omega == 0)
        return {lowest == 0 ? Complex{std::scalbn(coefficient(0), -largest), 0} : Complex{},
                lowest == 0 ? largest : 0};
    const bool reversed = std::fabs(omega) > 1;
    const Complex x = reversed ? Complex{0, -1 / omega} : Complex{0, omega};
    Complex sum = 0;
    for (int k = 0; k <= highest - lowest; ++k) {
        const int power = reversed ? lowest + k : highest - k;
        const Complex term{std::scalbn(coefficient(power), -largest), 0};
        sum = Mul(sum, x) + term;
    }
    // Times (jw)^k = j^k |w|^k sign(w)^k, |w| = f 2^e with f in [0.5, 1).
    const int k = reversed ? highest : lowest;
    int e = 0;
    const double f = std::frexp(std::fabs(omega), &e);
    double magnitude = (omega < 0 && k % 2 == 1) ? -1 : 1;
    for (int i = 0; i < k; ++i)
        magnitude *= f;
    sum *= magnitude;
    switch (k % 4) {
        case 1:
            sum = {-sum.imag(), sum.real()};
            break;
        case 2:
            sum = -sum;
            break;
        case 3:
            sum = {sum.imag(), -sum.real()};
            break;
        default:
            break;
    }
    return {sum, k * e + largest};
}

// num / den with the divisor scaled first, then brought back to double: a value beyond it is
// held at its largest, one below it is as near 0 as double holds.
Evaluation DivideScaled(const ScaledValue& num, const ScaledValue& den) {
    const std::complex<double> d = den.mantissa;
    const double scale = std::max(std::fabs(d.real()), std::fabs(d.imag()));
    if (scale == 0)
        return {{}, {}, 0, true};
    const std::complex<double> unit = d / scale;
    const std::complex<double> q = num.mantissa * std::conj(unit) / std::norm(unit) / scale;
    const int exponent = num.exponent - den.exponent;
    return {{Clamped(std::scalbn(q.real(), exponent)), Clamped(std::scalbn(q.imag(), exponent))},
            q,
            exponent,
            false};
}

Evaluation Evaluate(const EquivalentTF& tf, double omega) {
    const ComplexParts<double> num = OnTheAxis(tf.Num, tf.NumDeg, omega);
    const ComplexParts<double> den = OnTheAxis(tf.Den, tf.DenDeg, omega);
    if (PlainlyEvaluated(num) && PlainlyEvaluated(den))
        return Divide(num, den);
    // Powers of a frequency far from 1 overflow or underflow, or a value is beyond the range of
    // its square: evaluated scaled, so that every value double holds comes out right.
    return DivideScaled(OnTheAxisScaled(tf.Num, tf.NumDeg, omega),
                        OnTheAxisScaled(tf.Den, tf.DenDeg, omega));
}

// A = sqrt(Re^2 + Im^2), from the larger part where the squares leave the double range.
double Amplitude(double re, double im) {
    const double a = std::sqrt(re * re + im * im);
    if ((a == 0 && (re != 0 || im != 0)) || !std::isfinite(a))
        return Clamped(std::hypot(re, im));
    return a;
}

// The angle of W in (-2 pi, 0], from its direction.
double PhaseOf(const Evaluation& e) {
    return PhaseAngle(e.direction.real(), e.direction.imag());
}

// 20 lg A in decibels, from the direction and the binary exponent; an amplitude of 0 counts as
// kLeastAmplitude.
double DecibelsOf(const Evaluation& e) {
    const double amplitude = Amplitude(e.direction.real(), e.direction.imag());
    if (amplitude == 0)
        return kLnToDecibel * std::log(kLeastAmplitude);
    return kLnToDecibel * (std::log(amplitude) + e.exponent * std::numbers::ln2);
}

// The 101 frequencies: the one before the first, and the step to the next (a factor on a
// logarithmic grid).
struct Grid {
    bool logarithmic = false;
    double before = 0;
    double step = 0;
    double Next(double omega) const { return logarithmic ? omega * step : omega + step; }
};

Grid GridOf(const AnalysisSettings& settings) {
    Grid grid;
    grid.logarithmic = UsesLogarithmicGrid(settings.FreqKind);
    if (grid.logarithmic) {
        const double start = settings.FreqStart == 0 ? kLogGridZeroStart : settings.FreqStart;
        grid.step = std::exp((std::log(settings.FreqFinish) - std::log(start)) / kGridIntervals);
        grid.before = start / grid.step;
    } else {
        grid.step = (settings.FreqFinish - settings.FreqStart) / kGridIntervals;
        grid.before = settings.FreqStart - grid.step;
    }
    return grid;
}

}  // namespace

WValue EvaluateW(const EquivalentTF& tf, double omega) {
    return Evaluate(tf, omega).w;
}

double PhaseAngle(double x, double y) {
    if (x == 0) {
        return y < 0 ? -kHalfPi : y > 0 ? -kThreeHalvesPi : 0;
    }
    if (y == 0)
        return x > 0 ? 0 : -kPi;
    const double t = std::atan(std::fabs(y / x));
    if (x > 0)
        return y < 0 ? -t : -kTwoPi + t;
    return y < 0 ? -kPi + t : -kPi - t;
}

bool UsesLogarithmicGrid(FrequencyKind kind) {
    return kind == FrequencyKind::AmplitudePhase || HasLogarithmicAxis(kind);
}

bool HasLogarithmicAxis(FrequencyKind kind) {
    return kind == FrequencyKind::LogAmplitudeFrequency || kind == FrequencyKind::LogPhaseFrequency;
}

double FrequencyOfLogAxis(double x) {
    return std::pow(10.0, x);
}

bool FrequencyRangeValid(const AnalysisSettings& settings) {
    const double start = settings.FreqStart;
    const double finish = settings.FreqFinish;
    if (!std::isfinite(start) || !std::isfinite(finish) || !(finish > start))
        return false;
    const bool logarithmic = UsesLogarithmicGrid(settings.FreqKind);
    // A logarithmic grid from 0 starts at 0.01, which must lie below the finish.
    if (logarithmic && !(start >= 0 && finish > (start == 0 ? kLogGridZeroStart : start)))
        return false;
    // Every frequency of the grid, as the computation steps through it, inside the range.
    const Grid grid = GridOf(settings);
    double omega = grid.before;
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        omega = grid.Next(omega);
        if (!std::isfinite(omega) || (logarithmic && !(omega > 0)))
            return false;
    }
    return std::isfinite(grid.step);
}

FrequencyGrid MakeFrequencyGrid(const AnalysisSettings& settings) {
    FrequencyGrid grid;
    grid.kind = settings.FreqKind;
    const Grid steps = GridOf(settings);
    const bool logAbscissa = HasLogarithmicAxis(grid.kind);
    double omega = steps.before;
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        omega = steps.Next(omega);
        grid.omega[i] = omega;
        // The distance to the next grid point, on either kind of grid.
        grid.spacing[i] = steps.logarithmic ? omega * (steps.step - 1) : steps.step;
        grid.x[i] = logAbscissa ? std::log10(omega) : omega;
    }
    return grid;
}

void ComputeFrequencyResponse(const EquivalentTF& tf, const FrequencyGrid& grid,
                              CurveTable& curve) {
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        const double omega = grid.omega[i];
        Evaluation e = Evaluate(tf, omega);
        if (e.onPole)
            e = Evaluate(tf, omega + kPoleShift * grid.spacing[i]);
        const double re = e.w.re;
        const double im = e.w.im;
        CurveRow& row = curve[i];
        switch (grid.kind) {
            case FrequencyKind::AmplitudePhase:
                row.X = re;
                row.Y = im;
                row.Freq = omega;
                break;
            case FrequencyKind::RealFrequency:
                row.X = grid.x[i];
                row.Y = re;
                break;
            case FrequencyKind::PhaseFrequency:
                row.X = grid.x[i];
                row.Y = kDegreesPerRadian * PhaseOf(e);
                break;
            case FrequencyKind::AmplitudeFrequency:
                row.X = grid.x[i];
                row.Y = Amplitude(re, im);
                break;
            case FrequencyKind::LogAmplitudeFrequency:
                row.X = grid.x[i];
                row.Y = DecibelsOf(e);
                break;
            case FrequencyKind::LogPhaseFrequency:
                row.X = grid.x[i];
                row.Y = kDegreesPerRadian * PhaseOf(e);
                break;
        }
    }
}

void ComputeFrequencyResponse(const EquivalentTF& tf, const AnalysisSettings& settings,
                              CurveTable& curve) {
    ComputeFrequencyResponse(tf, MakeFrequencyGrid(settings), curve);
}

double CurveDeviation(const CurveTable& curve, const DesiredCurve& desired) {
    double sum = 0;
    for (int i = 1; i <= kDesiredPoints; ++i) {
        if (desired.DesiredX[i] != kNotSet)
            sum += std::fabs(desired.DesiredY[i] - curve[i].Y);
    }
    return sum;
}

}  // namespace vorelin
