#pragma once

// exp(F t) for a square F with few nonzero entries, such as a companion matrix joined to an
// input generator (one or two a row but for one full row): the Taylor series with scaling and
// squaring, the number of terms and of squarings chosen from the 1-norm of F t. Each term is a
// product with F taken over F's nonzero entries, about 2n^2 operations rather than n^3, and the
// series needs no linear solve, which makes it several times cheaper than a rational
// approximant of a dense matrix.

#include <span>
#include <vector>

namespace vorelin {

class SparseExponential {
  public:
    static constexpr int kMaxOrder = 24;

    // F row-major, order x order, with order at most kMaxOrder.
    SparseExponential(std::span<const double> f, int order);

    // exp(F t) row-major into out, which holds order x order values; not a number throughout
    // where F t's norm is beyond the range of double.
    void At(double t, std::span<double> out) const;

    int Order() const { return order_; }

    // A row of F by its nonzero entries, or, where it has many, whole.
    struct Entry {
        int column;
        double value;
    };
    struct Row {
        int firstEntry;
        int entryCount;
        bool whole;          // then taken from the padded copy of F
        bool shift;          // its one entry is just right of the diagonal
        double shiftWeight;  // and is this
        double inverseShiftWeight;
    };

  private:
    int order_ = 0;
    std::vector<Row> rows_;
    std::vector<Entry> entries_;
    // F row-major with rows of the padded width, zeros past the order.
    std::vector<double> padded_;
    double norm1_ = 0;  // the largest column sum of |F|
};

}  // namespace vorelin
