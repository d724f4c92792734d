#pragma once

// The graph rectangle of the analysis screens: scale, tick labels and exponents, axes, the
// curve, the read-out panel and the locator.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screens/screen_context.h"

namespace vorelin {

// Characteristic kind: the number of a frequency characteristic (GraphKindOf), or 0 for every
// other graph.
inline constexpr int kPlainGraph = 0;
inline constexpr int GraphKindOf(FrequencyKind kind) {
    return ChoiceNumber(kind);
}

// The plot field: the blue graph rectangle with its grid and frame, composed on page 1.
void PlotField(ScreenContext& ctx);
// The tick labels and exponents of a graph's scale taken away, on the write page; leaves
// colour 4.
void ClearScaleLabels(GraphicsKernel& k);

int MapX(const PlotScale& scale, double x);
int MapY(const PlotScale& scale, double y);

// axesMode 0 or 3 draws both axes, 2 none. Sets ctx.screen.plotScale; draws in the caller's
// write mode, so drawing it twice in exclusive-or erases it.
void DrawScale(ScreenContext& ctx, int kind, int axesMode, double xMin, double yMin, double xMax,
               double yMax);

// Widens ctx.state.results.limits over rows 1..n of the curve (by one each way where a range
// is empty), scales and draws the curve in yellow.
void PlotCurve(ScreenContext& ctx, int kind, int n);

enum class InfoPanel { Locator = 1, Parameter = 2, Calculation = 3, Coordinates = 4 };
void DrawInfoPanel(ScreenContext& ctx, InfoPanel panel);

enum class LocatorMode { FreeCursor = 0, PointStepping = 1 };
// What the locator also reads at the cursor's pixel: a text (code page 866, up to 13
// characters) for the panel's title row while the cursor stands there, empty elsewhere.
using LocatorNote = std::function<std::string(int x, int y)>;

// What a screen adds to the free cursor: points of the curve F4 moves the cursor to, one after
// another in their order (values in the graph's own units, x as stored), a read-out of its
// own, called with the cursor's x after the locator's own, and the note of the title row.
struct LocatorExtras {
    std::vector<std::pair<double, double>> jumps;
    std::function<void(ScreenContext& ctx, double x)> readOut;
    LocatorNote note;
};

// Returns on Esc.
void RunLocator(ScreenContext& ctx, int kind, LocatorMode mode, const LocatorExtras& extras = {});

}  // namespace vorelin
