#include "transform/node_equations/circle_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vorelin::node_equations {
namespace {

// p(s) = sum c[k] s^k with c ascending; also its values' rounding bound.
ExtendedComplex Horner(const std::vector<ExtendedReal>& c, ExtendedComplex s) {
    ExtendedComplex v = 0;
    for (auto k = c.size(); k-- > 0;)
        v = v * s + c[k];
    return v;
}

// Values of den = p and num = q as the elimination would give them: split into mantissa and a
// power of two that varies from point to point, with a bound of a few roundings.
auto Sampler(const std::vector<ExtendedReal>& p, const std::vector<ExtendedReal>& q) {
    return [p, q](ExtendedComplex s) {
        PointValue v;
        const ExtendedComplex den = Horner(p, s);
        const ExtendedComplex num = Horner(q, s);
        const int e = std::ilogb(std::max(Magnitude1(den), Magnitude1(num))) + 1;
        v.den = {std::ldexp(den.real(), -e), std::ldexp(den.imag(), -e)};
        v.num = {std::ldexp(num.real(), -e), std::ldexp(num.imag(), -e)};
        constexpr ExtendedReal eps = std::numeric_limits<ExtendedReal>::epsilon();
        v.denError = 64 * eps * Magnitude1(v.den);
        v.numError = 64 * eps * Magnitude1(v.num);
        v.exponent = e;
        return v;
    };
}

ExtendedReal ValueOf(const Coefficient& c) {
    return std::ldexp(c.mantissa, c.exponent);
}

TEST(CircleSampling, OneCircleGivesTheCoefficientsAndTheExactZeros) {
    // 2 s^5 - 3 s^2 + 0.5 and s^3 + 7 s, sampled on 6 points of a circle: the coefficients
    // that are zero come out zero, the others to nearly full precision.
    const std::vector<ExtendedReal> p = {0.5, 0, -3, 0, 0, 2};
    const std::vector<ExtendedReal> q = {0, 7, 0, 1, 0, 0};
    const std::vector<Circle> circles = {SampleCircle(Sampler(p, q), 1.3L, 6)};
    ASSERT_FALSE(circles[0].empty);
    const std::vector<Coefficient> den = BestCoefficients(circles, true);
    const std::vector<Coefficient> num = BestCoefficients(circles, false);
    ASSERT_EQ(den.size(), 6u);
    EXPECT_EQ(DegreeOf(den), 5);
    EXPECT_EQ(DegreeOf(num), 3);
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(static_cast<double>(ValueOf(den[k])), static_cast<double>(p[k]), 1e-15);
        EXPECT_NEAR(static_cast<double>(ValueOf(num[k])), static_cast<double>(q[k]), 1e-15);
        EXPECT_EQ(den[k].mantissa == 0, p[k] == 0);
        EXPECT_EQ(num[k].mantissa == 0, q[k] == 0);
    }
}

TEST(CircleSampling, EachCoefficientComesFromTheCircleThatSuitsIt) {
    // (s + 1e-6)^3 (s + 1e6): coefficients from 1e-12 to 1e6. On the unit circle alone the
    // constant term drowns in the rounding of the large values; with circles at the roots'
    // scales every coefficient is found to a small relative error.
    std::vector<ExtendedReal> p = {1};
    for (const ExtendedReal root : {1e-6L, 1e-6L, 1e-6L, 1e6L}) {
        std::vector<ExtendedReal> next(p.size() + 1, 0);
        for (std::size_t k = 0; k < p.size(); ++k) {
            next[k] += root * p[k];
            next[k + 1] += p[k];
        }
        p = next;
    }
    const std::vector<ExtendedReal> q = {1};
    const auto sampler = Sampler(p, q);
    const std::vector<Circle> unit = {SampleCircle(sampler, 1.0L, 5)};
    std::vector<Circle> spread;
    for (const ExtendedReal radius : {1e-6L, 1e-4L, 1e-2L, 1.0L, 1e2L, 1e4L, 1e6L})
        spread.push_back(SampleCircle(sampler, radius, 5));
    const std::vector<Coefficient> fromUnit = BestCoefficients(unit, true);
    const std::vector<Coefficient> fromSpread = BestCoefficients(spread, true);
    EXPECT_GT(std::abs(ValueOf(fromUnit[0]) - p[0]), 1e-3L * p[0])
        << "the unit circle alone cannot see the constant term";
    for (std::size_t k = 0; k < p.size(); ++k) {
        SCOPED_TRACE(k);
        const ExtendedReal got = ValueOf(fromSpread[k]);
        EXPECT_LE(std::abs(got - p[k]), 1e-12L * std::abs(p[k]));
        // The bound covers the actual error.
        EXPECT_LE(std::abs(got - p[k]), std::ldexp(fromSpread[k].noise, fromSpread[k].exponent));
    }
}

TEST(CircleSampling, ACircleWhereBothVanishIsEmpty) {
    const std::vector<Circle> circles = {
        SampleCircle([](ExtendedComplex) { return PointValue{}; }, 2.0L, 4)};
    EXPECT_TRUE(circles[0].empty);
    EXPECT_EQ(DegreeOf(BestCoefficients(circles, true)), -1);
}

}  // namespace
}  // namespace vorelin::node_equations
