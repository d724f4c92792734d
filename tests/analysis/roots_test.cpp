#include "analysis/roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace vorelin {
namespace {

PolyCoefs Den(const std::vector<double>& descending) {
    PolyCoefs c;
    for (std::size_t i = 0; i < descending.size(); ++i)
        c[static_cast<int>(i) + 1] = descending[i];
    return c;
}

RootSet Roots(const std::vector<double>& descending) {
    return FindRoots(Den(descending), static_cast<int>(descending.size()) - 1);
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
            EXPECT_NEAR(r.RootRe[at], c.re[i], 5e-6 * std::max(1.0, std::fabs(c.re[i]))) << at;
            EXPECT_NEAR(r.RootIm[at], c.im[i], 5e-6 * std::max(1.0, std::fabs(c.im[i]))) << at;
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

// The polynomial with the given roots, descending powers.
std::vector<double> WithRoots(const std::vector<std::complex<double>>& roots) {
    std::vector<std::complex<double>> c{1.0};
    for (const auto& root : roots) {
        c.push_back(0.0);
        for (std::size_t i = c.size() - 1; i >= 1; --i)
            c[i] -= root * c[i - 1];
    }
    std::vector<double> real;
    for (const auto& v : c)
        real.push_back(v.real());
    return real;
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

}  // namespace
}  // namespace vorelin
