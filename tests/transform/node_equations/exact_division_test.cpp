#include "transform/node_equations/exact_division.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

namespace vorelin::node_equations {
namespace {

constexpr ExtendedReal kEps = std::numeric_limits<ExtendedReal>::epsilon();

BlockPoly Poly(std::initializer_list<double> ascending) {
    BlockPoly p;
    int k = 0;
    for (const double c : ascending)
        p.c[static_cast<std::size_t>(k++)] = c;
    p.degree = k - 1;
    return p;
}

// a * b, ascending, in extended precision.
std::vector<ExtendedReal> Times(const std::vector<ExtendedReal>& a, const BlockPoly& b) {
    std::vector<ExtendedReal> p(a.size() + static_cast<std::size_t>(b.degree), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int j = 0; j <= b.degree; ++j)
            p[i + static_cast<std::size_t>(j)] += a[i] * b.c[static_cast<std::size_t>(j)];
    }
    return p;
}

// Coefficients as the sampling would give them: each with a bound of a few roundings.
ScaledPoly Scaled(const std::vector<ExtendedReal>& c) {
    ScaledPoly p;
    p.c = c;
    for (const ExtendedReal v : c)
        p.noise.push_back(64 * kEps * std::abs(v));
    return p;
}

std::vector<Coefficient> AsCoefficients(const std::vector<ExtendedReal>& c) {
    std::vector<Coefficient> coefs;
    for (const ExtendedReal v : c)
        coefs.push_back({v, 0, 64 * kEps * std::abs(v)});
    return coefs;
}

TEST(ExactDivision, GivesTheQuotientOfAMultiple) {
    const std::vector<ExtendedReal> quotient = {0.7L, -2, 0.031L, 5, 1.25L};
    const struct {
        const char* what;
        BlockPoly divisor;
    } cases[] = {
        {"a lag far from unit size", Poly({1000, 1})},
        {"a slow second-order lag", Poly({0.02, 0.3, 1})},
        {"an integrating lag, s split off first", Poly({0, 2, 1})},
        {"a fifth-order lag", Poly({1, 2.2, 1.9, 0.8, 0.17, 0.015})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ScaledPoly> q =
            DivideExactly(Scaled(Times(quotient, c.divisor)), c.divisor);
        ASSERT_TRUE(q.has_value());
        ASSERT_EQ(q->c.size(), quotient.size());
        for (std::size_t k = 0; k < quotient.size(); ++k) {
            EXPECT_LE(std::abs(q->c[k] - quotient[k]), 1e-14L * std::abs(quotient[k])) << k;
            EXPECT_LE(std::abs(q->c[k] - quotient[k]), q->noise[k] + 1e-30L) << k;
        }
    }
}

TEST(ExactDivision, RefusesWhatIsNoMultiple) {
    const BlockPoly lag = Poly({0.02, 0.3, 1});
    std::vector<ExtendedReal> nearly = Times({0.7L, -2, 0.031L, 5}, lag);
    nearly[2] *= 1 + 1e-7L;  // far above rounding, far below the coefficients
    EXPECT_FALSE(DivideExactly(Scaled(nearly), lag).has_value());
    // A divisor of higher degree, and s that does not divide a nonzero constant term.
    EXPECT_FALSE(DivideExactly(Scaled({1, 2}), lag).has_value());
    EXPECT_FALSE(DivideExactly(Scaled({1, 2, 3}), Poly({0, 1})).has_value());
}

TEST(ExactDivision, SharedDenominatorsAreThoseDividingBoth) {
    // num = 3 (s + 2)^2 (s^2 + s + 4), den = (s + 2)^3 (s^2 + s + 4) (s + 5): s + 2 twice,
    // s^2 + s + 4 once; s + 5 divides den alone, s + 7 neither.
    const BlockPoly two = Poly({2, 1});
    const BlockPoly quadratic = Poly({4, 1, 1});
    const BlockPoly five = Poly({5, 1});
    const BlockPoly seven = Poly({7, 1});
    const std::vector<ExtendedReal> num = Times(Times(Times({3}, two), two), quadratic);
    const std::vector<ExtendedReal> den = Times(Times(Times(Times({1}, two), two), two), five);
    const std::vector<ExtendedReal> denWithQuadratic = Times(den, quadratic);
    const std::vector<BlockPoly> shared = SharedBlockDenominators(
        {seven, five, two, quadratic}, AsCoefficients(num), AsCoefficients(denWithQuadratic));
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared[0], two);
    EXPECT_EQ(shared[1], two);
    EXPECT_EQ(shared[2], quadratic);
    // A zero numerator has every factor the denominator has.
    const std::vector<BlockPoly> withZero =
        SharedBlockDenominators({five}, AsCoefficients({}), AsCoefficients(den));
    EXPECT_EQ(withZero.size(), 1u);
}

}  // namespace
}  // namespace vorelin::node_equations
