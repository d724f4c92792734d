/*
 * Evaluates two determinants together with a single elimination and carries a rounding error bound
 * for each entry through the same arithmetic. The matrix has to be sized, cleared and filled
 * before each elimination, because the elimination overwrites entries and bounds. Rows change
 * places only in an index array, and the pivots gather in a running product whose power of two is
 * split off at each step. The last remaining row then supplies the one factor in which the two
 * results differ.
 */
#include "transform/node_equations/bordered_lu.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace vorelin::node_equations {

// Old values survive a resize, but the row stride is rows + 1, so after a change of size they sit
// at the wrong indices until Clear and a new fill.
void BorderedMatrix::Resize(int rows) {
    rows_ = rows;
    const auto size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(rows + 1);
    entries_.resize(size);
    errors_.resize(size);
    rowOrder_.resize(static_cast<std::size_t>(rows));
    pivotColumns_.reserve(static_cast<std::size_t>(rows + 1));
    pivotSizes_.reserve(static_cast<std::size_t>(rows + 1));
}

void BorderedMatrix::Clear() {
    std::fill(entries_.begin(), entries_.end(), ExtendedComplex{});
    std::fill(errors_.begin(), errors_.end(), ExtendedReal{0});
    exponent = 0;
}

// Needs at least one row, as the last row is read at the end; with exactly one the loop is skipped
// and its two entries give the results.
PointValue EliminateBordered(BorderedMatrix& m) {
    using Real = ExtendedReal;
    using Complex = ExtendedComplex;
    const int n = m.rows_;
    const int width = n + 1;  // the input vector rides along as the last column
    PointValue value;
    value.exponent = m.exponent;
    for (int r = 0; r < n; ++r)
        m.rowOrder_[static_cast<std::size_t>(r)] = r;

    // Beside every entry runs a bound of the rounding error it carries.
    constexpr Real eps = std::numeric_limits<Real>::epsilon();
    Complex product{1, 0};
    Real productError = 0;  // relative
    // The hot loops work on raw rows: they run for every point of every circle.
    Complex* const entries = m.entries_.data();
    Real* const errors = m.errors_.data();
    int* const order = m.rowOrder_.data();
    auto rowOf = [&](int r) { return static_cast<std::ptrdiff_t>(order[r]) * width; };
    for (int c = 0; c + 1 < n; ++c) {
        int pivot = c;
        Real best = -1;
        for (int r = c; r < n; ++r) {
            const Complex& v = entries[rowOf(r) + c];
            const Real size =
                (v.real() < 0 ? -v.real() : v.real()) + (v.imag() < 0 ? -v.imag() : v.imag());
            if (size > best) {
                best = size;
                pivot = r;
            }
        }
        if (best == 0)
            return PointValue{};  // the shared minor vanishes: both determinants are zero
        if (pivot != c) {
            // Only the indices move, and each exchange flips the determinant's sign.
            std::swap(order[c], order[pivot]);
            product = -product;
        }
        const Complex* pivotRow = entries + rowOf(c);
        const Real* pivotErrors = errors + rowOf(c);
        const Complex p = pivotRow[c];
        const Real pivotError = pivotErrors[c] / best;
        product = Mul(product, p);
        productError += pivotError + 2 * eps;
        // Keeps the larger component in [0.5, 1) so that long products neither overflow nor
        // underflow: (6, 1) gives e = 3 and becomes (0.75, 0.125).
        int e = 0;
        std::frexp(std::max(std::abs(product.real()), std::abs(product.imag())), &e);
        product = {std::ldexp(product.real(), -e), std::ldexp(product.imag(), -e)};
        value.exponent += e;

        m.pivotColumns_.clear();
        m.pivotSizes_.clear();
        for (int j = c + 1; j < width; ++j) {
            const Complex& v = pivotRow[j];
            // A zero with a nonzero bound stays listed, since its uncertainty must still reach the
            // rows below.
            if (v.real() != 0 || v.imag() != 0 || pivotErrors[j] != 0) {
                m.pivotColumns_.push_back(j);
                m.pivotSizes_.push_back(Magnitude1(v));
            }
        }
        const int* const columns = m.pivotColumns_.data();
        const Real* const sizes = m.pivotSizes_.data();
        const int used = static_cast<int>(m.pivotColumns_.size());
        const Complex inverse = ScaledInverse(p);
        for (int r = c + 1; r < n; ++r) {
            Complex* target = entries + rowOf(r);
            Real* targetErrors = errors + rowOf(r);
            if (target[c].real() == 0 && target[c].imag() == 0 && targetErrors[c] == 0)
                continue;
            const Complex f = Mul(target[c], inverse);
            const Real fSize = Magnitude1(f);
            // The target's own error over the pivot, plus the relative error of the pivot and of
            // the rounding, scaled by the factor.
            const Real fError = targetErrors[c] / best + fSize * (pivotError + 4 * eps);
            const Real fRe = f.real();
            const Real fIm = f.imag();
            for (int q = 0; q < used; ++q) {
                const int j = columns[q];
                const Complex v = pivotRow[j];
                // Both parts are computed before the store. Column c itself is not zeroed, because
                // later steps read only columns to its right.
                const Real re = target[j].real() - (fRe * v.real() - fIm * v.imag());
                const Real im = target[j].imag() - (fRe * v.imag() + fIm * v.real());
                target[j] = {re, im};
                targetErrors[j] +=
                    fSize * pivotErrors[j] + fError * sizes[q] +
                    4 * eps * (fSize * sizes[q] + (re < 0 ? -re : re) + (im < 0 ? -im : im));
            }
        }
    }
    const Real scale = Magnitude1(product);
    const Complex* lastRow = entries + rowOf(n - 1);
    const Real* lastErrors = errors + rowOf(n - 1);
    const Complex last = lastRow[n - 1];
    const Complex input = lastRow[n];
    value.den = Mul(product, last);
    value.num = Mul(product, input);
    // The product's error is relative and the entry's absolute, so the former is multiplied by the
    // entry's size before they add.
    value.denError = scale * (lastErrors[n - 1] + Magnitude1(last) * productError);
    value.numError = scale * (lastErrors[n] + Magnitude1(input) * productError);
    return value;
}

}  // namespace vorelin::node_equations
