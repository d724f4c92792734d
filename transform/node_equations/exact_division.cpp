#include "transform/node_equations/exact_division.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace vorelin::node_equations {

namespace {

using Real = ExtendedReal;
using Complex = ExtendedComplex;

// A block denominator divides a determinant when the remainder is within its rounding bound and
// that bound is this small beside the terms that made the remainder.
constexpr long double kExactRemainder = 1e-9L;

}  // namespace

ScaledPoly ToScaled(const std::vector<Coefficient>& coefs) {
    ScaledPoly p;
    const int degree = DegreeOf(coefs);
    bool any = false;
    for (int k = 0; k <= degree; ++k) {
        const int e = coefs[static_cast<std::size_t>(k)].exponent;
        p.exponent = any ? std::max(p.exponent, e) : e;
        any = true;
    }
    for (int k = 0; k <= degree; ++k) {
        const Coefficient& c = coefs[static_cast<std::size_t>(k)];
        p.c.push_back(std::ldexp(c.mantissa, c.exponent - p.exponent));
        p.noise.push_back(std::ldexp(c.noise, c.exponent - p.exponent));
    }
    return p;
}

// The quotient of p by the exact block polynomial d when d divides p up to rounding. Dividing

// from the top gives the high coefficients of the quotient accurately, dividing from the bottom
// the low ones; each coefficient is taken from the way that leaves less rounding in it. Both run
// in the variable s / 2^shift, which brings d's roots near unit size. d divides p when the
// quotient times d gives p back to within a tiny part of the terms summed.
std::optional<ScaledPoly> DivideExactly(const ScaledPoly& p, const BlockPoly& d) {
    int low = 0;
    while (low < d.degree && d.c[static_cast<std::size_t>(low)] == 0.0)
        ++low;
    const int m = d.degree - low;  // the factor s^low is split off first
    const int n = static_cast<int>(p.c.size()) - 1 - low;
    if (n < m)
        return std::nullopt;
    for (int k = 0; k < low; ++k) {
        if (p.c[static_cast<std::size_t>(k)] != 0)
            return std::nullopt;
    }
    const int shift = m == 0 ? 0
                             : static_cast<int>(std::lround(
                                   std::log2(std::abs(d.c[static_cast<std::size_t>(low)]) /
                                             std::abs(d.c[static_cast<std::size_t>(d.degree)])) /
                                   m));
    constexpr Real eps = std::numeric_limits<Real>::epsilon();
    std::vector<Real> divisor(static_cast<std::size_t>(m + 1));
    for (int j = 0; j <= m; ++j) {
        divisor[static_cast<std::size_t>(j)] =
            std::ldexp(static_cast<Real>(d.c[static_cast<std::size_t>(j + low)]), shift * j);
    }
    std::vector<Real> a(static_cast<std::size_t>(n + 1));
    std::vector<Real> aNoise(a.size());
    for (int k = 0; k <= n; ++k) {
        a[static_cast<std::size_t>(k)] =
            std::ldexp(p.c[static_cast<std::size_t>(k + low)], shift * k);
        aNoise[static_cast<std::size_t>(k)] =
            std::ldexp(p.noise[static_cast<std::size_t>(k + low)], shift * k);
    }
    const int qDegree = n - m;
    const auto qSize = static_cast<std::size_t>(qDegree + 1);
    auto divide = [&](bool fromTop, std::vector<Real>& q, std::vector<Real>& qNoise) {
        q.assign(qSize, 0);
        qNoise.assign(qSize, 0);
        const Real lead = fromTop ? divisor.back() : divisor.front();
        for (int step = 0; step <= qDegree; ++step) {
            const int i = fromTop ? qDegree - step : step;
            const int k = fromTop ? i + m : i;  // the coefficient of p that fixes q_i
            Real rest = a[static_cast<std::size_t>(k)];
            Real restNoise = aNoise[static_cast<std::size_t>(k)];
            for (int j = 0; j <= m; ++j) {
                const int other = k - j;  // q_other * d_j lands on k as well
                if (other == i || other < 0 || other > qDegree)
                    continue;
                const Real term =
                    q[static_cast<std::size_t>(other)] * divisor[static_cast<std::size_t>(j)];
                rest -= term;
                restNoise += qNoise[static_cast<std::size_t>(other)] *
                                 std::abs(divisor[static_cast<std::size_t>(j)]) +
                             2 * eps * (std::abs(term) + std::abs(rest));
            }
            const auto qi = static_cast<std::size_t>(i);
            q[qi] = rest / lead;
            qNoise[qi] = restNoise / std::abs(lead) + eps * std::abs(q[qi]);
        }
    };
    std::vector<Real> top;
    std::vector<Real> topNoise;
    std::vector<Real> bottom;
    std::vector<Real> bottomNoise;
    divide(true, top, topNoise);
    divide(false, bottom, bottomNoise);
    ScaledPoly q;
    q.exponent = p.exponent;
    q.c.resize(qSize);
    q.noise.resize(qSize);
    for (std::size_t i = 0; i < qSize; ++i) {
        const bool fromTop = topNoise[i] < bottomNoise[i];
        q.c[i] = fromTop ? top[i] : bottom[i];
        q.noise[i] = fromTop ? topNoise[i] : bottomNoise[i];
    }
    for (int k = 0; k <= n; ++k) {
        Real back = 0;
        Real terms = std::abs(a[static_cast<std::size_t>(k)]);
        for (int j = 0; j <= m; ++j) {
            const int i = k - j;
            if (i < 0 || i > qDegree)
                continue;
            const Real term =
                q.c[static_cast<std::size_t>(i)] * divisor[static_cast<std::size_t>(j)];
            back += term;
            terms += std::abs(term);
        }
        if (std::abs(a[static_cast<std::size_t>(k)] - back) > kExactRemainder * terms)
            return std::nullopt;
    }
    for (std::size_t i = 0; i < qSize; ++i) {
        q.c[i] = std::ldexp(q.c[i], -shift * static_cast<int>(i));
        q.noise[i] = std::ldexp(q.noise[i], -shift * static_cast<int>(i));
    }
    return q;
}

