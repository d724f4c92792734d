#include <algorithm>

#include "screens/graph/graph.h"

namespace vorelin {

namespace {

inline constexpr Colour kCurveColour = Colour::Yellow;
// A curve that runs along the top or the bottom of the field for this many points would lie on
// the row beside the frame and be lost in it: that limit is moved out by kEdgeMarginPixels.
inline constexpr int kPointsAlongEdge = 5;
inline constexpr double kEdgeMarginPixels = 4;
inline constexpr double kFieldHeight = 300;

// Rescans the rows over the preset limits, which can only widen them, and opens an empty range
// by one each way so that the scale has a span to divide.
void WidenLimits(PlotLimits& limits, const CurveTable& curve, int n) {
    for (int i = 1; i <= n; ++i) {
        limits.Xmax = std::max(limits.Xmax, curve[i].X);
        limits.Xmin = std::min(limits.Xmin, curve[i].X);
        limits.Ymax = std::max(limits.Ymax, curve[i].Y);
        limits.Ymin = std::min(limits.Ymin, curve[i].Y);
    }
    if (limits.Xmax == limits.Xmin) {
        limits.Xmax += 1;
        limits.Xmin -= 1;
    }
    if (limits.Ymax == limits.Ymin) {
        limits.Ymax += 1;
        limits.Ymin -= 1;
        return;
    }
    // The points within half a pixel of either limit lie on its edge row.
    const double span = limits.Ymax - limits.Ymin;
    const double halfPixel = span / kFieldHeight / 2;
    int onTop = 0;
    int onBottom = 0;
    for (int i = 1; i <= n; ++i) {
        onTop += limits.Ymax - curve[i].Y < halfPixel ? 1 : 0;
        onBottom += curve[i].Y - limits.Ymin < halfPixel ? 1 : 0;
    }
    const double margin = span * kEdgeMarginPixels / (kFieldHeight - 2 * kEdgeMarginPixels);
    if (onTop >= kPointsAlongEdge)
        limits.Ymax += margin;
    if (onBottom >= kPointsAlongEdge)
        limits.Ymin -= margin;
}

}  // namespace

void PlotCurve(ScreenContext& ctx, int kind, int n) {
    AnalysisResults& results = ctx.state.results;
    n = std::clamp(n, 0, static_cast<int>(CurveTable::kLast));
    PlotLimits& limits = results.limits;
    WidenLimits(limits, results.curve, n);
    DrawScale(ctx, kind, 0, limits.Xmin, limits.Ymin, limits.Xmax, limits.Ymax);

    SetColor(ctx.gfx, kCurveColour);
    if (n < 1)
        return;
    const PlotScale& scale = ctx.screen.plotScale;
    const CurveTable& curve = results.curve;
    MoveTo(ctx.gfx, MapX(scale, curve[1].X), MapY(scale, curve[1].Y));
    for (int i = 2; i <= n; ++i)
        LineTo(ctx.gfx, MapX(scale, curve[i].X), MapY(scale, curve[i].Y));
}

}  // namespace vorelin
