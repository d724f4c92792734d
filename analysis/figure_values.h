#pragma once

// The figures that requirements bound, read from one equivalent function: those of the
// exact unit-step response (analysis/step_figures.h) and those of the function taken as an
// open loop (analysis/margins.h), each as vorelin-cli stepinfo and margins print it.

#include <array>
#include <optional>

#include "core/requirements.h"
#include "core/state.h"

namespace vorelin {

struct FigureValues {
    // Nothing where the figure is none, or not asked for; every value is finite.
    std::array<std::optional<double>, kFigureCount> values{};
    // All poles in the open left half-plane; the step figures are none otherwise.
    bool stable = false;
    const std::optional<double>& operator[](Figure f) const {
        return values[static_cast<std::size_t>(f)];
    }
};

// The figures to compute.
using FigureSet = std::array<bool, kFigureCount>;

// Only the figures asked for are computed (the step response's root-finding and each
// frequency figure's crossings are the costly parts).
FigureValues ComputeFigureValues(const EquivalentTF& tf, const FigureSet& wanted);

}  // namespace vorelin
