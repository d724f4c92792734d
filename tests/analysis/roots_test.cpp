#include "analysis/roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::ToPolyCoefs;
using testing::WithRoots;

RootSet Roots(const std::vector<double>& descending) {
    return FindRoots(ToPolyCoefs(descending), static_cast<int>(descending.size()) - 1);
}

TEST(FindRoots, OrderAndValues) {
    const struct {
        std::vector<double> den;  // descending powers
        std::vector<double> re, im;
    } cases[] = {
        {{1, 6, 11, 6}, {-2, -3, -1}, {0, 0, 0}},
        {{1, 2, 5}, {-1, -1}, {-2, 2}},
        {{1, 1, 0}, {-1, 0}, {0, 0}},
        {{2, 3}, {-1.5}, {0}},
        {{0, 1, 2, 0}, {-2, 0, 0}, {0, 0, 0}},  // a zero leading coefficient adds a root 0
        {{1, 2, 0, 0}, {-2, 0, 0}, {0, 0, 0}},  // two zero constant terms
        {{1, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 3, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.den));
        const RootSet r = Roots(c.den);
        for (std::size_t i = 0; i < c.re.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            EXPECT_NEAR(r.RootRe[at], c.re[i], 1e-9 * std::max(1.0, std::fabs(c.re[i]))) << at;
            EXPECT_NEAR(r.RootIm[at], c.im[i], 1e-9 * std::max(1.0, std::fabs(c.im[i]))) << at;
        }
        for (int at = static_cast<int>(c.re.size()) + 1; at <= kPolyCoefs; ++at) {
            EXPECT_EQ(r.RootRe[at], 0);
            EXPECT_EQ(r.RootIm[at], 0);
        }
    }
}

TEST(FindRoots, NoRootsForConstantOrZeroPolynomials) {
    for (const RootSet& r : {Roots({5}), Roots({0}), Roots(std::vector<double>(21, 0.0))}) {
        for (int at = 1; at <= kPolyCoefs; ++at) {
            EXPECT_EQ(r.RootRe[at], 0);
            EXPECT_EQ(r.RootIm[at], 0);
        }
    }
}

TEST(FindRoots, DivergingIterationStillEnds) {
    // The iteration overflows to not-a-number and the tolerance loosens without bound; the
    // search must give up rather than run for ever.
    const RootSet r = Roots({1e300, 1, 1, 1, 1e-300});
    for (int at = 5; at <= kPolyCoefs; ++at)
        EXPECT_EQ(r.RootRe[at], 0);
}

TEST(FindRoots, DegreeTwenty) {
    // Ten well separated complex pairs in the left half plane (no repeated roots).
    std::vector<std::complex<double>> expected;
    for (int k = 0; k < 10; ++k) {
        const double angle = std::numbers::pi * (0.55 + 0.04 * k);
        const double radius = 0.5 + 0.15 * k;
        expected.push_back(std::polar(radius, angle));
        expected.push_back(std::polar(radius, -angle));
    }
    const RootSet r = Roots(WithRoots(expected));
    for (int at = 1; at <= 20; ++at) {
        const std::complex<double> found(r.RootRe[at], r.RootIm[at]);
        double nearest = 1e9;
        for (const auto& e : expected)
            nearest = std::min(nearest, std::abs(found - e));
        EXPECT_LT(nearest, 1e-3) << at << ": " << found;
    }
    // A pair has +Im at the higher index.
    for (int at = 1; at <= 20; at += 2) {
        if (r.RootIm[at] != 0) {
            EXPECT_EQ(r.RootIm[at], -r.RootIm[at + 1]) << at;
        }
    }
}

