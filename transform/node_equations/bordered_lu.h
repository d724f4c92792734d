#pragma once

// Both determinants of the node equations at one point from one complex LU factorisation in
// extended precision, with a bound of the rounding error beside every entry: the bounds tell
// later whether a determinant's value, and so an interpolated coefficient, is zero.

#include <limits>
#include <vector>

#include "transform/complex_arithmetic.h"

namespace vorelin::node_equations {

// Rounding error bound of an entry of the matrix as evaluated, in units of its size.
constexpr ExtendedReal kEvaluationError = 16 * std::numeric_limits<ExtendedReal>::epsilon();

// Value of both determinants at one point, as mantissas times one power of two, with the size of
// what rounding can leave in each.
struct PointValue {
    ExtendedComplex den;
    ExtendedComplex num;
    ExtendedReal denError = 0;  // bounds of the rounding error in den and num
    ExtendedReal numError = 0;
    int exponent = 0;
};

// n rows of n + 1 entries: the node equations' matrix M with the output's column last among
// the first n, and the input vector as column n. det M is the denominator's value; M with the
// output's column replaced by the input vector gives the numerator's.
class BorderedMatrix {
  public:
    void Resize(int rows);
    int Rows() const { return rows_; }
    ExtendedComplex& At(int r, int c) { return entries_[Index(r, c)]; }
    ExtendedReal& ErrorAt(int r, int c) { return errors_[Index(r, c)]; }
    // All entries and bounds zero, the exponent 0.
    void Clear();
    // The power of two the rows were scaled by, in total.
    int exponent = 0;

  private:
    friend PointValue EliminateBordered(BorderedMatrix& m);
    std::size_t Index(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(rows_ + 1) +
               static_cast<std::size_t>(c);
    }

    int rows_ = 0;
    std::vector<ExtendedComplex> entries_;
    std::vector<ExtendedReal> errors_;
    // Working storage of the elimination.
    std::vector<int> rowOrder_;
    std::vector<int> pivotColumns_;
    std::vector<ExtendedReal> pivotSizes_;
};

// Gaussian elimination with partial pivoting over all columns but the output's; the two
// determinants share these pivots and differ only in the last row's entry. Overwrites the
// matrix. Zero determinants (and bounds) where the shared minor vanishes.
PointValue EliminateBordered(BorderedMatrix& m);

}  // namespace vorelin::node_equations
