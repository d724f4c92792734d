/*
 * Puts the exact response beside the Euler curve on the graph and supplies the values read from
 * both. The state shared between calls is ctx.screen.exactTransient: a shown flag, the settings to
 * compute with, the curve and its point count. Showing the curve, or changing the model while it
 * is shown, computes it afresh; the whole graph is then redrawn, because the limits must cover
 * both curves before the scale is set. The step figures take another path: they come straight from
 * the model, and their band is laid over the picture in exclusive-or, without a redraw.
 */
#include "screens/analysis/transient_view.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/exact_transient.h"
#include "analysis/step_figures.h"
#include "core/number_format.h"
#include "screens/analysis/figure_panel.h"
#include "screens/analysis/screen_parts.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr Colour kExactColour = Colour::White;
inline constexpr Colour kFiguresBandColour = Colour::LightRed;
inline constexpr double kFiguresBand = 0.02;
inline constexpr int kSmallFont = 8;
inline constexpr int kTextFont = 14;
inline constexpr int kValueWidth = 10;

// The figures' panel, in the lower right of the graph, where a step response rarely runs.
inline constexpr int kPanelTop = 160;
inline constexpr int kPanelBottom = 313;

// Drops the points and never ends the run. The plot limits are therefore not widened during the
// exact computation; RedrawGraph does that from the finished curve.
class Quiet final : public TransientObserver {
  public:
    void PointStored(int, double, double) override {}
    bool StopRequested(double) override { return false; }
};

bool ComputeExactCurve(ScreenContext& ctx) {
    ExactTransientView& view = ctx.screen.exactTransient;
    // The settings come from view.run, not from ctx.state.settings, so a value edited there does
    // not by itself change this curve. The model is the current one.
    AnalysisSettings run = view.run;
    Quiet quiet;
    view.pointCount = ComputeExactTransient(ctx.state.tf, run, view.curve, quiet).CurvePointCount;
    return view.pointCount > 0;
}

void DrawExactCurve(ScreenContext& ctx) {
    // Needs at least one point, since row 1 is read unchecked, and a plotScale already set for the
    // current limits. The rows count from 1.
    const ExactTransientView& view = ctx.screen.exactTransient;
    const PlotScale& scale = ctx.screen.plotScale;
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, kExactColour);
    MoveTo(k, MapX(scale, view.curve[1].X), MapY(scale, view.curve[1].Y));
    for (int i = 2; i <= view.pointCount; ++i)
        LineTo(k, MapX(scale, view.curve[i].X), MapY(scale, view.curve[i].Y));
}

// The graph again: the empty field, Euler's curve over limits that cover the exact one too when
// it is shown, the +-5 % band, the exact curve.
void RedrawGraph(ScreenContext& ctx) {
    State& state = ctx.state;
    const ExactTransientView& view = ctx.screen.exactTransient;
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    // The order matters: the field is emptied first, the limits are widened before PlotCurve turns
    // them into the scale, and the exact curve comes last because it is mapped with that scale.
    PlotField(ctx);
    if (view.shown) {
        // These are the shared result limits and they only grow here, so hiding the exact curve
        // later does not narrow the graph again.
        PlotLimits& limits = state.results.limits;
        for (int i = 1; i <= view.pointCount; ++i) {
            limits.Xmin = std::min(limits.Xmin, view.curve[i].X);
            limits.Xmax = std::max(limits.Xmax, view.curve[i].X);
            limits.Ymin = std::min(limits.Ymin, view.curve[i].Y);
            limits.Ymax = std::max(limits.Ymax, view.curve[i].Y);
        }
    }
    PlotCurve(ctx, kPlainGraph, state.results.CurvePointCount);
    DrawSettlingBand(ctx);
    if (view.shown)
        DrawExactCurve(ctx);
    SetTransparentBackground(k);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
}

// Euler's stored rows at time t, linearly between them; nothing outside them.
std::optional<double> EulerAt(const ScreenContext& ctx, double t) {
    const CurveTable& curve = ctx.state.results.curve;
    const int n = ctx.state.results.CurvePointCount;
    // The row count is tested first, so rows 1 and n are read only when they exist.
    if (n < 1 || t < curve[1].X || t > curve[n].X)
        return std::nullopt;
    // Finds the first row at or after t, which relies on the stored times never falling.
    for (int i = 2; i <= n; ++i) {
        if (t <= curve[i].X) {
            const double span = curve[i].X - curve[i - 1].X;
            // Halfway between two rows the share is 0.5: rows (0.1, 2) and (0.2, 4) give 3 at t =
            // 0.15. Two rows at the same time would divide by zero, so the later one is taken
            // whole.
            const double share = span > 0 ? (t - curve[i - 1].X) / span : 1;
            return curve[i - 1].Y + share * (curve[i].Y - curve[i - 1].Y);
        }
    }
    // Reached with a single stored row, when t is exactly its time; with more rows the last one
    // ends the loop.
    return curve[n].Y;
}

std::string ValueText(const std::optional<double>& value) {
    // A missing value becomes blanks of the same width, so that they cover the number written
    // there before.
    return value ? FormatScientific(*value, kValueWidth) : std::string(kValueWidth, ' ');
}

