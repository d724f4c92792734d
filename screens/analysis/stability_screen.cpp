#include "screens/analysis/screen_parts.h"
#include "screens/analysis/stability_view.h"
#include "screens/graph/graph.h"

namespace vorelin {

namespace {

enum class StabilityItem {
    Parameters = 1,
    Limits = 2,
    Step = 3,
    Calculate = 4,
    Separator = 5,
    Locator = 6,
    Printer = 7,
    MainMenu = 8,
};

inline constexpr int kBindStabParams = 2;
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
    if (s.StabStep <= 0)
        return MessageId::WrongTraversalStep;
    return MessageId::None;
}

void Calculate(ScreenContext& ctx) {
    if (const MessageId message = CalculationRefusal(ctx.state); message != MessageId::None) {
        RefuseCalculation(ctx, message);
        return;
    }
    StabilityRegion(ctx);
    ctx.state.ResultsReady = true;
}

void Choose(ScreenContext& ctx, int item) {
    switch (static_cast<StabilityItem>(item)) {
        case StabilityItem::Parameters:
            BindParameters(ctx, AnalysisScreen::Stability, kBindStabParams);
            break;
        case StabilityItem::Limits:
            RangeForm(ctx, kFirstLimitsForm);
            RangeForm(ctx, kSecondLimitsForm);
            break;
        case StabilityItem::Step:
            ValueForm(ctx, kStabStepForm);
            break;
        case StabilityItem::Calculate:
            Calculate(ctx);
            break;
        case StabilityItem::Locator:
            if (ResultsAvailable(ctx))
                RunLocator(ctx, kPlainGraph, LocatorMode::FreeCursor);
            break;
        case StabilityItem::Printer:
            PrinterItem(ctx);
            break;
        case StabilityItem::Separator:
        case StabilityItem::MainMenu:
            break;
    }
}

}  // namespace

void StabilityScreen(ScreenContext& ctx) {
    OpenAnalysisScreen(ctx, AnalysisScreen::Stability);
    RunAnalysisMenu(ctx, AnalysisScreen::Stability, [&ctx](int item) { Choose(ctx, item); });
    RetransformScheme(ctx);
    CloseAnalysisScreen(ctx);
}

}  // namespace vorelin
