#pragma once

// z <- Phi z for one square Phi of order at most kMaxPaddedWidth: the step the exact transient
// repeats once per row. Phi is kept column by column at the padded width, so the product is a
// sum of scaled columns held in vector registers.

#include <array>
#include <cstddef>
#include <span>

#include "analysis/padded_width.h"

namespace vorelin {

class StatePropagator {
  public:
    StatePropagator();
    // phi row-major, order x order.
    StatePropagator(std::span<const double> phi, int order);

    // z <- Phi z. z holds Width() values, those past the order zero (they stay zero).
    void Advance(double* z) const { advance_(columns_.data(), z); }

    std::size_t Width() const { return width_; }

  private:
    alignas(16) std::array<double, kMaxPaddedWidth * kMaxPaddedWidth> columns_{};
    std::size_t width_ = 2;
    void (*advance_)(const double* columns, double* z) = nullptr;
};

}  // namespace vorelin
