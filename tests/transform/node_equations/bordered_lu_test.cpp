#include "transform/node_equations/bordered_lu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace vorelin::node_equations {
namespace {

using Matrix = std::vector<std::vector<ExtendedComplex>>;

// The determinant by cofactor expansion along the first row: no pivots, no shared code.
ExtendedComplex Determinant(const Matrix& a) {
    const std::size_t n = a.size();
    if (n == 1)
        return a[0][0];
    ExtendedComplex sum = 0;
    for (std::size_t c = 0; c < n; ++c) {
        Matrix minor;
        for (std::size_t r = 1; r < n; ++r) {
            std::vector<ExtendedComplex> row;
            for (std::size_t k = 0; k < n; ++k) {
                if (k != c)
                    row.push_back(a[r][k]);
            }
            minor.push_back(row);
        }
        const ExtendedComplex term = a[0][c] * Determinant(minor);
        sum += c % 2 == 0 ? term : -term;
    }
    return sum;
}

// Loads n rows of n + 1 entries, each entry's bound its evaluation error.
void Load(BorderedMatrix& m, const Matrix& a, int exponent) {
    const int n = static_cast<int>(a.size());
    m.Resize(n);
    m.Clear();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c <= n; ++c) {
            m.At(r, c) = a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            m.ErrorAt(r, c) = kEvaluationError * Magnitude1(m.At(r, c));
        }
    }
    m.exponent = exponent;
}

TEST(BorderedLu, GivesBothDeterminantsWithinTheirBounds) {
    std::mt19937 random(18);
    std::uniform_real_distribution<double> uniform(-1, 1);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 1 + trial % 6;
        Matrix a(static_cast<std::size_t>(n));
        for (auto& row : a) {
            for (int c = 0; c <= n; ++c) {
                // Sparse rows now and then, as the node equations have them, and a zero first
                // entry that needs a row exchange.
                const bool zero = uniform(random) < -0.6 || (c == 0 && &row == &a[0]);
                row.push_back(zero ? ExtendedComplex{}
                                   : ExtendedComplex(uniform(random), uniform(random)));
            }
        }
        Matrix m(a.size());
        Matrix replaced(a.size());
        for (std::size_t r = 0; r < a.size(); ++r) {
            m[r].assign(a[r].begin(), a[r].begin() + n);
            replaced[r] = m[r];
            replaced[r].back() = a[r].back();  // the output's column replaced by the input vector
        }
        const ExtendedComplex den = Determinant(m);
        const ExtendedComplex num = Determinant(replaced);
        BorderedMatrix matrix;
        Load(matrix, a, 3);
        const PointValue v = EliminateBordered(matrix);
        SCOPED_TRACE(trial);
        if (Magnitude1(den) == 0 && Magnitude1(num) == 0)
            continue;
        const ExtendedComplex gotDen(std::ldexp(v.den.real(), v.exponent - 3),
                                     std::ldexp(v.den.imag(), v.exponent - 3));
        const ExtendedComplex gotNum(std::ldexp(v.num.real(), v.exponent - 3),
                                     std::ldexp(v.num.imag(), v.exponent - 3));
        const ExtendedReal denBound = std::ldexp(v.denError, v.exponent - 3);
        const ExtendedReal numBound = std::ldexp(v.numError, v.exponent - 3);
        // The bounds hold and are tight enough to tell a zero determinant from a nonzero one.
        EXPECT_LE(Magnitude1(gotDen - den), denBound);
        EXPECT_LE(Magnitude1(gotNum - num), numBound);
        EXPECT_LE(denBound, 1e-13L);
        EXPECT_LE(numBound, 1e-13L);
    }
}

TEST(BorderedLu, AVanishingSharedMinorGivesZeroDeterminants) {
    // The first two columns are dependent: the minor both determinants share is singular.
    const Matrix a = {{{1, 1}, {2, 2}, {5, 0}, {1, 0}},
                      {{0.5, 0}, {1, 0}, {0, 3}, {0, 0}},
                      {{-1, 0}, {-2, 0}, {1, 1}, {0, 0}}};
    BorderedMatrix matrix;
    Load(matrix, a, 0);
    const PointValue v = EliminateBordered(matrix);
    EXPECT_EQ(Magnitude1(v.den), 0);
    EXPECT_EQ(Magnitude1(v.num), 0);
}

}  // namespace
}  // namespace vorelin::node_equations
