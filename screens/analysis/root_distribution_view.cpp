#include "screens/analysis/root_distribution_view.h"

#include "analysis/root_locus.h"
#include "core/cp866.h"
#include "core/number_format.h"
#include "screens/graph/graph.h"
#include "screens/widgets/elements.h"
#include "screens/widgets/keys.h"

namespace vorelin {

namespace {

constexpr int kValueX = 536;
constexpr int kValueY = 254;
constexpr int kValueWidth = 11;
constexpr int kProgressX = 167;
constexpr int kProgressY = 150;
constexpr int kProgressWidth = 300;
constexpr int kProgressRows = 50;

// Root j's mark: a 7 x 5 box in colour 16 - j (mod 16), drawn in the current write mode.
void DrawMarks(ScreenContext& ctx, int step) {
    const RootLocus& locus = ctx.state.results.locus;
    const RootSet& roots = locus.RootLocusTable[step];
    const PlotScale& scale = ctx.screen.plotScale;
    for (int j = 1; j <= locus.RootCount[step]; ++j) {
        const int x = MapX(scale, roots.RootRe[j]);
        const int y = MapY(scale, roots.RootIm[j]);
        SetColor(ctx.gfx, (16 - j) % 16);
        FillRect(ctx.gfx, x - 3, y - 2, x + 3, y + 2);
    }
}

void DrawCommonScale(ScreenContext& ctx) {
    const PlotLimits& l = ctx.state.results.locus.RootLimits;
    DrawScale(ctx, kPlainGraph, 3, l.Xmin, l.Ymin, l.Xmax, l.Ymax);
}

// Scale and marks of the current step in exclusive-or: drawn on a clean area, or taken away
// when they are there.
void TogglePicture(ScreenContext& ctx) {
    SetWriteMode(ctx.gfx, WriteMode::Xor);
    DrawCommonScale(ctx);
    DrawMarks(ctx, ctx.state.results.locus.RootStep);
}

void WriteValue(ScreenContext& ctx) {
    SetColor(ctx.gfx, 1);
    TextAt(ctx, kValueX, kValueY,
           FormatScientific(ctx.state.results.locus.RootParamValue, kValueWidth));
}

void Compute(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    State& state = ctx.state;
    if (state.ResultsReady)
        TogglePicture(ctx);

    MoveTo(gfx, kProgressX, kProgressY);
    BlockStore(gfx, kProgressWidth, kProgressRows, kStoreArea, BlockDirection::Save);
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, 15);
    FillRect(gfx, 167, 150, 409, 191);
    SetColor(gfx, 0);
    FillRect(gfx, 183, 168, 393, 183);
    TextAt(ctx, 234, 152, "Расчет корней"_cp866);
    SetColor(gfx, 15);
    MoveTo(gfx, 184, 169);
    const RootLocusResult result =
        ComputeRootLocus(state.model, state.bindings.RootParam, state.settings.RootPmin,
                         state.settings.RootPmax, [&ctx](int) {
                             OutText(ctx.gfx, "░"_cp866);
                             ctx.host.Present();
                         });
    state.results.locus = result.locus;
    // The equivalent function is left as the last step's transformation made it.
    if (result.last.status == TransformStatus::Ok && result.last.OrderOverflow == 0)
        state.tf = result.last.tf;

    MoveTo(gfx, kProgressX, kProgressY);
    BlockStore(gfx, kProgressWidth, kProgressRows, kStoreArea, BlockDirection::Restore);
    TogglePicture(ctx);
}

// Left and Right step through the 25 values, wrapping round at both ends; Esc ends.
void Browse(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    RootLocus& locus = ctx.state.results.locus;
    DrawInfoPanel(ctx, InfoPanel::Parameter);
    WriteValue(ctx);
    SetWriteMode(gfx, WriteMode::Xor);
    for (;;) {
        const Key key = ReadKey(ctx.host);
        if (key.Is(KeyByte::Esc))
            break;
        if (!key.Is(ScanCode::Left) && !key.Is(ScanCode::Right))
            continue;
        const int old = locus.RootStep;
        if (key.Is(ScanCode::Left))
            locus.RootStep = static_cast<std::int16_t>(old == 1 ? kRootSteps : old - 1);
        else
            locus.RootStep = static_cast<std::int16_t>(old == kRootSteps ? 1 : old + 1);
        // The value the step was computed with, not a running sum of steps.
        locus.RootParamValue = RootStepValue(locus.RangeMin, locus.RangeMax, locus.RootStep);
        DrawMarks(ctx, old);
        DrawMarks(ctx, locus.RootStep);
        SetWriteMode(gfx, WriteMode::Replace);
        WriteValue(ctx);
        SetWriteMode(gfx, WriteMode::Xor);
    }
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, 0);
    FillRect(gfx, 525, 215, 635, 315);
    SetWriteMode(gfx, WriteMode::Xor);
    SetColor(gfx, 15);
    SetBackground(gfx, -1);
}

}  // namespace

void RootDistribution(ScreenContext& ctx, RootDistributionMode mode) {
    State& state = ctx.state;
    if (mode == RootDistributionMode::Compute) {
        Compute(ctx);
    } else {
        // Nothing was computed in this run: nothing to browse.
        if (state.results.locus.RootStep == 0) {
            Beep(ctx, BeepKind::NoHelp);
            return;
        }
        // No distribution on the screen in this visit: it is drawn again from what was kept,
        // and counts as this visit's result from then on.
        if (!state.ResultsReady) {
            TogglePicture(ctx);
            state.ResultsReady = true;
        }
    }
    Browse(ctx);
}

}  // namespace vorelin
