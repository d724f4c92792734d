#include "analysis/sparse_exponential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vorelin {
namespace {

// A square matrix row-major, with its exponential at t written in closed form.
struct Case {
    std::string name;
    int order;
    std::vector<double> f;
    double t;
    std::vector<long double> exact;
    // What an entry may be off by besides 1e-13 of itself, as a share of its row's largest:
    // where entries span many decades the series' last terms fall below a unit in the last
    // place; where they cancel, rounding is of the size of the row.
    double rowShare = 1e-13;
};

// A chain of shifts, F(r, r + 1) = w[r]: exp(F t)(r, r + k) = t^k / k! times the product of
// w[r..r+k-1]. The weights are spread powers of two, as balancing leaves them; a tiny t drives
// the rows' running scales out of range, a long one takes many squarings.
Case ShiftChain(int order, double t) {
    Case c{"shift chain " + std::to_string(order) + " at " + std::to_string(t),
           order,
           {},
           t,
           {},
           4 * std::numeric_limits<double>::epsilon()};
    const auto n = static_cast<std::size_t>(order);
    std::vector<double> w(n);
    for (std::size_t r = 0; r + 1 < n; ++r)
        w[r] = std::ldexp(1.0, static_cast<int>(r % 5) - 2);
    c.f.assign(n * n, 0.0);
    c.exact.assign(n * n, 0.0L);
    for (std::size_t r = 0; r + 1 < n; ++r)
        c.f[r * n + r + 1] = w[r];
    for (std::size_t r = 0; r < n; ++r) {
        long double entry = 1;
        for (std::size_t k = 0; r + k < n; ++k) {
            c.exact[r * n + r + k] = entry;
            if (r + k + 1 < n)
                entry *= static_cast<long double>(t) * w[r + k] / static_cast<long double>(k + 1);
        }
    }
    return c;
}

// The companion matrix of (p + a)(p + b), [0 1; -ab -(a + b)], whose exponential is
// (e^(-a t) (F + b I) - e^(-b t) (F + a I)) / (b - a).
Case TwoLags(long double a, long double b, double t) {
    Case c{"lags " + std::to_string(static_cast<double>(a)) + ", " +
               std::to_string(static_cast<double>(b)) + " at " + std::to_string(t),
           2,
           {0, 1, static_cast<double>(-a * b), static_cast<double>(-(a + b))},
           t,
           {}};
    const long double ea = std::exp(-a * t);
    const long double eb = std::exp(-b * t);
    const long double f[4] = {0, 1, -a * b, -(a + b)};
    for (int i = 0; i < 4; ++i) {
        const long double identity = i == 0 || i == 3 ? 1 : 0;
        c.exact.push_back((ea * (f[i] + b * identity) - eb * (f[i] + a * identity)) / (b - a));
    }
    return c;
}

// The sine's generator, [0 1; -1 0]: a rotation by t.
Case Rotation(double t) {
    const long double cs = std::cos(static_cast<long double>(t));
    const long double sn = std::sin(static_cast<long double>(t));
    return {"rotation by " + std::to_string(t), 2, {0, 1, -1, 0}, t, {cs, sn, -sn, cs}};
}

TEST(SparseExponential, MatchesClosedForms) {
    const std::vector<Case> cases = {
        ShiftChain(20, 1e-200), ShiftChain(20, 1e-3),   ShiftChain(20, 1),      ShiftChain(20, 50),
        ShiftChain(3, 0.7),     TwoLags(1, 1000, 1e-4), TwoLags(1, 1000, 0.01), TwoLags(1, 1000, 1),
        TwoLags(0.5, 2, 3),     Rotation(0.3),          Rotation(100),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SparseExponential exponential(c.f, c.order);
        std::vector<double> got(c.exact.size(), -1.0);
        exponential.At(c.t, got);
        const auto n = static_cast<std::size_t>(c.order);
        for (std::size_t r = 0; r < n; ++r) {
            long double rowLargest = 0;
            for (std::size_t j = 0; j < n; ++j)
                rowLargest = std::max(rowLargest, std::fabs(c.exact[r * n + j]));
            for (std::size_t j = 0; j < n; ++j) {
                const auto exact = static_cast<double>(c.exact[r * n + j]);
                const double tolerance =
                    1e-13 * std::fabs(exact) + c.rowShare * static_cast<double>(rowLargest);
                EXPECT_NEAR(got[r * n + j], exact, tolerance) << "entry " << r << ", " << j;
            }
        }
    }
}

// With a step this short each row's running scale leaves its range at once and is multiplied
// into the row: the first-order entries must still come out whole.
TEST(SparseExponential, KeepsTheFirstOrderOfAVeryShortStep) {
    const Case c = ShiftChain(20, 1e-200);
    const SparseExponential exponential(c.f, c.order);
    std::vector<double> got(c.exact.size());
    exponential.At(c.t, got);
    for (std::size_t r = 0; r + 1 < 20; ++r) {
        EXPECT_EQ(got[r * 20 + r], 1.0);
        EXPECT_DOUBLE_EQ(got[r * 20 + r + 1], 1e-200 * c.f[r * 20 + r + 1]) << r;
    }
}

TEST(SparseExponential, IsTheIdentityAtZeroNotANumberBeyondRangeAndLeavesAnEmptyMatrixAlone) {
    const SparseExponential chain(ShiftChain(4, 1).f, 4);
    std::vector<double> got(16, -1.0);
    chain.At(0, got);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(got[i], i % 5 == 0 ? 1.0 : 0.0) << i;

    chain.At(1e308, got);
    EXPECT_TRUE(std::isnan(got[0]));

    const SparseExponential empty({}, 0);
    std::vector<double> untouched = {7};
    empty.At(1, untouched);
    EXPECT_EQ(untouched[0], 7);
}

}  // namespace
}  // namespace vorelin