// A chain of first- and second-order lags: seeded random real roots and complex pairs, stable
// and unstable, magnitudes from 0.05 to 20, some roots close to an earlier one.
std::vector<std::complex<double>> ChainRoots(std::mt19937& random, int degree) {
    std::uniform_real_distribution<double> unit(0, 1);
    auto magnitude = [&] { return 0.05 * std::pow(400.0, unit(random)); };
    std::vector<std::complex<double>> roots;
    while (static_cast<int>(roots.size()) < degree) {
        const bool pair = degree - static_cast<int>(roots.size()) >= 2 && unit(random) < 0.5;
        const double sign = unit(random) < 0.1 ? 1 : -1;
        std::complex<double> root;
        if (!roots.empty() && unit(random) < 0.25) {
            // Close to an earlier root, 10^-4 to 10^-1 apart relative.
            std::uniform_int_distribution<std::size_t> earlier(0, roots.size() - 1);
            const std::complex<double> near = roots[earlier(random)];
            root = near * (1 + 1e-4 * std::pow(1000.0, unit(random)));
            if (!pair)
                root = root.real();
        } else if (pair) {
            const double damping = 0.05 + 0.9 * unit(random);
            root = magnitude() *
                   std::complex<double>(sign * damping, std::sqrt(1 - damping * damping));
        } else {
            root = sign * magnitude();
        }
        if (pair && root.imag() != 0) {
            roots.push_back(root);
            roots.push_back(std::conj(root));
        } else {
            roots.push_back(root.real());
        }
    }
    return roots;
}

// How far the rounding of the coefficients may move each root, relative to its magnitude (first
// order): multiplying the factors out errs by up to degree * epsilon in each coefficient of the
// product with all roots' magnitudes, so root k may move by that much times
// prod(|r_k| + |r_j|) / (|r_k| |P'(r_k)|).
double RoundingSpread(const std::vector<std::complex<double>>& roots) {
    double worst = 0;
    for (std::size_t k = 0; k < roots.size(); ++k) {
        double spread =
            static_cast<double>(roots.size()) * std::numeric_limits<double>::epsilon() * 2;
        for (std::size_t j = 0; j < roots.size(); ++j) {
            if (j != k)
                spread *= (std::abs(roots[k]) + std::abs(roots[j])) / std::abs(roots[k] - roots[j]);
        }
        worst = std::max(worst, spread);
    }
    return worst;
}

std::size_t Nearest(const std::vector<std::complex<double>>& set, std::complex<double> z) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < set.size(); ++i) {
        if (std::abs(set[i] - z) < std::abs(set[best] - z))
            best = i;
    }
    return best;
}

TEST(FindRoots, RefinedRootsOfChainsWithKnownRoots) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> degrees(2, 20);
    int inseparable = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int degree = degrees(random);
        const std::vector<std::complex<double>> exact = ChainRoots(random, degree);
        const double tolerance = degree <= 12 ? 1e-6 : 1e-4;
        SCOPED_TRACE(::testing::Message()
                     << "trial " << trial << ", roots " << ::testing::PrintToString(exact));
        const PolyCoefs den = testing::PolyCoefsWithRoots(exact);
        const RootSet refined = FindRoots(den, degree);
        const RootSet unrefined = FindRootsUnrefined(den, degree);
        std::vector<std::complex<double>> found, before;
        for (int at = 1; at <= degree; ++at) {
            found.emplace_back(refined.RootRe[at], refined.RootIm[at]);
            before.emplace_back(unrefined.RootRe[at], unrefined.RootIm[at]);
        }
        // Pairs are exact conjugates with +Im at the higher index.
        for (int at = 1; at <= degree; ++at) {
            if (refined.RootIm[at] < 0) {
                ASSERT_LT(at, degree);
                EXPECT_EQ(refined.RootRe[at + 1], refined.RootRe[at]) << at;
                EXPECT_EQ(refined.RootIm[at + 1], -refined.RootIm[at]) << at;
                ++at;
            }
        }
        if (RoundingSpread(exact) > tolerance) {
            ++inseparable;
            continue;
        }
        // Accuracy of the set: each exact root has its own refined root nearby.
        std::vector<std::complex<double>> unmatched = found;
        for (const auto& e : exact) {
            const std::size_t at = Nearest(unmatched, e);
            EXPECT_LE(std::abs(unmatched[at] - e), tolerance * std::abs(e)) << e;
            unmatched.erase(unmatched.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // Numbering: where an unrefined root clearly stands for one exact root, the refined root
        // at its index is that root.
        for (int i = 0; i < degree; ++i) {
            const auto& b = before[static_cast<std::size_t>(i)];
            if (!std::isfinite(b.real()) || !std::isfinite(b.imag()))
                continue;
            const std::complex<double> target = exact[Nearest(exact, b)];
            double separation = 1e300;
            for (const auto& e : exact) {
                if (e != target)
                    separation = std::min(separation, std::abs(e - target));
            }
            const auto claims = std::count_if(before.begin(), before.end(), [&](auto z) {
                return std::abs(z - target) < separation / 3;
            });
            if (claims == 1 && std::abs(b - target) < separation / 3) {
                EXPECT_LE(std::abs(found[static_cast<std::size_t>(i)] - target),
                          tolerance * std::abs(target))
                    << "index " << i + 1;
            }
        }
    }
    ::testing::Test::RecordProperty("inseparable", inseparable);
    EXPECT_LT(inseparable, 100);
}

