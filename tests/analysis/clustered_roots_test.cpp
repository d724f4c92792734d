// Roots of polynomials whose roots lie within a few tenths of each other, against the
// eigenvalues of the companion matrix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "analysis/roots.h"
#include "tests/analysis/companion_eigenvalues.h"
#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using Complex = std::complex<double>;
using Roots = std::vector<Complex>;

// A cluster of real roots and pairs near the axis in one window of the real axis, neighbours a
// few hundredths to a few tenths apart; two or three pairs far from the axis in a window of
// their own; the rest spread from 0.05 to 30 as the lags of a chain.
Roots ClusteredRoots(std::mt19937& random, int degree) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double centre = -2 - 4 * unit(random);
    const double width = 1.2 + 0.8 * unit(random);
    const double height = 1.5 + 3 * unit(random);
    auto within = [&](double middle, double span) { return middle + span * (unit(random) - 0.5); };
    Roots roots;
    auto addPair = [&roots](Complex pair) {
        roots.push_back(pair);
        roots.push_back(std::conj(pair));
    };
    const int clustered = 8 + static_cast<int>(5 * unit(random));
    while (static_cast<int>(roots.size()) < clustered) {
        if (clustered - static_cast<int>(roots.size()) < 2 || unit(random) < 0.55)
            roots.emplace_back(within(centre, width));
        else
            addPair({within(centre, width), 0.05 + 0.55 * unit(random)});
    }
    const int farPairs = 2 + static_cast<int>(2 * unit(random));
    for (int k = 0; k < farPairs && static_cast<int>(roots.size()) + 2 <= degree; ++k)
        addPair({within(centre, 0.6), within(height, 0.6)});
    while (static_cast<int>(roots.size()) < degree) {
        const double magnitude = 0.05 * std::pow(600.0, unit(random));
        if (degree - static_cast<int>(roots.size()) >= 2 && unit(random) < 0.4) {
            const double damping = 0.1 + 0.85 * unit(random);
            addPair(magnitude * Complex(-damping, std::sqrt(1 - damping * damping)));
        } else {
            roots.emplace_back(-magnitude);
        }
    }
    return roots;
}

// The roots of the clustered example: six reals and two pairs among them, with a far pair and
// further lags to make degree 20.
Roots ExampleRoots() {
    Roots roots{-3.215, -3.347, -3.355, -3.677, -4.677, -5.107};
    for (const Complex pair : {Complex(-4.751, 0.375), Complex(-4.862, 0.834), Complex(-4.2, 3.1),
                               Complex(-0.6, 0.9), Complex(-12, 9)}) {
        roots.push_back(pair);
        roots.push_back(std::conj(pair));
    }
    for (const double r : {-0.1, -0.45, -1.3, -18.0})
        roots.emplace_back(r);
    return roots;
}

// The distance of each found root from the exact root it stands for, pairing the closest
// first.
std::vector<double> Errors(const Roots& exact, const Roots& found) {
    std::vector<double> error(exact.size(), 0);
    std::vector<bool> exactTaken(exact.size()), foundTaken(found.size());
    for (std::size_t round = 0; round < exact.size(); ++round) {
        std::size_t bestExact = 0, bestFound = 0;
        double best = INFINITY;
        for (std::size_t i = 0; i < exact.size(); ++i) {
            for (std::size_t j = 0; j < found.size(); ++j) {
                if (!exactTaken[i] && !foundTaken[j] && std::abs(exact[i] - found[j]) < best) {
                    best = std::abs(exact[i] - found[j]);
                    bestExact = i;
                    bestFound = j;
                }
            }
        }
        exactTaken[bestExact] = foundTaken[bestFound] = true;
        error[bestExact] = best;
    }
    return error;
}

// The monic polynomial with the given roots, multiplied out in the widest floating type and
// rounded once, so that the coefficients themselves move the roots as little as they can.
std::vector<double> AccuratelyWithRoots(const Roots& roots) {
    using Wide = std::complex<long double>;
    std::vector<Wide> c{1.0L};
    for (const Complex& root : roots) {
        c.push_back(0.0L);
        for (std::size_t i = c.size() - 1; i >= 1; --i)
            c[i] -= Wide(root.real(), root.imag()) * c[i - 1];
    }
    std::vector<double> rounded;
    for (const Wide& v : c)
        rounded.push_back(static_cast<double>(v.real()));
    return rounded;
}

