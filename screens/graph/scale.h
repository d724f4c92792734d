#pragma once

// The arithmetic of a graph's scale, free of drawing: the decimal exponents, the tick label
// values and the mapping of values onto the plot area.

#include <array>
#include <string>

#include "core/state.h"
#include "screens/screen_state.h"

namespace vorelin {

// Whether a graph of the kind holds the decimal logarithm of the frequency on its x axis.
bool HasLogarithmicFrequencyAxis(int graphKind);

// The plot area: columns 55..520 and rows 15..315.
inline constexpr int kPlotLeft = 55;
inline constexpr int kPlotRight = 520;
inline constexpr int kPlotTop = 15;
inline constexpr int kPlotBottom = 315;
inline constexpr int kPlotWidth = 465;
inline constexpr int kPlotHeight = 300;

inline constexpr int kYLabelCount = 8;
inline constexpr int kXLabelCount = 5;

struct ScaleLayout {
    int exponentX = 0;
    int exponentY = 0;
    // Top (yMax) to bottom (yMin), divided by 10^exponentY.
    std::array<double, kYLabelCount> yLabels{};
    // Left (xMin) to right (xMax), divided by 10^exponentX; for the logarithmic kinds the
    // frequencies themselves.
    std::array<double, kXLabelCount> xLabels{};
    PlotScale scale;
    // The limits laid out, widened where a span was too narrow.
    PlotLimits limits;
};

// The power of ten a limit pair is shown in: the limit of larger magnitude (the maximum on a
// tie) is divided by 10 until it is at most 1 in magnitude; never scaled up.
struct DecimalScale {
    int exponent = 0;
    double factor = 1;  // 10^exponent
};
DecimalScale DecimalExponent(double low, double high);

// Needs low != high on both axes. A span too narrow against its values' magnitude for the
// integer origin (a relative width below about 3e-7) is widened about its middle to the
// narrowest one the mapping can carry.
ScaleLayout ComputeScaleLayout(int kind, double xMin, double yMin, double xMax, double yMax);

// Nearest integer, halves away from zero; out-of-range values stop at the int limits.
int RoundHalfAway(double value);

// Fixed point, width 6, three decimals, rounding halves away from zero.
std::string FormatTickLabel(double value);

}  // namespace vorelin
