/*
 * Supplies the root distribution screen's menu and its leaving action to the shared menu loop.
 * Calculate needs a bound parameter and a rising interval, so those items come first. ResultsReady
 * links the rest: Calculate sets it, as does Continue when it redraws a kept distribution, and the
 * table and printer items refuse until then.
 */
#include <array>

#include "screens/analysis/menu_texts.h"
#include "screens/analysis/root_distribution_view.h"
#include "screens/analysis/screen_parts.h"
#include "screens/graph/result_table.h"
#include "screens/widgets/screen_text.h"

namespace vorelin {

namespace {

inline constexpr int kRootLimitsForm = 1;
inline constexpr int kRootTable = 7;

MessageId CalculationRefusal(const State& state) {
    if (!state.bindings.RootParam.IsBound())
        return MessageId::NoVariedParameter;
    // Equal limits are refused too: from 2 to 2 nothing would vary.
    if (state.settings.RootPmin >= state.settings.RootPmax)
        return MessageId::WrongVariationInterval;
    return MessageId::None;
}

void Calculate(ScreenContext& ctx) {
    if (const MessageId message = CalculationRefusal(ctx.state); message != MessageId::None) {
        RefuseCalculation(ctx, message);
        return;
    }
    // The flag is set after this call because the computation reads it on entry: when true, the
    // old picture is taken away by exclusive-or first.
    RootDistribution(ctx, RootDistributionMode::Compute);
    ctx.state.ResultsReady = true;
}

void Table(ScreenContext& ctx) {
    if (ResultsAvailable(ctx))
        ShowTable(ctx, kRootTable);
}

// Continue skips the ResultsAvailable test, since it can redraw a distribution kept from an
// earlier visit.
constexpr std::array<MenuEntry, 8> kItems = {{
    {kParameterItem, 82,
     [](ScreenContext& ctx) {
         BindParameters(ctx, AnalysisScreen::RootDistribution, BindingMode::RootParam);
     }},
    {kLimitsItem, 99, [](ScreenContext& ctx) { RangeForm(ctx, kRootLimitsForm); }},
    {kCalculateItem, 56, Calculate},
    {kSeparatorItem, 0, nullptr},
    {kContinueItem, 103,
     [](ScreenContext& ctx) { RootDistribution(ctx, RootDistributionMode::Continue); }},
    {kTableItem, 31, Table},
    {kPrinterItem, 38, [](ScreenContext& ctx) { PrinterItem(ctx, ResultTable::Roots); }},
    {kMainMenuItem, 0, nullptr},
}};
static_assert(AllNineWide(kItems));

}  // namespace

// Leaving puts back the function of the nominal coefficients the trial values replaced.
const AnalysisScreenTable& RootScreenTable() {
    static constexpr AnalysisScreenTable kTable{{5, kItems}, RetransformScheme};
    return kTable;
}

}  // namespace vorelin
