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

// More terms than a 1-norm of kSeriesReach needs.
constexpr int kMostTerms = 64;

// The number of terms after which the series' remainder, x^(m+1)/(m+1)! (1 + x/(m+2) + ...),
// is below an eighth of a unit in the last place of 1, or of x where x is below 1: so that a
// short step keeps its first order, which many such steps add up.
int TermsFor(double x) {
    const double tolerance = std::numeric_limits<double>::epsilon() / 8 * std::min(x, 1.0);
    double term = 1;
    int m = 0;
    while (m < kMostTerms) {
        term *= x / (m + 1);
        if (term / (1 - std::min(x / (m + 2), 0.5)) <= tolerance)
            return m;
        ++m;
    }
    return m;
}

// out = sum over j < kWidth of weights[j] vectors[j], over vectors held apart, by Eigen's
// packets (the compiler does not vectorise this through the pointers).
template <std::size_t kWidth>
void WeightedSumOf(const double* const* vectors, const double* weights, double* out) {
    using Packed = Eigen::Matrix<double, static_cast<int>(kWidth), 1>;
    Packed sum = Packed::Zero();
    for (std::size_t j = 0; j < kWidth; ++j)
        sum.noalias() += weights[j] * Eigen::Map<const Packed>(vectors[j]);
    Eigen::Map<Packed> result(out);
    result = sum;
}

// Rows with more nonzero entries than this are taken whole.
constexpr int kMostSparseEntries = 2;

// The range a row's scale is kept in before the scale is multiplied into the row.
constexpr double kSmallestRowScale = 0x1p-300;
constexpr double kLargestRowScale = 0x1p300;

// exp(X) for X = F scale, whose 1-norm is `norm`, by the Taylor series summed by Horner's
// rule, S <- I + (X / k) S from the last term down, into out row-major, order x order.
//
// Most of a companion matrix's rows have one entry, just right of the diagonal: such a row of
// the next S is the row below it in this S, scaled, plus the identity's one. So each row of S
// is kept as a scale times a stored row, and such a row takes over the stored row below it,
// multiplies its scale and adds the one divided by the scale: no pass over the row. Only the
// other rows, the full one among them, are summed anew each term.
template <std::size_t kWidth>
void TaylorSum(std::span<const SparseExponential::Row> rows,
               std::span<const SparseExponential::Entry> entries, const double* padded,
               double scale, double norm, double* out) {
    constexpr std::size_t kMostRows = SparseExponential::kMaxOrder;
    const std::size_t n = rows.size();
    // Two stored rows a row of S, and a row of zeros for the padding past the order.
    // A spare row is written whole before it is read, so only the first rows and the zeros are
    // cleared.
    alignas(16) std::array<double, kWidth*(2 * kMostRows + 1)> pool;
    std::array<double*, kWidth> stored{};  // S's row r is sigma[r] stored[r]
    std::array<double, kWidth> sigma{};
    std::array<double, kWidth> inverseSigma{};  // 1 / sigma, kept by products, not divisions
    std::array<double*, 2 * kMostRows> spare{};
    std::size_t spareCount = 0;
    double* zeros = pool.data() + 2 * kMostRows * kWidth;
    std::fill_n(zeros, kWidth, 0.0);
    std::fill_n(pool.data(), n * kWidth, 0.0);
    for (std::size_t r = 0; r < kWidth; ++r)
        stored[r] = zeros;
    for (std::size_t r = 0; r < n; ++r) {
        stored[r] = pool.data() + r * kWidth;
        stored[r][r] = 1;
        sigma[r] = 1;
        inverseSigma[r] = 1;
        spare[spareCount++] = pool.data() + (n + r) * kWidth;
    }

    std::array<double*, kWidth> nextStored = stored;
    std::array<double, kWidth> nextSigma{};
    std::array<double, kWidth> nextInverseSigma{};
    std::array<double, kWidth> weights{};
    for (int k = TermsFor(norm); k >= 1; --k) {
        const double factor = scale / k;
        const double inverseFactor = k / scale;
        // The rows summed anew, from this S.
        for (std::size_t r = 0; r < n; ++r) {
            const SparseExponential::Row& plan = rows[r];
            if (plan.shift)
                continue;
            double* row = spare[--spareCount];
            if (plan.whole) {
                const double* f = padded + r * kWidth;
                for (std::size_t j = 0; j < kWidth; ++j)
                    weights[j] = f[j] * factor * sigma[j];
                WeightedSumOf<kWidth>(stored.data(), weights.data(), row);
            } else {
                std::fill_n(row, kWidth, 0.0);
                for (int e = 0; e < plan.entryCount; ++e) {
                    const SparseExponential::Entry& entry =
                        entries[static_cast<std::size_t>(plan.firstEntry + e)];
                    const auto column = static_cast<std::size_t>(entry.column);
                    const double weight = entry.value * factor * sigma[column];
                    const double* source = stored[column];
                    for (std::size_t c = 0; c < kWidth; ++c)
                        row[c] += weight * source[c];
                }
            }
            row[r] += 1;
            nextStored[r] = row;
            nextSigma[r] = 1;
            nextInverseSigma[r] = 1;
        }
        // The rows that take over the row below them. Each stored row is taken by at most the
        // row above it; one that nobody takes is free for the next term.
        for (std::size_t r = 0; r < n; ++r) {
            const SparseExponential::Row& plan = rows[r];
            if (r == 0 || !rows[r - 1].shift)
                spare[spareCount++] = stored[r];
            if (!plan.shift)
                continue;
            double* row = stored[r + 1];
            double rowScale = plan.shiftWeight * factor * sigma[r + 1];
            double inverseRowScale = plan.inverseShiftWeight * inverseFactor * inverseSigma[r + 1];
            if (!(std::fabs(rowScale) >= kSmallestRowScale &&
                  std::fabs(rowScale) <= kLargestRowScale)) {
                for (std::size_t c = 0; c < kWidth; ++c)
                    row[c] *= rowScale;
                rowScale = 1;
                inverseRowScale = 1;
            }
            row[r] += inverseRowScale;
            nextStored[r] = row;
            nextSigma[r] = rowScale;
            nextInverseSigma[r] = inverseRowScale;
        }
        stored = nextStored;
        sigma = nextSigma;
        inverseSigma = nextInverseSigma;
    }
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < n; ++c)
            out[r * n + c] = sigma[r] * stored[r][c];
    }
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
        Row row{static_cast<int>(entries_.size()), 0, false, false, 0, 0};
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
        if (row.entryCount == 1 && entries_.back().column == static_cast<int>(r) + 1) {
            row.shift = true;
            row.shiftWeight = entries_.back().value;
            row.inverseShiftWeight = 1 / row.shiftWeight;
        }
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
    if (!std::isfinite(norm)) {
        std::fill_n(out.begin(), size * size, std::numeric_limits<double>::quiet_NaN());
        return;
    }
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
