#pragma once

// z <- Phi z for one square Phi of order at most kMaxPaddedWidth: the step the exact transient
// repeats once per row. Phi is kept column by column at the padded width, so the product is a
// sum of scaled columns held in vector registers, and the rows read off the state are dot
// products at that width.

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

    // States and rows hold Width() values, those past the order zero (they stay zero).
    // z <- Phi z.
    void Advance(PaddedVector& z) const { kernels_.advance(columns_.data(), z.data()); }
    // row . z.
    double Dot(const PaddedVector& row, const PaddedVector& z) const {
        return kernels_.dot(row.data(), z.data());
    }
    // z <- Phi z and then y[k] = row . z, for each k in turn.
    void Sample(PaddedVector& z, const PaddedVector& row, std::span<double> y) const {
        kernels_.sample(columns_.data(), row.data(), z.data(), y.data(), y.size());
    }

    std::size_t Width() const { return width_; }

    struct Kernels {
        void (*advance)(const double* columns, double* z);
        double (*dot)(const double* row, const double* z);
        void (*sample)(const double* columns, const double* row, double* z, double* y,
                       std::size_t count);
    };

  private:
    alignas(16) std::array<double, kMaxPaddedWidth * kMaxPaddedWidth> columns_{};
    std::size_t width_ = 2;
    Kernels kernels_{};
};

}  // namespace vorelin