TEST(FindRoots, RightAcrossTheWholeRangeOfDouble) {
    // Coefficients spanning more than about 1e154: the roots in ascending order of magnitude.
    const struct {
        std::vector<double> den;  // descending powers
        std::vector<double> roots;
    } cases[] = {
        {{1e-155, 1, 1}, {-1, -1e155}}, {{1e-200, 1, 1}, {-1, -1e200}},
        {{1e-300, 1, 1}, {-1, -1e300}}, {{1, 3e-150, 2e-300}, {-1e-150, -2e-150}},
        {{1, 1e300}, {-1e300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.den));
        const int degree = static_cast<int>(c.den.size()) - 1;
        const RootSet r = Roots(c.den);
        ASSERT_TRUE(RootsRepresentable(r, degree));
        std::vector<double> found;
        for (int at = 1; at <= degree; ++at) {
            EXPECT_EQ(r.RootIm[at], 0) << at;
            found.push_back(r.RootRe[at]);
        }
        std::sort(found.begin(), found.end(),
                  [](double x, double y) { return std::fabs(x) < std::fabs(y); });
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.roots[i], 1e-12 * std::fabs(c.roots[i])) << i;
    }
    // A root beyond double (-2e323) is not representable.
    EXPECT_FALSE(RootsRepresentable(Roots({4.9e-324, 1}), 1));
    // Seeded chains of degree 2..20 with all roots moved by 2^k, k up to +-1000: the same
    // relative accuracy as unmoved, the coefficients of s^j multiplied by 2^(k (degree - j))
    // exactly.
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> degrees(2, 20);
    std::uniform_int_distribution<int> shifts(-1000, 1000);
    for (int trial = 0; trial < 100; ++trial) {
        const int degree = degrees(random);
        std::vector<std::complex<double>> exact = ChainRoots(random, degree);
        if (RoundingSpread(exact) > 1e-8)
            continue;
        int shift = shifts(random) / degree;
        std::vector<double> den = WithRoots(exact);
        // Keep every coefficient inside double.
        double top = 0;
        for (int j = 0; j <= degree; ++j)
            top = std::max(
                top, std::log2(std::fabs(den[static_cast<std::size_t>(j)]) + 1e-300) + shift * j);
        if (top > 1000 || shift * degree < -1000)
            shift /= 2;
        for (int j = 0; j <= degree; ++j)
            den[static_cast<std::size_t>(j)] =
                std::scalbn(den[static_cast<std::size_t>(j)], shift * j);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << ", shift 2^" << shift);
        const RootSet r = Roots(den);
        std::vector<std::complex<double>> unmatched;
        for (int at = 1; at <= degree; ++at)
            unmatched.emplace_back(r.RootRe[at], r.RootIm[at]);
        for (const auto& e : exact) {
            const std::complex<double> moved = std::ldexp(1.0, shift) * e;
            const std::size_t at = Nearest(unmatched, moved);
            EXPECT_LE(std::abs(unmatched[at] - moved), 1e-6 * std::abs(moved)) << moved;
            unmatched.erase(unmatched.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

TEST(FindRoots, NotANumberCoefficientsGiveNoRoots) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const std::vector<double>& den :
         {std::vector<double>{nan, nan, nan}, std::vector<double>{1, inf, 2}}) {
        const RootSet r = Roots(den);
        for (int at = 1; at <= kPolyCoefs; ++at) {
            EXPECT_EQ(r.RootRe[at], 0);
            EXPECT_EQ(r.RootIm[at], 0);
        }
    }
}

}  // namespace
}  // namespace vorelin
