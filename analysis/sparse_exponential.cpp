#include "analysis/sparse_exponential.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "analysis/padded_width.h"

namespace vorelin {

namespace {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor,
                             SparseExponential::kMaxOrder, SparseExponential::kMaxOrder>;

// The 1-norm up to which the series is summed as it stands; a longer step is halved until it
// is this short and the result squared back. Up to here the series' terms stay within e^5 of
// its sum, and going further would cost more terms than a squaring.
constexpr double kSeriesReach = 5.4;

// The number of terms after which the series' remainder, x^(m+1)/(m+1)! (1 + x/(m+2) + ...),
// is below an eighth of a unit in the last place of 1.
int TermsFor(double x) {
    const double tolerance = std::numeric_limits<double>::epsilon() / 8;
    double term = 1;
    int m = 0;
    while (true) {
        term *= x / (m + 1);
        if (term / (1 - std::min(x / (m + 2), 0.5)) <= tolerance)
            return m;
        ++m;
    }
}

// Rows with more nonzero entries than this are taken whole.
constexpr int kMostSparseEntries = 2;

// out = I + factor F in, in and out row-major at kWidth.
template <std::size_t kWidth>
void SparseProduct(std::span<const SparseExponential::Row> rows,
                   std::span<const SparseExponential::Entry> entries, const double* padded,
                   double factor, const double* in, double* out) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const SparseExponential::Row& plan = rows[r];
        double* row = out + r * kWidth;
        if (plan.whole) {
            WeightedSum<kWidth>(in, padded + r * kWidth, row);
            for (std::size_t c = 0; c < kWidth; ++c)
                row[c] *= factor;
        } else if (plan.entryCount == 0) {
            std::fill_n(row, kWidth, 0.0);
        } else {
            // The first entry writes the row and the others add to it: clearing the row and
            // adding every entry takes about twice as long.
            const SparseExponential::Entry* entry =
                &entries[static_cast<std::size_t>(plan.firstEntry)];
            const double* source = in + static_cast<std::size_t>(entry->column) * kWidth;
            const double weight = entry->value * factor;
            for (std::size_t c = 0; c < kWidth; ++c)
                row[c] = weight * source[c];
            for (int e = 1; e < plan.entryCount; ++e) {
                ++entry;
                const double* more = in + static_cast<std::size_t>(entry->column) * kWidth;
                const double moreWeight = entry->value * factor;
                for (std::size_t c = 0; c < kWidth; ++c)
                    row[c] += moreWeight * more[c];
            }
        }
        row[r] += 1;
    }
}

// exp(X) for X = F scale, whose 1-norm is `norm`, by the Taylor series summed by Horner's
// rule, S <- I + (X / k) S from the last term down, into out row-major, order x order.
template <std::size_t kWidth>
void TaylorSum(std::span<const SparseExponential::Row> rows,
               std::span<const SparseExponential::Entry> entries, const double* padded,
               double scale, double norm, double* out) {
    const std::size_t n = rows.size();
    alignas(16) std::array<double, kWidth * kWidth> first{};
    alignas(16) std::array<double, kWidth * kWidth> second{};
    double* sum = first.data();
    double* next = second.data();
    for (std::size_t i = 0; i < n; ++i)
        sum[i * kWidth + i] = 1;
    for (int k = TermsFor(norm); k >= 1; --k) {
        SparseProduct<kWidth>(rows, entries, padded, scale / k, sum, next);
        std::swap(sum, next);
    }
    for (std::size_t r = 0; r < n; ++r)
        std::copy_n(sum + r * kWidth, n, out + r * n);
}

}  // namespace

SparseExponential::SparseExponential(std::span<const double> f, int order)
    : order_(std::clamp(order, 0, kMaxOrder)) {
    auto n = static_cast<std::size_t>(order_);
    if (f.size() < n * n) {
        order_ = 0;
        n = 0;
    }
    const std::size_t width = PaddedWidth(order_);
    padded_.assign(n * width, 0.0);
    std::array<double, kMaxOrder> columnSum{};
    for (std::size_t r = 0; r < n; ++r) {
        Row row{static_cast<int>(entries_.size()), 0, false};
        for (std::size_t c = 0; c < n; ++c) {
            const double value = f[r * n + c];
            padded_[r * width + c] = value;
            if (value != 0) {
                entries_.push_back({static_cast<int>(c), value});
                columnSum[c] += std::fabs(value);
                ++row.entryCount;
            }
        }
        row.whole = row.entryCount > kMostSparseEntries;
        rows_.push_back(row);
    }
    for (const double sum : columnSum)
        norm1_ = std::max(norm1_, sum);
}

void SparseExponential::At(double t, std::span<double> out) const {
    const int n = order_;
    const auto size = static_cast<std::size_t>(n);
    if (n == 0 || out.size() < size * size)
        return;
    const double norm = norm1_ * std::fabs(t);
    int squarings = 0;
    if (norm > kSeriesReach)
        std::frexp(norm / kSeriesReach, &squarings);
    const double scale = std::ldexp(t, -squarings);
    WithPaddedWidth(n, [&](auto width) {
        TaylorSum<decltype(width)::value>(rows_, entries_, padded_.data(), scale,
                                          std::ldexp(norm, -squarings), out.data());
    });
    Eigen::Map<Matrix> result(out.data(), n, n);
    for (int i = 0; i < squarings; ++i)
        result = result * result;
}

}  // namespace vorelin
