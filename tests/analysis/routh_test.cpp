#include "analysis/routh.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <vector>

#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

bool Stable(const std::vector<double>& descending) {
    return RouthStable(testing::ToPolyCoefs(descending), static_cast<int>(descending.size()) - 1);
}

struct DrawnRoots {
    std::vector<std::complex<double>> roots;
    bool allLeft = true;  // every real part negative
};

// `pairs` conjugate pairs, then `reals` real roots, with real parts in [-2, 2] and the pairs'
// imaginary parts in [0.1, 2].
DrawnRoots DrawRoots(std::mt19937& random, int pairs, int reals) {
    std::uniform_real_distribution<double> real(-2.0, 2.0);
    std::uniform_real_distribution<double> imag(0.1, 2.0);
    DrawnRoots drawn;
    for (int i = 0; i < pairs; ++i) {
        const std::complex<double> root(real(random), imag(random));
        drawn.roots.push_back(root);
        drawn.roots.push_back(std::conj(root));
        drawn.allLeft = drawn.allLeft && root.real() < 0;
    }
    for (int i = 0; i < reals; ++i) {
        drawn.roots.emplace_back(real(random), 0.0);
        drawn.allLeft = drawn.allLeft && drawn.roots.back().real() < 0;
    }
    return drawn;
}

TEST(RouthStable, SmallPolynomials) {
    const struct {
        std::vector<double> den;  // descending powers
        bool stable;
    } cases[] = {
        {{1, 2, 3}, true},        {{1, -2, 3}, false}, {{1, 2, 0}, false},  // a zero coefficient
        {{1, 2, 3, 4}, true},                                               // 2 * 3 > 4
        {{1, 1, 1, 1}, false},     // 1 * 1 = 1: the third first-column element is 0
        {{-1, -2, -3}, true},      // the sign of the whole polynomial does not matter
        {{-1, -2, -3, -4}, true},  // nor with an odd degree
        {{-1, 2, 3}, false},      {{0, 1, 2}, false},                // a zero leading coefficient
        {{2, 3}, true},           {{2, -3}, false},    {{5}, true},  // no roots at all
        {{1, 0, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.den));
        EXPECT_EQ(Stable(c.den), c.stable);
    }
}

// s^3 + a s^2 + b s + c is stable exactly when a, b, c > 0 and ab > c; the quartic
// s^4 + a s^3 + b s^2 + c s + d when all are positive and abc > c^2 + a^2 d.
TEST(RouthStable, AgreesWithTheHurwitzConditionsOfLowDegrees) {
    const std::vector<double> values = {-1.5, -0.5, 0.25, 0.5, 1, 2, 3.5};
    for (double a : values) {
        for (double b : values) {
            for (double c : values) {
                SCOPED_TRACE(::testing::Message() << a << ' ' << b << ' ' << c);
                EXPECT_EQ(Stable({1, a, b, c}), a > 0 && b > 0 && c > 0 && a * b > c);
                for (double d : {0.3, 2.0}) {
                    EXPECT_EQ(Stable({1, a, b, c, d}),
                              a > 0 && b > 0 && c > 0 && a * b * c > c * c + a * a * d)
                        << d;
                }
            }
        }
    }
}

// Polynomials built from their roots: stable exactly when every real part is negative.
TEST(RouthStable, AgreesWithTheRootsUpToDegreeTwenty) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 400; ++trial) {
        const int pairs = trial % 5;
        const int reals = 1 + trial % 11;
        const auto [roots, allLeft] = DrawRoots(random, pairs, reals);
        std::vector<double> descending = testing::WithRoots(roots);
        if (trial % 2 != 0) {
            for (double& c : descending)
                c = -c;
        }
        EXPECT_EQ(Stable(descending), allLeft) << "trial " << trial;
    }
}

// The verdict does not depend on the scale: the polynomials of the previous test with their
// coefficients multiplied by 2^k and their roots by 2^l, both far beyond ordinary values.
TEST(RouthStable, VerdictIndependentOfTheScale) {
    EXPECT_TRUE(Stable({1e-30, 1e-30, 1e-30}));  // roots -0.5 +- 0.866j
    EXPECT_TRUE(Stable({1, 1, 1e-26}));          // roots -1e-26 and -1
    EXPECT_FALSE(Stable({1, -1, 1e-26}));
    EXPECT_TRUE(Stable({1e300, 2e300, 3e300}));
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coefficientShift(-900, 900);
    std::uniform_int_distribution<int> rootShift(-20, 20);
    for (int trial = 0; trial < 400; ++trial) {
        const int pairs = trial % 4;
        const int reals = 1 + trial % 7;
        const auto [roots, allLeft] = DrawRoots(random, pairs, reals);
        const int degree = static_cast<int>(roots.size());
        const int k = coefficientShift(random);
        const int l = rootShift(random);
        std::vector<double> descending = testing::WithRoots(roots);
        for (int j = 0; j <= degree; ++j)
            descending[static_cast<std::size_t>(j)] =
                std::scalbn(descending[static_cast<std::size_t>(j)], k + l * j);
        EXPECT_EQ(Stable(descending), allLeft)
            << "trial " << trial << ", coefficients 2^" << k << ", roots 2^" << l;
    }
}

}  // namespace
}  // namespace vorelin
