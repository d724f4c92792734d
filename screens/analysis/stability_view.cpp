#include "screens/analysis/stability_view.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "analysis/boundary_regions.h"
#include "analysis/boundary_trace.h"
#include "core/number_format.h"
#include "graphics/drawing_state.h"
#include "screens/graph/graph.h"
#include "screens/graph/scale.h"
#include "screens/model_editor/binding.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"
#include "transform/transform_scheme.h"

namespace vorelin {

namespace {

constexpr Colour kBorderColour = Colour::Yellow;
constexpr Colour kStableColour = Colour::LightGreen;
constexpr Colour kUnstableColour = Colour::DarkGrey;
constexpr int kCoordinateWidth = 10;
constexpr int kExactBoundaryColour = 13;
constexpr int kRegionCountColour = 15;
// A pixel of the locator within this many of a boundary point reads its frequency.
constexpr int kNoteReach = 2;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 14;
constexpr int kAreaWidth = kPlotRight - kPlotLeft + 1;
constexpr int kAreaHeight = kPlotBottom - kPlotTop + 1;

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
        TextAt(ctx, 536, 195, TextName::Stable);
    else
        TextAt(ctx, 536, 195, TextName::Unstable);
}

// The plot area's pixels into the buffer, or from it back onto the screen.
void MoveArea(GraphicsKernel& gfx, std::vector<std::uint8_t>& pixels, KernelOp op) {
    pixels.resize(static_cast<std::size_t>(kAreaWidth) * kAreaHeight);
    const std::uint32_t handle = gfx.RegisterBuffer(std::span<std::uint8_t>(pixels));
    MoveTo(gfx, kPlotLeft, kPlotTop);
    KernelCommand c;
    c.op = static_cast<std::int16_t>(op);
    c.p[0] = kAreaWidth;
    c.p[1] = kAreaHeight;
    PutHandle(c, 2, handle);
    gfx.Execute(c);
    gfx.ReleaseBuffer(handle);
}

void DrawRegionCount(ScreenContext& ctx, const BoundaryRegion& region) {
    const std::string text = std::to_string(region.unstableRoots);
    const int width = kGlyphWidth * static_cast<int>(text.size());
    // The text's cell, centred on the region's point, within its clearance.
    if (region.unstableRoots < 0 || 2 * region.clearance - 1 < std::max(width, kGlyphHeight) + 2)
        return;
    const int x = MapX(ctx.screen.plotScale, region.x) - width / 2;
    const int y = MapY(ctx.screen.plotScale, region.y) - kGlyphHeight / 2;
    TextAt(ctx, x, y, text);
}

}  // namespace

bool ToggleExactBoundary(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    BoundaryOverlay& overlay = ctx.screen.boundaryOverlay;
    const DrawingStateGuard drawingState(gfx);
    SetWriteMode(gfx, WriteMode::Replace);
    SetBackground(gfx, 0);
    if (overlay.shown) {
        MoveArea(gfx, overlay.under, KernelOp::PutImage);
        overlay.shown = false;
        overlay.under.clear();
        overlay.marks.clear();
        return true;
    }
    const ParamRectangle rect{overlay.min1, overlay.max1, overlay.min2, overlay.max2, 0};
    const StabilityEvaluator evaluator(ctx.state.model, overlay.param1, overlay.param2, rect);
    const std::optional<BilinearCharPoly> form = evaluator.Form();
    if (!form)
        return false;
    // The regions on a grid of the area's pixels, so that a clearance is one in pixels.
    const StabilityBoundary boundary =
        ComputeStabilityBoundary(*form, BoundaryRequest{rect}, RegionGrid{kAreaWidth, kAreaHeight});
    MoveArea(gfx, overlay.under, KernelOp::GetImage);
    const PlotScale& scale = ctx.screen.plotScale;
    SetColor(gfx, kExactBoundaryColour);
    for (const BoundaryBranch& branch : boundary.branches) {
        int penX = MapX(scale, branch.points.front().x);
        int penY = MapY(scale, branch.points.front().y);
        for (const BoundaryPoint& p : branch.points) {
            const int x = MapX(scale, p.x);
            const int y = MapY(scale, p.y);
            MoveTo(gfx, penX, penY);
            DrawLine(gfx, x, y);
            penX = x;
            penY = y;
            const double omega = branch.kind == BoundaryKind::Complex ? p.omega
                                 : branch.kind == BoundaryKind::Real  ? 0.0
                                                                      : -1.0;
            overlay.marks.push_back({x, y, omega});
        }
    }
    SetColor(gfx, kRegionCountColour);
    SetBackground(gfx, -1);
    for (const BoundaryRegion& region : boundary.regions)
        DrawRegionCount(ctx, region);
    overlay.shown = true;
    return true;
}

std::string ExactBoundaryNote(const ScreenContext& ctx, int x, int y) {
    const BoundaryOverlay& overlay = ctx.screen.boundaryOverlay;
    if (!overlay.shown)
        return {};
    const BoundaryOverlay::Mark* nearest = nullptr;
    int nearestDistance = kNoteReach + 1;
    for (const BoundaryOverlay::Mark& m : overlay.marks) {
        const int d = std::max(std::abs(m.x - x), std::abs(m.y - y));
        if (d < nearestDistance) {
            nearest = &m;
            nearestDistance = d;
        }
    }
    if (!nearest || nearest->omega < 0)
        return {};
    return "W:" + FormatScientific(nearest->omega, kCoordinateWidth);
}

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
