/*
 * Writes the tick labels, the decimal exponents and the axis lines around the plot area, and maps
 * values to pixels. DrawScale computes the layout, draws from it and leaves its scale in
 * ctx.screen.plotScale; MapX and MapY turn values into columns and rows with such a scale,
 * stopping at the int limits. Nothing is erased here, so old labels have to be cleared beforehand.
 */
#include <cstdint>
#include <string>

#include "analysis/frequency_response.h"
#include "core/cp866.h"
#include "screens/graph/graph.h"
#include "screens/graph/scale.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr Colour kLabelColour = Colour::LightCyan;
inline constexpr Colour kAxisColour = Colour::White;
inline constexpr int kSmallFont = 8;
inline constexpr int kTextFont = 14;
// The axesMode that leaves out both axis lines; any other value draws them.
inline constexpr int kNoAxes = 2;

// The sum is taken in 64 bits, where two int values cannot overflow, and RoundHalfAway then limits
// it to int: 2147483647 + 1 stays 2147483647.
int SaturatingSum(std::int64_t a, std::int64_t b) {
    return RoundHalfAway(static_cast<double>(a + b));
}

// The axis lies on zero, or on the nearer edge of a range that does not contain it.
double AxisValue(double low, double high) {
    if (low > 0)
        return low;
    if (high < 0)
        return high;
    return 0;
}

void DrawLabels(ScreenContext& ctx, int kind, const ScaleLayout& layout) {
    for (int i = 0; i < kYLabelCount; ++i)
        TextAt(ctx, 4, 8 + 43 * i, FormatTickLabel(layout.yLabels[static_cast<std::size_t>(i)]));
    for (int i = 0; i < kXLabelCount; ++i)
        TextAt(ctx, 28 + 116 * i, 320,
               FormatTickLabel(layout.xLabels[static_cast<std::size_t>(i)]));

    // The tick labels above need the small font that DrawScale selected; only the exponents use
    // the larger one.
    SelectRomFont(ctx.gfx, kTextFont, 1);
    // The frequencies of the logarithmic kinds are written out in full.
    TextAt(ctx, 250, 333,
           HasLogarithmicFrequencyAxis(kind) ? " 0" : std::to_string(layout.exponentX));
    TextAt(ctx, 470, 333, std::to_string(layout.exponentY));
}

}  // namespace

// With x limits 0..10, ScaleX is 46.5 and OriginX 55, so x = 2 gives 93 + 55 = 148 and x = 10
// gives column 520.
int MapX(const PlotScale& scale, double x) {
    return SaturatingSum(scale.OriginX, RoundHalfAway(x * scale.ScaleX));
}

// Rows grow downwards, hence the minus sign. It is applied in 64 bits because negating the lowest
// int would overflow.
int MapY(const PlotScale& scale, double y) {
    return SaturatingSum(scale.OriginY,
                         -static_cast<std::int64_t>(RoundHalfAway(y * scale.ScaleY)));
}

// The limits come as both minima, then both maxima, unlike the pairs in PlotLimits.
void DrawScale(ScreenContext& ctx, int kind, int axesMode, double xMin, double yMin, double xMax,
               double yMax) {
    GraphicsKernel& k = ctx.gfx;
    SetTransparentBackground(k);
    SelectRomFont(k, kSmallFont, 1);
    SetColor(k, kLabelColour);

    const ScaleLayout layout = ComputeScaleLayout(kind, xMin, yMin, xMax, yMax);
    DrawLabels(ctx, kind, layout);
    ctx.screen.plotScale = layout.scale;

    SetColor(k, kAxisColour);
    if (axesMode != kNoAxes) {
        // The limits may have been widened, and the scale fits the widened ones, so the axes are
        // placed from these and not from the arguments.
        const PlotLimits& laidOut = layout.limits;
        const int column = MapX(layout.scale, AxisValue(laidOut.Xmin, laidOut.Xmax));
        MoveTo(k, column, kPlotTop);
        DrawLine(k, column, kPlotBottom);
        const int row = MapY(layout.scale, AxisValue(laidOut.Ymin, laidOut.Ymax));
        MoveTo(k, kPlotLeft, row);
        DrawLine(k, kPlotRight, row);
    }
    SelectRomFont(k, kTextFont, 1);
    SetTransparentBackground(k);
}

}  // namespace vorelin
