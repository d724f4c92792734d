#include "screens/analysis/root_distribution_view.h"
#include "screens/analysis/screen_parts.h"
#include "screens/graph/result_table.h"

namespace vorelin {

namespace {

enum class RootItem {
    Parameter = 1,
    Limits = 2,
    Calculate = 3,
    Separator = 4,
    Continue = 5,
    Table = 6,
    Printer = 7,
    MainMenu = 8,
};

inline constexpr int kBindRootParam = 1;
inline constexpr int kRootLimitsForm = 1;
inline constexpr int kRootTable = 7;

MessageId CalculationRefusal(const State& state) {
    if (!state.bindings.RootParam.IsBound())
        return MessageId::NoVariedParameter;
    if (state.settings.RootPmin >= state.settings.RootPmax)
        return MessageId::WrongVariationInterval;
    return MessageId::None;
}

void Calculate(ScreenContext& ctx) {
    if (const MessageId message = CalculationRefusal(ctx.state); message != MessageId::None) {
        RefuseCalculation(ctx, message);
        return;
    }
    RootDistribution(ctx, RootDistributionMode::Compute);
    ctx.state.ResultsReady = true;
}

void Choose(ScreenContext& ctx, int item) {
    switch (static_cast<RootItem>(item)) {
        case RootItem::Parameter:
            BindParameters(ctx, AnalysisScreen::RootDistribution, kBindRootParam);
            break;
        case RootItem::Limits:
            RangeForm(ctx, kRootLimitsForm);
            break;
        case RootItem::Calculate:
            Calculate(ctx);
            break;
        case RootItem::Continue:
            RootDistribution(ctx, RootDistributionMode::Continue);
            break;
        case RootItem::Table:
            if (ResultsAvailable(ctx))
                ShowTable(ctx, kRootTable);
            break;
        case RootItem::Printer:
            PrinterItem(ctx);
            break;
        case RootItem::Separator:
        case RootItem::MainMenu:
            break;
    }
}

}  // namespace

void RootScreen(ScreenContext& ctx) {
    OpenAnalysisScreen(ctx, AnalysisScreen::RootDistribution);
    RunAnalysisMenu(ctx, AnalysisScreen::RootDistribution, [&ctx](int item) { Choose(ctx, item); });
    RetransformScheme(ctx);
    CloseAnalysisScreen(ctx);
}

}  // namespace vorelin
