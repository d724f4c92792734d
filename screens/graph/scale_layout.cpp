#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "analysis/frequency_response.h"
#include "core/number_format.h"
#include "screens/graph/scale.h"

namespace vorelin {

bool HasLogarithmicFrequencyAxis(int graphKind) {
    const std::optional<FrequencyKind> kind = ChoiceNumbered(kAllFrequencyKinds, graphKind);
    return kind && HasLogarithmicAxis(*kind);
}

DecimalScale DecimalExponent(double low, double high) {
    double a = std::fabs(low) > std::fabs(high) ? low : high;
    DecimalScale result;
    // An infinite limit would never come down to 1.
    while (std::fabs(a) > 1 && std::isfinite(a)) {
        a /= 10;
        ++result.exponent;
        result.factor *= 10;
    }
    return result;
}

namespace {

// The integer origins stay within this many pixels of the area, far inside their range.
constexpr double kMaxOriginOffset = 1e9;

// A span so narrow against its values' magnitude that its origin would lie beyond
// kMaxOriginOffset (a curve that varies by rounding noise only, a range such as 1000 to
// 1000.0001) is widened about its middle to the narrowest span whose origin stays within it;
// otherwise every point would map to the same clamped pixel, outside the area.
void WidenNarrowSpan(double& low, double& high, int pixels) {
    const double least = std::max(std::fabs(low), std::fabs(high)) / kMaxOriginOffset * pixels;
    if (!(std::fabs(high - low) < least))
        return;
    const double middle = low / 2 + high / 2;
    const double half = high < low ? -least / 2 : least / 2;
    low = middle - half;
    high = middle + half;
}

// |high - low| / 2, which stays finite for any two finite limits; the spans below are taken
// through it, so that limits near the ends of the double range (a diverging response) still
// give a scale. Halving is exact, so other limits give the very same values.
double HalfSpan(double low, double high) {
    return std::fabs(high / 2 - low / 2);
}

// v / 10^exponent; in two steps where 10^exponent itself lies beyond the double range.
double InDecimalScale(double v, const DecimalScale& scale) {
    if (std::isfinite(scale.factor))
        return v / scale.factor;
    constexpr int kFirstStep = 300;
    return v / 1e300 / std::pow(10.0, scale.exponent - kFirstStep);
}

}  // namespace

ScaleLayout ComputeScaleLayout(int kind, double xMin, double yMin, double xMax, double yMax) {
    WidenNarrowSpan(xMin, xMax, kPlotWidth);
    WidenNarrowSpan(yMin, yMax, kPlotHeight);
    ScaleLayout layout;
    layout.limits = {xMin, xMax, yMin, yMax};
    const DecimalScale x = DecimalExponent(xMin, xMax);
    const DecimalScale y = DecimalExponent(yMin, yMax);
    layout.exponentX = x.exponent;
    layout.exponentY = y.exponent;

    const double halfY = HalfSpan(yMin, yMax);
    const double halfX = HalfSpan(xMin, xMax);

    const double stepY = InDecimalScale(halfY / (kYLabelCount - 1) * 2, y);
    for (int i = 0; i < kYLabelCount; ++i)
        layout.yLabels[static_cast<std::size_t>(i)] = InDecimalScale(yMax, y) - i * stepY;

    // A label on every second of the eight grid columns.
    const double stepX = InDecimalScale(halfX / 8 * 2, x);
    for (int i = 0; i < kXLabelCount; ++i) {
        const double value = InDecimalScale(xMin, x) + 2 * i * stepX;
        layout.xLabels[static_cast<std::size_t>(i)] =
            HasLogarithmicFrequencyAxis(kind) ? FrequencyOfLogAxis(value * x.factor) : value;
    }

    PlotScale& s = layout.scale;
    s.ScaleX = kPlotWidth / 2.0 / halfX;
    s.ScaleY = kPlotHeight / 2.0 / halfY;
    s.OriginX = RoundHalfAway(kPlotLeft - s.ScaleX * xMin);
    s.OriginY = RoundHalfAway(kPlotBottom + s.ScaleY * yMin);
    return layout;
}

int RoundHalfAway(double value) {
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::round(std::clamp(value, kLow, kHigh)));
}

std::string FormatTickLabel(double value) {
    return FormatFixed(std::round(value * 1000) / 1000, 6, 3);
}

}  // namespace vorelin
