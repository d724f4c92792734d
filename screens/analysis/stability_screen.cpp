/*
 * Supplies the stability screen's menu, its extra key and its leaving action to the shared menu
 * loop. Calculate checks the bindings, limits and step, records the limits and bindings in the
 * boundary overlay, then draws the region and sets ResultsReady. Space, the locator and the
 * printer item depend on that flag, and the locator also on whether the exact boundary is shown.
 */
#include <array>
#include <cmath>

#include "analysis/boundary_trace.h"
#include "screens/analysis/menu_texts.h"
#include "screens/analysis/screen_parts.h"
#include "screens/analysis/stability_view.h"
#include "screens/graph/graph.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"
#include "screens/widgets/value_form.h"

namespace vorelin {

namespace {

inline constexpr int kFirstLimitsForm = 2;
inline constexpr int kSecondLimitsForm = 3;
inline constexpr int kStabStepForm = 2;

MessageId CalculationRefusal(const State& state) {
    const ParameterBindings& b = state.bindings;
    const AnalysisSettings& s = state.settings;
    if (!b.StabParam1.IsBound() || !b.StabParam2.IsBound())
        return MessageId::NoVariedParameter;
    if (s.StabPmin1 >= s.StabPmax1 || s.StabPmin2 >= s.StabPmax2)
        return MessageId::WrongVariationInterval;
    // Finite limits can still have an infinite width: -1e308 to 1e308 overflows double. This is
    // tested before the step, so the message names the interval and the walk test gets finite
    // widths.
    const ParamRectangle rect{s.StabPmin1, s.StabPmax1, s.StabPmin2, s.StabPmax2, s.StabStep};
    if (!std::isfinite(rect.max1 - rect.min1) || !std::isfinite(rect.max2 - rect.min2))
        return MessageId::WrongVariationInterval;
    // A step whose walk around the rectangle leaves the range of double gives no points.
    if (s.StabStep <= 0 || !TraceStaysInRange(rect))
        return MessageId::WrongTraversalStep;
    return MessageId::None;
}

void Calculate(ScreenContext& ctx) {
    if (const MessageId message = CalculationRefusal(ctx.state); message != MessageId::None) {
        RefuseCalculation(ctx, message);
        return;
    }
    // The exact boundary, when asked for, is the one of this picture.
    const AnalysisSettings& s = ctx.state.settings;
    BoundaryOverlay& overlay = ctx.screen.boundaryOverlay;
    // A fresh overlay drops the saved pixels and marks of the old picture; otherwise the next
    // Space would put the old pixels back over the new region.
    overlay = BoundaryOverlay{};
    // The limits are kept here because the forms can change the settings after the drawing, while
    // the exact boundary must still match the rectangle on the screen.
    overlay.min1 = s.StabPmin1;
    overlay.max1 = s.StabPmax1;
    overlay.min2 = s.StabPmin2;
    overlay.max2 = s.StabPmax2;
    overlay.param1 = ctx.state.bindings.StabParam1;
    overlay.param2 = ctx.state.bindings.StabParam2;
    StabilityRegion(ctx);
    // Set last: StabilityRegion reads the flag on entry to decide whether a previous region has to
    // be cleared.
    ctx.state.ResultsReady = true;
}

// Space draws the exact boundary over the computed region, and takes it away again.
void OtherKey(ScreenContext& ctx, const Key& key) {
    if (!key.IsChar(' '))
        return;
    // Without a result the toggle is not even tried, as it needs the overlay and plot scale of a
    // drawn region. It can also fail itself, when the evaluator gives no polynomial form; both
    // cases beep.
    if (!ctx.state.ResultsReady || !ToggleExactBoundary(ctx))
        Beep(ctx, BeepKind::NoHelp);
}

void Limits(ScreenContext& ctx) {
    // The second form opens however the first one ended.
    RangeForm(ctx, kFirstLimitsForm);
    RangeForm(ctx, kSecondLimitsForm);
}

void Locator(ScreenContext& ctx) {
    if (!ResultsAvailable(ctx))
        return;
    if (ctx.screen.boundaryOverlay.shown) {
        LocatorExtras extras;
        // The note reads a frequency only near a boundary mark: offsets of 2 and 1 pixels count as
        // distance 2 and are in reach, 3 is not.
        extras.note = [&ctx](int x, int y) { return ExactBoundaryNote(ctx, x, y); };
        RunLocator(ctx, kPlainGraph, LocatorMode::FreeCursor, extras);
    } else {
        RunLocator(ctx, kPlainGraph, LocatorMode::FreeCursor);
    }
}

constexpr std::array<MenuEntry, 8> kItems = {{
    {kParametersItem, 89,
     [](ScreenContext& ctx) {
         BindParameters(ctx, AnalysisScreen::Stability, BindingMode::StabParam1);
     }},
    {kLimitsItem, 99, Limits},
    {kStepItem, 106, [](ScreenContext& ctx) { ValueForm(ctx, kStabStepForm); }},
    {kCalculateItem, 56, Calculate},
    {kSeparatorItem, 0, nullptr},
    {kLocatorItem, 31, Locator},
    {kPrinterItem, 38, [](ScreenContext& ctx) { PrinterItem(ctx, ResultTable::None); }},
    {kMainMenuItem, 0, nullptr},
}};
static_assert(AllNineWide(kItems));

}  // namespace

// Leaving puts back the function of the nominal coefficients the trial values replaced.
const AnalysisScreenTable& StabilityScreenTable() {
    static constexpr AnalysisScreenTable kTable{{6, kItems, OtherKey}, RetransformScheme};
    return kTable;
}

}  // namespace vorelin
