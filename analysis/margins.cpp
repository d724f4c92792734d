/*
 * Finds the margins of W = N / D by turning conditions on W(jw) into real polynomials in x = w^2
 * and taking their positive roots. ImaginaryAxis splits N and D into real and imaginary parts,
 * whose products form those polynomials; Frequencies turns roots into frequencies, and W is then
 * evaluated there in long double. ComputeMargins collects the crossovers first and picks the gain
 * and phase margins from them afterwards. The points w = 0 and w = infinity are no positive roots,
 * so they are handled separately where they count.
 */
#include "analysis/margins.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "analysis/real_polynomial.h"

namespace vorelin {

namespace {

using Complex = std::complex<long double>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// |D(jw)| this small against the size of its terms is a pole on the axis.
constexpr long double kPoleShare = 1e-9L;

// p(jw) = re(w) + j im(w) for p with descending coefficients c[1..degree + 1].
struct OnAxis {
    RealPolynomial re;
    RealPolynomial im;

    Complex At(long double w) const { return {re(w), im(w)}; }
    long double Size(long double w) const { return re.Size(w) + im.Size(w); }
};

// Index k of both vectors is the power of w, with zeros at the powers of the other parity. For p^2
// + 3p + 2 this gives re = 2 - w^2 and im = 3w.
OnAxis ImaginaryAxis(const PolyCoefs& c, int degree) {
    std::vector<long double> re(static_cast<std::size_t>(degree + 1), 0);
    std::vector<long double> im(re.size(), 0);
    for (int k = 0; k <= degree; ++k) {
        // (jw)^k = w^k times 1, j, -1, -j for k mod 4 = 0..3.
        const long double coefficient = c[degree + 1 - k];
        const long double sign = (k / 2) % 2 == 0 ? 1 : -1;
        (k % 2 == 0 ? re : im)[static_cast<std::size_t>(k)] = sign * coefficient;
    }
    return {RealPolynomial::Exact(std::move(re)), RealPolynomial::Exact(std::move(im))};
}

// |p(jw)|^2 as a polynomial in x = w^2.
RealPolynomial SquaredMagnitude(const OnAxis& p) {
    // re has only even powers and im only odd ones, so both squares are even in w and can be
    // written in x.
    return InSquare(p.re * p.re + p.im * p.im, false);
}

// The degree once zero leading coefficients are left out; -1 for the zero polynomial.
int TrueDegree(const PolyCoefs& c, int degree) {
    // Coefficients 0, 0, 5, 1 with degree 3 stop at i = 3 and give degree 1.
    for (int i = 1; i <= degree + 1; ++i) {
        if (c[i] != 0)
            return degree + 1 - i;
    }
    return -1;
}

long double Degrees(long double radians) {
    return radians * (180 / std::numbers::pi_v<long double>);
}

struct Loop {
    OnAxis num;
    OnAxis den;

