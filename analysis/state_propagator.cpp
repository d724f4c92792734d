#include "analysis/state_propagator.h"

#include <algorithm>

namespace vorelin {

namespace {

template <std::size_t kWidth>
void AdvanceAtWidth(const double* columns, double* z) {
    WeightedSum<kWidth>(columns, z, z);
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
    advance_ =
        WithPaddedWidth(order, [](auto width) { return &AdvanceAtWidth<decltype(width)::value>; });
}

}  // namespace vorelin
