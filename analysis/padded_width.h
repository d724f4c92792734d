#pragma once

// Small dense products of the exact transient run over a width fixed at compile time: the
// order rounded up to an even number, so that loops over it unroll onto whole vector registers
// and their sums stay in registers. Entries past the order are kept zero.

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace vorelin {

inline constexpr std::size_t kMaxPaddedWidth = 24;

// The order rounded up to an even width, 2 to kMaxPaddedWidth.
constexpr std::size_t PaddedWidth(int order) {
    const auto width = static_cast<std::size_t>(order < 2 ? 2 : order + order % 2);
    return width < kMaxPaddedWidth ? width : kMaxPaddedWidth;
}

// out[c] = sum over j < kWidth of weights[j] vectors[j kWidth + c], for c < kWidth: the sum is
// held in registers over the fixed count of vectors. out may be weights.
template <std::size_t kWidth>
inline void WeightedSum(const double* vectors, const double* weights, double* out) {
    std::array<double, kWidth> sum{};
    for (std::size_t j = 0; j < kWidth; ++j) {
        const double weight = weights[j];
        const double* vector = vectors + j * kWidth;
        for (std::size_t c = 0; c < kWidth; ++c)
            sum[c] += weight * vector[c];
    }
    for (std::size_t c = 0; c < kWidth; ++c)
        out[c] = sum[c];
}

// A state, or a row that multiplies one, at the widest padded width, zeros past the order.
using PaddedVector = std::array<double, kMaxPaddedWidth>;

// body(std::integral_constant<std::size_t, width>{}) for the one even width among 2, 4, ...,
// kMaxPaddedWidth that equals `width`.
template <class Body, std::size_t... kHalf>
decltype(auto) WithWidthAmong(std::size_t width, Body&& body, std::index_sequence<kHalf...>) {
    using Result = decltype(body(std::integral_constant<std::size_t, kMaxPaddedWidth>{}));
    if constexpr (std::is_void_v<Result>) {
        static_cast<void>(((width == 2 * (kHalf + 1) &&
                            (body(std::integral_constant<std::size_t, 2 * (kHalf + 1)>{}), true)) ||
                           ...));
    } else {
        Result result{};
        static_cast<void>(
            ((width == 2 * (kHalf + 1) &&
              (result = body(std::integral_constant<std::size_t, 2 * (kHalf + 1)>{}), true)) ||
             ...));
        return result;
    }
}

// body(std::integral_constant<std::size_t, PaddedWidth(order)>{}).
template <class Body>
decltype(auto) WithPaddedWidth(int order, Body&& body) {
    return WithWidthAmong(PaddedWidth(order), std::forward<Body>(body),
                          std::make_index_sequence<kMaxPaddedWidth / 2>{});
}

}  // namespace vorelin