std::vector<BlockPoly> SharedBlockDenominators(const std::vector<BlockPoly>& denominators,
                                               const std::vector<Coefficient>& num,
                                               const std::vector<Coefficient>& den) {
    ScaledPoly n = ToScaled(num);
    ScaledPoly d = ToScaled(den);
    std::vector<BlockPoly> shared;
    for (const BlockPoly& factor : denominators) {
        if (factor.degree < 1)
            continue;
        while (true) {
            std::optional<ScaledPoly> dq = DivideExactly(d, factor);
            if (!dq)
                break;
            if (!n.c.empty()) {  // a zero numerator has every factor
                std::optional<ScaledPoly> nq = DivideExactly(n, factor);
                if (!nq)
                    break;
                n = std::move(*nq);
            }
            d = std::move(*dq);
            shared.push_back(factor);
        }
    }
    return shared;
}

void DivideOnCircle(Circle& circle, const std::vector<BlockPoly>& factors) {
    for (std::size_t j = 0; j < circle.points.size(); ++j) {
        PointValue& p = circle.points[j];
        const Complex s = PointOnCircle(circle.radius, static_cast<int>(j), circle.count);
        Complex product{1, 0};
        Real relativeError = 0;
        int exponent = 0;
        for (const BlockPoly& f : factors) {
            const Complex v = f.At(s);
            Real size = 0;  // of the terms, which bounds the evaluation's rounding
            Real power = 1;
            for (int k = 0; k <= f.degree; ++k) {
                size += std::abs(static_cast<Real>(f.c[static_cast<std::size_t>(k)])) * power;
                power *= circle.radius;
            }
            product = Mul(product, v);
            relativeError +=
                kEvaluationError * size / Magnitude1(v) + 4 * std::numeric_limits<Real>::epsilon();
            int e = 0;
            std::frexp(std::max(std::abs(product.real()), std::abs(product.imag())), &e);
            product = {std::ldexp(product.real(), -e), std::ldexp(product.imag(), -e)};
            exponent += e;
        }
        const Complex inverse = ScaledInverse(product);
        const Real inverseSize = Magnitude1(inverse);
        p.denError = (p.denError + Magnitude1(p.den) * relativeError) * inverseSize;
        p.numError = (p.numError + Magnitude1(p.num) * relativeError) * inverseSize;
        p.den = Mul(p.den, inverse);
        p.num = Mul(p.num, inverse);
        p.exponent -= exponent;
    }
    InterpolateCircle(circle);
}

// Coefficient k, taken from the circle on which rounding leaves the least in it: mantissa times

}  // namespace vorelin::node_equations
