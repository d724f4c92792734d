/*
 * Turns determinant values sampled on circles into real polynomial coefficients and decides which
 * of them stand out from rounding. Each circle's points are first brought to a common power of
 * two, then transformed, and one noise bound per determinant is kept for the whole circle. The
 * selection afterwards compares circles coefficient by coefficient and leaves those within the
 * noise at exactly zero, which is what the degree search relies on.
 */
#include "transform/node_equations/circle_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>

namespace vorelin::node_equations {

namespace {

using Real = ExtendedReal;
using Complex = ExtendedComplex;

// Rounding error bounds of the interpolating sums (in units of the largest value), and the
// margin by which a coefficient must exceed its bound to count as nonzero.
constexpr double kSumRounding = 16;
constexpr double kErrorMargin = 8;

}  // namespace

// Needs count / 2 + 1 values and a degree below count; a higher power k + count would fold onto
// coefficient k.
std::vector<Real> Interpolate(const std::vector<Complex>& values, int count) {
    std::vector<Complex> twiddle(static_cast<std::size_t>(count));
    for (int m = 0; m < count; ++m) {
        const Real angle = -2 * std::numbers::pi_v<Real> * m / count;
        twiddle[static_cast<std::size_t>(m)] = {std::cos(angle), std::sin(angle)};
    }
    std::vector<Real> coefs(static_cast<std::size_t>(count));
    const int half = count / 2;
    for (int k = 0; k < count; ++k) {
        Real sum = 0;
        for (int j = 0; j <= half; ++j) {
            // The product j * k is formed in 64 bits before the remainder, as it can exceed an
            // int.
            const Complex t =
                Mul(values[static_cast<std::size_t>(j)],
                    twiddle[static_cast<std::size_t>(static_cast<std::int64_t>(j) * k % count)]);
            // Conjugate points contribute twice the real part. With count 8, j = 0 and 4 count
            // once and j = 1 to 3 twice, making 8; an odd count has only j = 0 alone.
            const bool selfConjugate = j == 0 || 2 * j == count;
            sum += selfConjugate ? t.real() : 2 * t.real();
        }
        coefs[static_cast<std::size_t>(k)] = sum / count;
    }
    return coefs;
}

Complex PointOnCircle(Real radius, int j, int count) {
    const Real angle = 2 * std::numbers::pi_v<Real> * j / count;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// The circle's coefficients from its point values.
void InterpolateCircle(Circle& circle) {
    circle.empty = true;
    for (const PointValue& p : circle.points) {
        if (p.den.real() != 0 || p.den.imag() != 0 || p.num.real() != 0 || p.num.imag() != 0) {
            // The first nonzero point sets the exponent outright, since a maximum starting from 0
            // would be wrong for exponents such as -40 and -35.
            circle.exponent = circle.empty ? p.exponent : std::max(circle.exponent, p.exponent);
            circle.empty = false;
        }
    }
    if (circle.empty)
        return;
    const int count = circle.count;
    // All points on one scale. A coefficient is a mean of the values turned by unit factors, so
    // it carries at most the mean of their errors, beside the rounding of the sums themselves.
    std::vector<Complex> den;
    std::vector<Complex> num;
    Real denLargest = 0;
    Real numLargest = 0;
    Real denError = 0;
    Real numError = 0;
    for (std::size_t j = 0; j < circle.points.size(); ++j) {
        const PointValue& p = circle.points[j];
        const int shift = p.exponent - circle.exponent;
        den.push_back({std::ldexp(p.den.real(), shift), std::ldexp(p.den.imag(), shift)});
        num.push_back({std::ldexp(p.num.real(), shift), std::ldexp(p.num.imag(), shift)});
        denLargest = std::max(denLargest, Magnitude1(den.back()));
        numLargest = std::max(numLargest, Magnitude1(num.back()));
        // The errors need the same weights as the sum, so that dividing by count gives the mean
        // over the full circle.
        const Real weight = j == 0 || 2 * j == static_cast<std::size_t>(count) ? 1 : 2;
        denError += weight * std::ldexp(p.denError, shift);
        numError += weight * std::ldexp(p.numError, shift);
    }
    circle.den = Interpolate(den, count);
    circle.num = Interpolate(num, count);
    constexpr Real eps = std::numeric_limits<Real>::epsilon();
    circle.denNoise = kErrorMargin * (denError / count + kSumRounding * eps * denLargest);
    circle.numNoise = kErrorMargin * (numError / count + kSumRounding * eps * numLargest);
}

std::vector<Coefficient> BestCoefficients(const std::vector<Circle>& circles, bool denominator) {
    // Needs at least one circle; the first one fixes how many coefficients are returned.
    const std::size_t count = denominator ? circles.front().den.size() : circles.front().num.size();
    std::vector<Coefficient> best(count);
    for (std::size_t k = 0; k < count; ++k) {
        Real leastNoise = 0;
        const Circle* chosen = nullptr;
        for (const Circle& c : circles) {
            const Real noise = denominator ? c.denNoise : c.numNoise;
            // A zero noise would have a logarithm of minus infinity and win every comparison.
            if (c.empty || noise == 0)
                continue;
            // Logarithms compare circles of different exponents directly. With exponents 0, noise
            // 2^-60 at radius 1 beats 2^-52 at radius 4 for k = 0, but for k = 5 the second falls
            // to 2^-62 and wins.
            const Real log2Noise =
                std::log2(noise) + c.exponent - static_cast<Real>(k) * std::log2(c.radius);
            if (chosen == nullptr || log2Noise < leastNoise) {
                leastNoise = log2Noise;
                chosen = &c;
            }
        }
        if (chosen == nullptr)
            continue;
        const Real value = denominator ? chosen->den[k] : chosen->num[k];
        const Real noise = denominator ? chosen->denNoise : chosen->numNoise;
        const Real power = std::pow(static_cast<Real>(chosen->radius), static_cast<Real>(k));
        best[k].exponent = chosen->exponent;
        best[k].noise = noise / power;
        // Value and noise both still carry radius^k here, so they compare directly. A coefficient
        // that fails keeps its noise and exponent with a zero mantissa.
        if (std::abs(value) <= noise)
            continue;
        best[k].mantissa = value / power;
    }
    return best;
}

int DegreeOf(const std::vector<Coefficient>& c) {
    int degree = -1;
    for (std::size_t k = 0; k < c.size(); ++k) {
        // Zeros between nonzero coefficients do not stop the search: mantissas 3, 0, 2, 0 give
        // degree 2.
        if (c[k].mantissa != 0)
            degree = static_cast<int>(k);
    }
    return degree;
}

// A determinant's coefficients (ascending) on one scale: c[k] * 2^exponent, each with the bound
}  // namespace vorelin::node_equations
