#include "analysis/root_refinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "tests/support/polynomial_builders.h"

namespace vorelin {
namespace {

using testing::WithRoots;

using Complex = std::complex<double>;
using Roots = std::vector<Complex>;

Roots Refined(const Roots& exact, Roots start) {
    RefineRoots(WithRoots(exact), start);
    return start;
}

TEST(RefineRoots, EachRootConvergesAtItsOwnPosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        Roots exact;
        Roots start;
        Roots expected;  // at the positions of start
    } cases[] = {
        {"rough reals", {-1, -2, -4}, {-3.7, -0.8, -2.3}, {-4, -1, -2}},
        {"two reals become a pair", {{-1, 2}, {-1, -2}}, {-1.2, -0.8}, {{-1, -2}, {-1, 2}}},
        {"equal reals become a pair",
         {{-0.1, 1}, {-0.1, -1}, -3},
         {-3.1, -0.5, -0.5},
         {-3, {-0.1, -1}, {-0.1, 1}}},
        {"a pair becomes two reals", {-1, -1.5, -5}, {-5.2, {-1.3, -0.4}, {-1.3, 0.4}}, {}},
        {"rough pair keeps +Im above",
         {{-0.5, 3}, {-0.5, -3}, -2},
         {{-0.4, -2.7}, {-0.6, 3.2}, -1.9},
         {{-0.5, -3}, {-0.5, 3}, -2}},
        {"unusable approximations", {-1, -2}, {nan, inf}, {}},
        {"magnitudes far apart",
         {-1e5, -1e-5, {-0.5, 0.8}, {-0.5, -0.8}},
         {-1.01e5, -0.99e-5, {-0.51, -0.79}, {-0.49, 0.81}},
         {-1e5, -1e-5, {-0.5, -0.8}, {-0.5, 0.8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Roots refined = Refined(c.exact, c.start);
        // Where the position is not known beforehand, the root nearest to what came out, but
        // every exact root must be reached.
        Roots expected = c.expected;
        if (expected.empty()) {
            for (const Complex& r : refined) {
                expected.push_back(*std::min_element(
                    c.exact.begin(), c.exact.end(),
                    [&r](Complex x, Complex y) { return std::abs(x - r) < std::abs(y - r); }));
            }
            for (const Complex& e : c.exact)
                EXPECT_NE(std::find(expected.begin(), expected.end(), e), expected.end()) << e;
        }
        for (std::size_t i = 0; i < refined.size(); ++i) {
            EXPECT_LT(std::abs(refined[i] - expected[i]), 1e-12 * std::abs(expected[i]))
                << i << ": " << refined[i];
            // Real roots have no imaginary part at all; pairs are exact conjugates.
            if (expected[i].imag() == 0) {
                EXPECT_EQ(refined[i].imag(), 0) << i;
            } else if (expected[i].imag() > 0) {
                const auto partner = static_cast<std::size_t>(
                    std::find(expected.begin(), expected.end(), std::conj(expected[i])) -
                    expected.begin());
                ASSERT_LT(partner, refined.size());
                EXPECT_EQ(refined[partner], std::conj(refined[i])) << i;
            }
        }
    }
}

TEST(RefineRoots, RepeatedRootComesOutReal) {
    // A double root splits under rounding into values a little off the axis; within rounding
    // of the axis they are real.
    for (const Roots& start : {Roots{-2.1, {-1.01, -0.02}, {-1.01, 0.02}}, Roots{-1.1, -0.9, -2}}) {
        const Roots refined = Refined({-1, -1, -2}, start);
        const std::size_t single = start[0].real() < -2 ? 0 : 2;
        for (std::size_t i = 0; i < refined.size(); ++i) {
            EXPECT_EQ(refined[i].imag(), 0) << refined[i];
            // A double root is known to about the square root of the rounding.
            EXPECT_NEAR(refined[i].real(), i == single ? -2 : -1, i == single ? 1e-12 : 1e-7);
        }
    }
}

TEST(RefineRoots, ExactApproximationsAreKept) {
    // Nothing can lower a zero residual, so exact roots come back bit for bit.
    for (const Roots& exact :
         {Roots{-1, -2, -4}, Roots{{-1, -2}, {-1, 2}}, Roots{0.5, {3, -4}, {3, 4}}}) {
        EXPECT_EQ(Refined(exact, exact), exact);
    }
}

TEST(RefineRoots, WorseRefinementKeepsTheApproximation) {
    // Approximations far off on a badly scaled polynomial: whatever the iteration reaches, a
    // value is replaced only by one with a lower residual, never by something not a number.
    const std::vector<double> wide{1e200, 1, 1, 1, 1e-200};
    Roots start{-1, -2, -3, -4};
    RefineRoots(wide, start);
    for (const Complex& r : start)
        EXPECT_TRUE(std::isfinite(r.real()) && std::isfinite(r.imag())) << r;
    // Coefficients spanning more than double can hold once scaled: nothing changes.
    Roots untouched{-1, -2, -3, -4};
    RefineRoots(std::vector<double>{1e300, 1, 1, 1, 1e-300}, untouched);
    EXPECT_EQ(untouched, (Roots{-1, -2, -3, -4}));
    // A wrong polynomial size leaves the values alone.
    Roots mismatch{-7, -8};
    RefineRoots(WithRoots({-1, -2, -3}), mismatch);
    EXPECT_EQ(mismatch, (Roots{-7, -8}));
}

}  // namespace
}  // namespace vorelin
