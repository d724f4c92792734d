#include "analysis/frequency_response.h"

#include <cmath>
#include <limits>

namespace vorelin {

namespace {

constexpr double kDegreesPerRadian = 57.295779;
constexpr double kLnToDecibel = 8.6858;
constexpr double kPi = 3.141593;
constexpr double kTwoPi = 6.283185;
constexpr double kHalfPi = 1.570795;
constexpr double kThreeHalvesPi = 4.712388;
// A denominator beyond this at a frequency gives W = 0 there instead of an overflow.
constexpr double kDenominatorGuard = 1e19;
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
// (jw)^j is w^j times 1, j, -1, -j for j mod 4 = 0, 1, 2, 3.
template <class Real>
ComplexParts<Real> OnTheAxis(const PolyCoefs& c, int degree, Real omega) {
    ComplexParts<Real> sum;
    Real power = 1;
    const int count = degree + 1;
    for (int k = 1; k <= count; ++k) {
        const int j = k - 1;
        const Real sign = (j / 2) % 2 == 0 ? 1 : -1;
        const Real term = static_cast<Real>(c[count - k + 1]) * power * sign;
        if (j % 2 == 0)
            sum.re += term;
        else
            sum.im += term;
        power *= omega;
    }
    return sum;
}

struct Evaluation {
    WValue w;
    bool onPole = false;  // the denominator is 0 at jw
};

template <class Real>
Evaluation Divide(const ComplexParts<Real>& num, const ComplexParts<Real>& den) {
    if (den.re > kDenominatorGuard || den.im > kDenominatorGuard)
        return {};
    const Real m = den.im * den.im + den.re * den.re;
    if (m == 0)
        return {{}, true};
    return {{static_cast<double>((num.im * den.im + num.re * den.re) / m),
             static_cast<double>((num.im * den.re - num.re * den.im) / m)},
            false};
}

double Clamped(double v) {
    if (std::isnan(v))
        return 0;
    constexpr double kMax = std::numeric_limits<double>::max();
    return v > kMax ? kMax : v < -kMax ? -kMax : v;
}

Evaluation Evaluate(const EquivalentTF& tf, double omega) {
    Evaluation e = Divide(OnTheAxis(tf.Num, tf.NumDeg, omega), OnTheAxis(tf.Den, tf.DenDeg, omega));
    if (std::isfinite(e.w.re) && std::isfinite(e.w.im))
        return e;
    // Powers of a high frequency overflowed: the wider type carries them, and a value beyond
    // the double range is held at its largest.
    e = Divide(OnTheAxis(tf.Num, tf.NumDeg, static_cast<long double>(omega)),
               OnTheAxis(tf.Den, tf.DenDeg, static_cast<long double>(omega)));
    e.w = {Clamped(e.w.re), Clamped(e.w.im)};
    return e;
}

// A = sqrt(Re^2 + Im^2), from the larger part where the squares leave the double range.
double Amplitude(double re, double im) {
    const double a = std::sqrt(re * re + im * im);
    if ((a == 0 && (re != 0 || im != 0)) || !std::isfinite(a))
        return Clamped(std::hypot(re, im));
    return a;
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

bool UsesLogarithmicGrid(int kind) {
    return kind == static_cast<int>(FrequencyKind::AmplitudePhase) || HasLogarithmicAxis(kind);
}

bool HasLogarithmicAxis(int kind) {
    return kind == static_cast<int>(FrequencyKind::LogAmplitudeFrequency) ||
           kind == static_cast<int>(FrequencyKind::LogPhaseFrequency);
}

double FrequencyOfLogAxis(double x) {
    return std::exp(x / kLnToLg);
}

bool FrequencyRangeValid(const AnalysisSettings& settings) {
    const double start = settings.FreqStart;
    const double finish = settings.FreqFinish;
    if (!std::isfinite(start) || !std::isfinite(finish) || !(finish > start))
        return false;
    if (UsesLogarithmicGrid(settings.FreqKind))
        return start >= 0 && finish > 0;
    return std::isfinite((finish - start) / kGridIntervals);
}

void ComputeFrequencyResponse(const EquivalentTF& tf, const AnalysisSettings& settings,
                              CurveTable& curve) {
    const int kind = settings.FreqKind;
    const bool logarithmic = UsesLogarithmicGrid(kind);
    double omega = 0;
    double step = 0;
    if (logarithmic) {
        const double start = settings.FreqStart == 0 ? kLogGridZeroStart : settings.FreqStart;
        step = std::exp((std::log(settings.FreqFinish) - std::log(start)) / kGridIntervals);
        omega = start / step;
    } else {
        step = (settings.FreqFinish - settings.FreqStart) / kGridIntervals;
        omega = settings.FreqStart - step;
    }

    for (int i = 1; i <= kFrequencyPoints; ++i) {
        omega = logarithmic ? omega * step : omega + step;
        Evaluation e = Evaluate(tf, omega);
        if (e.onPole) {
            // The distance to the next grid point, on either kind of grid.
            const double spacing = logarithmic ? omega * (step - 1) : step;
            e = Evaluate(tf, omega + kPoleShift * spacing);
        }
        const double re = e.w.re;
        const double im = e.w.im;
        CurveRow& row = curve[i];
        switch (static_cast<FrequencyKind>(kind)) {
            case FrequencyKind::AmplitudePhase:
                row.X = re;
                row.Y = im;
                row.Freq = omega;
                break;
            case FrequencyKind::RealFrequency:
                row.X = omega;
                row.Y = re;
                break;
            case FrequencyKind::PhaseFrequency:
                row.X = omega;
                row.Y = kDegreesPerRadian * PhaseAngle(re, im);
                break;
            case FrequencyKind::AmplitudeFrequency:
                row.X = omega;
                row.Y = Amplitude(re, im);
                break;
            case FrequencyKind::LogAmplitudeFrequency: {
                const double amplitude = Amplitude(re, im);
                row.X = kLnToLg * std::log(omega);
                row.Y = kLnToDecibel * std::log(amplitude == 0 ? kLeastAmplitude : amplitude);
                break;
            }
            case FrequencyKind::LogPhaseFrequency:
                row.X = kLnToLg * std::log(omega);
                row.Y = kDegreesPerRadian * PhaseAngle(re, im);
                break;
        }
    }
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