Roots AtIndexes(const RootSet& set, int degree) {
    Roots roots;
    for (int at = 1; at <= degree; ++at)
        roots.emplace_back(set.RootRe[at], set.RootIm[at]);
    return roots;
}

struct Figures {
    double worstError = 0;  // the largest distance of a root from the truth
    double worstRatio = 0;  // the largest such distance over the eigenvalue method's worst
};

void Measure(const Roots& exact, Figures& figures) {
    const int degree = static_cast<int>(exact.size());
    SCOPED_TRACE(::testing::Message() << "roots " << ::testing::PrintToString(exact));
    const std::vector<double> descending = AccuratelyWithRoots(exact);
    const PolyCoefs den = testing::ToPolyCoefs(descending);
    const Roots refined = AtIndexes(FindRoots(den, degree), degree);
    const Roots unrefined = AtIndexes(FindRootsUnrefined(den, degree), degree);
    const std::vector<double> reference = Errors(exact, testing::CompanionEigenvalues(descending));
    const double referenceWorst = *std::max_element(reference.begin(), reference.end());
    const std::vector<double> errors = Errors(exact, refined);
    // Each root no further from the truth than ten times the eigenvalues' worst; rounding of
    // the coefficients alone moves some roots of a cluster by that much.
    for (std::size_t i = 0; i < exact.size(); ++i)
        EXPECT_LE(errors[i], 10 * referenceWorst) << exact[i];
    const double worst = *std::max_element(errors.begin(), errors.end());
    figures.worstError = std::max(figures.worstError, worst);
    figures.worstRatio = std::max(figures.worstRatio, worst / referenceWorst);

    // Pairs are exact conjugates with +Im at the higher index.
    for (int at = 1; at <= degree; ++at) {
        const Complex z = refined[static_cast<std::size_t>(at - 1)];
        if (z.imag() < 0) {
            ASSERT_LT(at, degree);
            EXPECT_EQ(refined[static_cast<std::size_t>(at)], std::conj(z)) << at;
            ++at;
        } else {
            EXPECT_EQ(z.imag(), 0) << at;
        }
    }
    // Numbering: where an unrefined root clearly stands for one exact root (no other unrefined
    // root is as near it), the refined root at its index is that root.
    for (std::size_t i = 0; i < unrefined.size(); ++i) {
        const Complex b = unrefined[i];
        const auto nearest = std::min_element(
            exact.begin(), exact.end(),
            [&](Complex x, Complex y) { return std::abs(x - b) < std::abs(y - b); });
        double separation = INFINITY;
        for (const Complex& e : exact) {
            if (e != *nearest)
                separation = std::min(separation, std::abs(e - *nearest));
        }
        const auto claims = std::count_if(unrefined.begin(), unrefined.end(), [&](Complex z) {
            return std::abs(z - *nearest) < separation;
        });
        if (claims == 1 && std::abs(b - *nearest) < separation / 3) {
            EXPECT_LE(std::abs(refined[i] - *nearest), 10 * referenceWorst) << "index " << i + 1;
        }
    }
}

TEST(FindRoots, ClusteredRootsAsCloseAsTheCompanionEigenvalues) {
    Figures figures;
    Measure(ExampleRoots(), figures);
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> degrees(12, 20);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        Measure(ClusteredRoots(random, degrees(random)), figures);
    }
    ::testing::Test::RecordProperty("worst_error", std::to_string(figures.worstError));
    ::testing::Test::RecordProperty("worst_ratio", std::to_string(figures.worstRatio));
}

// The reference itself: exact on roots that are easy to find.
TEST(CompanionEigenvalues, FindsWellSeparatedRoots) {
    const Roots exact{-1, -2, {-0.5, 3}, {-0.5, -3}, 4};
    const std::vector<double> errors =
        Errors(exact, testing::CompanionEigenvalues(testing::WithRoots(exact)));
    for (std::size_t i = 0; i < exact.size(); ++i)
        EXPECT_LT(errors[i], 1e-12) << exact[i];
}

}  // namespace
}  // namespace vorelin