    // The test is relative, so scaling D changes nothing; <= also catches D = p at w = 0, where
    // both sides are 0.
    bool IsPole(long double w) const { return std::abs(den.At(w)) <= kPoleShare * den.Size(w); }
    Complex W(long double w) const { return num.At(w) / den.At(w); }
};

// The frequencies of the positive roots in x = w^2, ascending, poles on the axis left out.
std::vector<long double> Frequencies(const RealPolynomial& inSquare, const Loop& loop) {
    std::vector<long double> out;
    for (const double x : PositiveRoots(inSquare)) {
        const long double w = std::sqrt(static_cast<long double>(x));
        // Where D vanishes, Im(N conj D) vanishes too, so a pole can appear as a root without
        // being a crossing, and W would divide by zero there.
        if (!loop.IsPole(w))
            out.push_back(w);
    }
    return out;
}

long double PhaseMargin(Complex w) {
    // fmod keeps the sign, so the shift brings the angle into (0, 360]: an argument of -135
    // becomes 225 and a margin of 45, while an argument of 0 becomes 360 and a margin of 180.
    long double m = std::fmod(Degrees(std::arg(w)), 360.0L);
    if (m <= 0)
        m += 360;
    return m - 180;
}

// The interior local minima of f(x) = p(x) / r(x) over x > 0, as roots of p' r - p r' where the
// sign of that numerator turns from - to +.
std::vector<long double> LocalMinima(const RealPolynomial& p, const RealPolynomial& r) {
    // The denominator r^2 of the derivative is left out, since it does not affect the sign.
    const RealPolynomial slope = Derivative(p) * r - p * Derivative(r);
    const std::vector<double> roots = PositiveRoots(slope);
    std::vector<long double> minima;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const long double x = roots[i];
        // The sign cannot change between neighbouring roots, so one sample on each side decides.
        // Roots 1 and 4 are sampled at 0.5, 2.5 and 8; a root where the slope only touches zero is
        // dropped.
        const long double left = i == 0 ? x / 2 : (x + roots[i - 1]) / 2;
        const long double right = i + 1 == roots.size() ? 2 * x : (x + roots[i + 1]) / 2;
        if (slope(left) < 0 && slope(right) > 0)
            minima.push_back(x);
    }
    return minima;
}

// The largest |W(jw)| over w >= 0 (see PeakGainFigure).
PeakGainFigure PeakGain(const EquivalentTF& tf, const Loop& loop, const RealPolynomial& numSquared,
                        const RealPolynomial& denSquared, int numDegree, int denDegree) {
    if (numDegree < 0)
        return {0, 0};
    // The last coefficient is D(0). This pole has to be caught before W(0) is evaluated below, and
    // the positive roots would not show it.
    if (tf.Den[tf.DenDeg + 1] == 0)
        return {kInfinity, 0};
    for (const double x : PositiveRoots(denSquared)) {
        const long double w = std::sqrt(static_cast<long double>(x));
        if (loop.IsPole(w))
            return {kInfinity, static_cast<double>(w)};
    }
    if (numDegree > denDegree)
        return {kInfinity, kInfinity};
    PeakGainFigure best{static_cast<double>(std::abs(loop.W(0))), 0};
    // Minima are roots of this as well, but comparing the gains discards them.
    const RealPolynomial slope =
        Derivative(numSquared) * denSquared - numSquared * Derivative(denSquared);
    for (const double x : PositiveRoots(slope)) {
        const long double w = std::sqrt(static_cast<long double>(x));
        const auto gain = static_cast<double>(std::abs(loop.W(w)));
        if (gain > best.gain)
            best = {gain, static_cast<double>(w)};
    }
    // With equal degrees |W| tends to the ratio of the leading coefficients: (2p + 1) / (p + 1)
    // starts at 1 and approaches 2. The small tolerance keeps a constant W at frequency 0 instead
    // of letting rounding move its peak to infinity.
    if (numDegree == denDegree) {
        const double limit =
            std::fabs(tf.Num[tf.NumDeg + 1 - numDegree] / tf.Den[tf.DenDeg + 1 - denDegree]);
        if (limit > best.gain * (1 + 1e-12))
            best = {limit, kInfinity};
    }
    return best;
}

}  // namespace

