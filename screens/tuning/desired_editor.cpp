/*
 * Lets the user set the plot limits, then shows the tuned characteristic and runs the locator on
 * it to place the desired points. OptTarget decides both the kind of curve and its number of rows,
 * so CurveKindOf and CurveRowsOf must agree on it.
 */
#include "screens/graph/graph.h"
#include "screens/tuning/tuning_screens.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

// The characteristic kind of the tuned curve for the plot and the locator.
int CurveKindOf(const State& state) {
    return state.OptTarget == TargetKind::Frequency ? GraphKindOf(state.settings.FreqKind)
                                                    : kPlainGraph;
}

int CurveRowsOf(const State& state) {
    return state.OptTarget == TargetKind::Frequency ? kFrequencyPoints
                                                    : state.results.CurvePointCount;
}

}  // namespace

void DesiredEditor(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    State& state = ctx.state;
    LimitsTable(ctx, LimitsKind::Plot);

    PlotField(ctx);
    PlotCurve(ctx, CurveKindOf(state), CurveRowsOf(state));

    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::LightGrey);
    FillRect(k, 525, 175, 635, 225);
    SetColor(k, Colour::White);
    FrameRect(k, 525, 175, 635, 225);
    SetTransparentBackground(k);
    SetColor(k, Colour::Blue);
    TextAt(ctx, 535, 187, TextName::DesiredPoint);
    TextAt(ctx, 535, 202, TextName::DesiredDelete);
    SetColor(k, Colour::White);

    // Earlier points are dropped before the locator starts, so every visit begins with a default
    // curve.
    state.results.desired = DesiredCurve{};
    RunLocator(ctx, CurveKindOf(state), LocatorMode::PointStepping);

    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Black);
    FillRect(k, 525, 175, 635, 225);
    SetColor(k, Colour::White);
    // White and exclusive-or are also what Enter in optimisation_screen.cpp sets for its menu.
    SetWriteMode(k, WriteMode::Xor);
}

}  // namespace vorelin
