#include "analysis/state_propagator.h"

#include <algorithm>

namespace vorelin {

namespace {

template <std::size_t kWidth>
void AdvanceAtWidth(const double* columns, double* z) {
    WeightedSum<kWidth>(columns, z, z);
}

// The even and the odd products summed apart, which the compiler keeps in one vector register.
template <std::size_t kWidth>
double DotAtWidth(const double* row, const double* z) {
    double even = 0;
    double odd = 0;
    for (std::size_t i = 0; i < kWidth; i += 2) {
        even += row[i] * z[i];
        odd += row[i + 1] * z[i + 1];
    }
    return even + odd;
}

// A long run goes two steps at a time: z <- Phi^2 z, with the value between read off as
// (row Phi) z, which halves the products once Phi^2 is paid for.
template <std::size_t kWidth>
void SampleAtWidth(const double* columns, const double* row, double* z, double* y,
                   std::size_t count) {
    alignas(16) std::array<double, kWidth> state;
    std::copy_n(z, kWidth, state.begin());
    std::size_t k = 0;
    if (count >= 2 * kWidth) {
        alignas(16) std::array<double, kWidth * kWidth> squared;
        alignas(16) std::array<double, kWidth> rowTimesPhi;
        for (std::size_t j = 0; j < kWidth; ++j) {
            const double* column = columns + j * kWidth;
            WeightedSum<kWidth>(columns, column, squared.data() + j * kWidth);
            rowTimesPhi[j] = DotAtWidth<kWidth>(row, column);
        }
        for (; k + 2 <= count; k += 2) {
            y[k] = DotAtWidth<kWidth>(rowTimesPhi.data(), state.data());
            WeightedSum<kWidth>(squared.data(), state.data(), state.data());
            y[k + 1] = DotAtWidth<kWidth>(row, state.data());
        }
    }
    for (; k < count; ++k) {
        WeightedSum<kWidth>(columns, state.data(), state.data());
        y[k] = DotAtWidth<kWidth>(row, state.data());
    }
    std::copy(state.begin(), state.end(), z);
}

}  // namespace

StatePropagator::StatePropagator() : StatePropagator({}, 0) {}

StatePropagator::StatePropagator(std::span<const double> phi, int order)
    : width_(PaddedWidth(order)) {
    const auto n = static_cast<std::size_t>(std::clamp(order, 0, static_cast<int>(width_)));
    if (phi.size() >= n * n) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                columns_[j * width_ + i] = phi[i * n + j];
        }
    }
    kernels_ = WithPaddedWidth(order, [](auto width) {
        constexpr std::size_t kWidth = decltype(width)::value;
        return Kernels{&AdvanceAtWidth<kWidth>, &DotAtWidth<kWidth>, &SampleAtWidth<kWidth>};
    });
}

}  // namespace vorelin
