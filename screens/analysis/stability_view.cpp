#include "screens/analysis/stability_view.h"

#include <algorithm>

#include "analysis/boundary_trace.h"
#include "core/cp866.h"
#include "core/number_format.h"
#include "screens/graph/graph.h"
#include "screens/graph/scale.h"
#include "screens/model_editor/binding.h"
#include "screens/widgets/text.h"
#include "transform/transform_scheme.h"

namespace vorelin {

namespace {

constexpr Colour kBorderColour = Colour::Yellow;
constexpr Colour kStableColour = Colour::LightGreen;
constexpr Colour kUnstableColour = Colour::DarkGrey;
constexpr int kCoordinateWidth = 10;

// The two bound coefficients named in the frame's top line, on both sides of the title, as the
// title covers the line.
constexpr int kAxisNameY = 0;
constexpr int kXAxisNameX = 60;
constexpr int kYAxisNameX = 432;
constexpr Colour kAxisNameColour = Colour::LightCyan;

void DrawAxisNames(ScreenContext& ctx) {
    const SchemeModel& model = ctx.state.model;
    const ParameterBindings& b = ctx.state.bindings;
    SetWriteMode(ctx.gfx, WriteMode::Replace);
    SetColor(ctx.gfx, kAxisNameColour);
    SetBackground(ctx.gfx, Colour::Black);
    TextAt(ctx, kXAxisNameX, kAxisNameY, " X: " + BindingShortText(model, b.StabParam1) + " ");
    TextAt(ctx, kYAxisNameX, kAxisNameY, " Y: " + BindingShortText(model, b.StabParam2) + " ");
    SetTransparentBackground(ctx.gfx);
}

// Takes away the legend, the tick labels, the exponents and the regions of a previous picture.
void ClearPreviousRegion(GraphicsKernel& gfx) {
    SetColor(gfx, Colour::Black);
    FillRect(gfx, 525, 190, 635, 222);
    ClearScaleLabels(gfx);
    SetColor(gfx, Colour::Blue);
    FillRect(gfx, 55, 15, 520, 315);
    SetColor(gfx, Colour::White);
}

// Draws the scan's points and the border on the screen as the trace reports them, and answers
// its key tests from the keyboard (which also keeps the picture shown up to date).
class ScreenTraceSink final : public TraceSink {
  public:
    explicit ScreenTraceSink(ScreenContext& ctx) : ctx_(ctx) {}

    void ShowPoint(double p1, double p2) override {
        SetColor(ctx_.gfx, Colour::Blue);
        TextAt(ctx_, 546, 260, FormatScientific(p1, kCoordinateWidth));
        TextAt(ctx_, 546, 275, FormatScientific(p2, kCoordinateWidth));
    }
    void StartBorder(double p1, double p2) override {
        penX_ = MapX(ctx_.screen.plotScale, p1);
        penY_ = MapY(ctx_.screen.plotScale, p2);
    }
    void BorderTo(double p1, double p2) override {
        const int x = MapX(ctx_.screen.plotScale, p1);
        const int y = MapY(ctx_.screen.plotScale, p2);
        SetColor(ctx_.gfx, kBorderColour);
        MoveTo(ctx_.gfx, penX_, penY_);
        DrawLine(ctx_.gfx, x, y);
        penX_ = x;
        penY_ = y;
    }
    KeyTest StopRequested() override {
        Host& host = ctx_.host;
        if (!host.KeyWaiting())
            return KeyTest::NoKey;
        const int key = host.ReadKey();
        if (key == static_cast<int>(KeyByte::Esc))
            return KeyTest::Esc;
        // An extended key's scan code goes with it.
        if (key == static_cast<int>(KeyByte::Extended) && host.KeyWaiting())
            host.ReadKey();
        return KeyTest::OtherKey;
    }

  private:
    ScreenContext& ctx_;
    int penX_ = 0;
    int penY_ = 0;
};

void FillAndLegend(ScreenContext& ctx, const FillSeed& seed) {
    GraphicsKernel& gfx = ctx.gfx;
    const Colour colour = seed.stable ? kStableColour : kUnstableColour;
    SetColor(gfx, colour);
    // With a step below a pixel the test point falls on the area's outermost column or row,
    // where a border running along that side of the rectangle is drawn; filling from there
    // would recolour the border instead of the region. The seed stays one pixel inside them.
    const int x = std::clamp(MapX(ctx.screen.plotScale, seed.p1), kPlotLeft + 1, kPlotRight - 1);
    const int y = std::clamp(MapY(ctx.screen.plotScale, seed.p2), kPlotTop + 1, kPlotBottom - 1);
    FloodFill(gfx, x, y);
    SetBackground(gfx, Colour::Black);
    FillRect(gfx, 525, 210, 635, 220);
    SetColor(gfx, Colour::White);
    if (seed.stable)
        TextAt(ctx, 536, 195, " Устойчива"_cp866);
    else
        TextAt(ctx, 536, 195, "Неустойчива"_cp866);
}

}  // namespace

void StabilityRegion(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    State& state = ctx.state;
    const AnalysisSettings& s = state.settings;
    SetWriteMode(gfx, WriteMode::Replace);
    if (state.ResultsReady)
        ClearPreviousRegion(gfx);

    const ParamRectangle rect{s.StabPmin1, s.StabPmax1, s.StabPmin2, s.StabPmax2, s.StabStep};
    StabilityEvaluator evaluator(state.model, state.bindings.StabParam1, state.bindings.StabParam2,
                                 rect);
    DrawScale(ctx, kPlainGraph, 2, s.StabPmin1, s.StabPmin2, s.StabPmax1, s.StabPmax2);
    DrawAxisNames(ctx);

    DrawInfoPanel(ctx, InfoPanel::Coordinates);
    SetColor(gfx, Colour::Blue);
    ScreenTraceSink sink(ctx);
    const TraceOutcome outcome = TraceBoundary(
        rect, [&evaluator](double p1, double p2) { return evaluator.Stable(p1, p2); }, sink);
    SetColor(gfx, Colour::Black);
    FillRect(gfx, 525, 235, 635, 315);
    if (outcome.fill)
        FillAndLegend(ctx, *outcome.fill);
    SetColor(gfx, Colour::White);
    SetTransparentBackground(gfx);

    // The equivalent function: the nominal model's, with the denominator of the last point
    // tested (until the screen transforms the model again on leaving).
    const TransformResult nominal = TransformScheme(state.model);
    if (nominal.status == TransformStatus::Ok && nominal.OrderOverflow == 0) {
        state.tf = nominal.tf;
        state.tf.Den = evaluator.LastPolynomial();
        state.tf.DenDeg = static_cast<std::int16_t>(evaluator.LastDegree());
    }
}

}  // namespace vorelin