std::optional<FrequencyMargins> ComputeMargins(const EquivalentTF& tf, const MarginParts& parts) {
    const int denDegree = TrueDegree(tf.Den, tf.DenDeg);
    if (denDegree < 0)
        return std::nullopt;
    const int numDegree = TrueDegree(tf.Num, tf.NumDeg);
    const Loop loop{ImaginaryAxis(tf.Num, tf.NumDeg), ImaginaryAxis(tf.Den, tf.DenDeg)};
    FrequencyMargins margins;
    const long double num0 = tf.Num[tf.NumDeg + 1];
    const long double den0 = tf.Den[tf.DenDeg + 1];

    // Phase crossovers: Im(N conj D) = 0 with Re W < 0; Im(N conj D) is odd in w.
    if (parts.gainMargin) {
        // A negative ratio also means num0 is not zero, so the inverse is defined. W(0) = -2 gives
        // a margin of 0.5, and adding it first keeps the list ascending.
        if (den0 != 0 && num0 / den0 < 0)
            margins.phaseCrossovers.push_back({0, static_cast<double>(std::fabs(den0 / num0))});
        // For 1 / (p + 1)^3 this is w^3 - 3w, so x = 3; there W = -1/8 and the gain margin is 8.
        // Crossings of the positive real axis are roots too and are dropped below.
        const RealPolynomial imaginary = loop.num.im * loop.den.re - loop.num.re * loop.den.im;
        for (const long double w : Frequencies(InSquare(imaginary, true), loop)) {
            const Complex value = loop.W(w);
            if (value.real() < 0 && std::abs(value) > 0)
                margins.phaseCrossovers.push_back(
                    {static_cast<double>(w), static_cast<double>(1 / std::abs(value))});
        }
    }

    // Gain crossovers: |N|^2 - |D|^2 = 0.
    const RealPolynomial numSquared = SquaredMagnitude(loop.num);
    // Worked out whatever parts asks for, because the gain crossovers, the peak gain and the
    // bandwidth share both squares and the stability margin needs this one.
    const RealPolynomial denSquared = SquaredMagnitude(loop.den);
    if (parts.phaseMargin) {
        for (const long double w : Frequencies(numSquared - denSquared, loop)) {
            margins.gainCrossovers.push_back(
                {static_cast<double>(w), static_cast<double>(PhaseMargin(loop.W(w)))});
        }
    }

    for (const PhaseCrossover& c : margins.phaseCrossovers) {
        // The logarithm treats factors 2 and 0.5 as equally near 1. Of 8 and 0.5 the second is
        // chosen, and a tie keeps the crossover listed first.
        const double distance = std::fabs(std::log(c.gainMargin));
        if (!margins.gainMargin || distance < std::fabs(std::log(margins.gainMargin->factor))) {
            margins.gainMargin =
                GainMarginFigure{c.gainMargin, 20 * std::log10(c.gainMargin), c.frequency};
        }
    }
    for (const GainCrossover& c : margins.gainCrossovers) {
        if (!margins.phaseMargin ||
            std::fabs(c.phaseMargin) < std::fabs(margins.phaseMargin->degrees))
            margins.phaseMargin = PhaseMarginFigure{c.phaseMargin, c.frequency};
    }

    // |1 + W|^2 = |N + D|^2 / |D|^2.
    if (parts.stabilityMargin) {
        const OnAxis sum{loop.num.re + loop.den.re, loop.num.im + loop.den.im};
        for (const long double x : LocalMinima(SquaredMagnitude(sum), denSquared)) {
            const long double w = std::sqrt(x);
            if (loop.IsPole(w))
                continue;
            const auto distance = static_cast<double>(std::abs(Complex(1) + loop.W(w)));
            if (!margins.stabilityMargin || distance < margins.stabilityMargin->distance)
                margins.stabilityMargin = StabilityMarginFigure{distance, static_cast<double>(w)};
        }
    }

    if (parts.peakGain)
        margins.peakGain = PeakGain(tf, loop, numSquared, denSquared, numDegree, denDegree);

    // The bandwidth: |N|^2 - (W(0)^2 / 2) |D|^2 = 0.
    if (parts.bandwidth && den0 != 0 && num0 != 0) {
        // |W| = |W(0)| / sqrt 2 is compared in squares: for 1 / (p + 1) the level is 0.5, and 1 -
        // 0.5 (1 + x) = 0 gives w = 1. |W| starts above the level, so the first crossing is a
        // fall.
        const long double level = (num0 / den0) * (num0 / den0) / 2;
        const std::vector<long double> falls =
            Frequencies(numSquared - Scaled(denSquared, level), loop);
        if (!falls.empty())
            margins.bandwidth = static_cast<double>(falls.front());
    }
    return margins;
}

}  // namespace vorelin