// The 2 % band of the final value across the graph, in exclusive-or: twice removes it.
void ToggleFiguresBand(ScreenContext& ctx, double finalValue) {
    GraphicsKernel& k = ctx.gfx;
    const PlotLimits& limits = ctx.state.results.limits;
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, kFiguresBandColour);
    // A final value of 2 puts the lines at 1.96 and 2.04. Each is tested by itself, so one may be
    // drawn while the other lies outside the limits. Removal needs the same final value, limits
    // and scale as the drawing.
    for (const double share : {1 - kFiguresBand, 1 + kFiguresBand}) {
        const double y = finalValue * share;
        if (y < limits.Ymin || y > limits.Ymax)
            continue;
        const int row = MapY(ctx.screen.plotScale, y);
        MoveTo(k, 55, row);
        DrawLine(k, 520, row);
    }
}

std::vector<FigurePanelLine> FigureLines(const ScreenContext& ctx,
                                         const std::optional<StepFigures>& f) {
    const auto figure = [&ctx](const std::optional<double>& v) {
        return v ? FormatScientific(*v, kValueWidth) : std::string(Text(ctx, TextName::FigureNone));
    };
    // Without figures, or for an unstable model, the panel holds this one line instead of the
    // list.
    if (!f || !f->stable)
        return {{TextName::FiguresUnstable, ""}};
    return {
        {TextName::FigureFinalValue, FormatScientific(f->finalValue, kValueWidth)},
        {TextName::FigureRiseTime, figure(f->riseTime)},
        {TextName::FigureSettlingTime, figure(f->settlingTime)},
        {TextName::FigureSettlingMin, figure(f->settlingMin)},
        {TextName::FigureSettlingMax, figure(f->settlingMax)},
        {TextName::FigureOvershoot, figure(f->overshoot)},
        {TextName::FigureUndershoot, figure(f->undershoot)},
        {TextName::FigurePeak, FormatScientific(f->peak, kValueWidth)},
        {TextName::FigurePeakTime, figure(f->peakTime)},
    };
}

}  // namespace

void ToggleExactTransient(ScreenContext& ctx) {
    if (!ResultsAvailable(ctx))
        return;
    ExactTransientView& view = ctx.screen.exactTransient;
    view.shown = !view.shown;
    // Hiding skips the computation. When showing yields no point, the flag goes back and the
    // picture is left untouched, with only a beep.
    if (view.shown && !ComputeExactCurve(ctx)) {
        view.shown = false;
        Beep(ctx, BeepKind::NoHelp);
        return;
    }
    RedrawGraph(ctx);
}

void RedrawExactTransient(ScreenContext& ctx) {
    ExactTransientView& view = ctx.screen.exactTransient;
    if (!view.shown || !ctx.state.ResultsReady)
        return;
    // The old curve belongs to the former coefficients and must be computed again. On failure the
    // flag is cleared without a beep, and the graph stays as the tuning left it.
    if (ComputeExactCurve(ctx))
        RedrawGraph(ctx);
    else
        view.shown = false;
}

LocatorExtras TransientLocatorExtras(const ScreenContext& ctx) {
    LocatorExtras extras;
    if (!ctx.screen.exactTransient.shown)
        return extras;
    // Built once per locator run and copied into the read-out below, which is called after this
    // function has returned.
    const std::optional<ExactResponse> exact =
        ExactResponse::Make(ctx.state.tf, ctx.screen.exactTransient.run.InputKind);
    extras.readOut = [exact](ScreenContext& c, double t) {
        std::optional<double> value;
        // Before time 0, or when no exact response could be made, the value stays empty and is
        // shown as blanks.
        if (exact && t >= 0)
            value = exact->At(t);
        // The small font fits the gaps in the panel: row 251 lies between the title bar and the X
        // line at 260, row 291 between the Y line and the foot at 300. The text font is selected
        // again for the locator's own values.
        SelectRomFont(c.gfx, kSmallFont, 1);
        // Euler's curve above the cursor's read-out, the exact one below it.
        TextAt(c, 530, 251,
               std::string(Text(c, TextName::LocatorEuler)) + ValueText(EulerAt(c, t)));
        TextAt(c, 530, 291, std::string(Text(c, TextName::LocatorExact)) + ValueText(value));
        SelectRomFont(c.gfx, kTextFont, 1);
    };
    return extras;
}

void ShowStepFigures(ScreenContext& ctx) {
    if (!ResultsAvailable(ctx))
        return;
    const std::optional<StepFigures> figures = ComputeStepFigures(ctx.state.tf);
    // With a final value of 0 both lines would fall on the same row and cancel each other in
    // exclusive-or.
    const bool band = figures && figures->stable && figures->finalValue != 0;
    if (band)
        ToggleFiguresBand(ctx, figures->finalValue);
    // The second toggle erases the band only if the pixels under its lines are the same after this
    // call as before it.
    ShowFigurePanel(ctx, kPanelTop, kPanelBottom, TextName::FiguresTitle,
                    FigureLines(ctx, figures));
    if (band)
        ToggleFiguresBand(ctx, figures->finalValue);
}

}  // namespace vorelin
