#include <array>

#include "analysis/transient_response.h"
#include "screens/analysis/menu_texts.h"
#include "screens/analysis/screen_parts.h"
#include "screens/graph/graph.h"
#include "screens/graph/result_table.h"
#include "screens/widgets/elements.h"

namespace vorelin {

namespace {

inline constexpr int kInputSignalList = 1;
inline constexpr int kTimeForm = 0;
inline constexpr int kStepForm = 1;
inline constexpr int kTransientTable = 8;
inline constexpr std::int16_t kOptimiseTransient = 2;

// The first check that refuses the settings or the model, or MessageId::None.
MessageId CalculationRefusal(const State& state) {
    const AnalysisSettings& s = state.settings;
    if (const MessageId refusal = TransientSettingsRefusal(s.SimTime, s.SimStep);
        refusal != MessageId::None) {
        return refusal;
    }
    return TransientRefusal(state.tf);
}

void Calculate(ScreenContext& ctx) {
    if (const MessageId message = CalculationRefusal(ctx.state); message != MessageId::None) {
        RefuseCalculation(ctx, message);
        return;
    }
    if (CalculateTransient(ctx))
        ctx.state.ResultsReady = true;
}

void Optimise(ScreenContext& ctx) {
    if (!ResultsAvailable(ctx))
        return;
    ctx.state.OptTarget = kOptimiseTransient;
    // The optimisation screen is not part of the program yet.
    ItemNotAvailable(ctx);
}

void Locator(ScreenContext& ctx) {
    if (ResultsAvailable(ctx))
        RunLocator(ctx, kPlainGraph, LocatorMode::FreeCursor);
}

void Table(ScreenContext& ctx) {
    if (ResultsAvailable(ctx))
        ShowTable(ctx, kTransientTable);
}

constexpr std::array<MenuEntry, 10> kItems = {{
    {kInputItem.view(), 71, [](ScreenContext& ctx) { ChoiceList(ctx, kInputSignalList, 0); }},
    {kTimeItem.view(), 74, [](ScreenContext& ctx) { ValueForm(ctx, kTimeForm); }},
    {kStepItem.view(), 79, [](ScreenContext& ctx) { ValueForm(ctx, kStepForm); }},
    {kCalculateItem.view(), 56, Calculate},
    {kSeparatorItem.view(), 0, nullptr},
    {kLocatorItem.view(), 23, Locator},
    {kTableItem.view(), 31, Table},
    {kPrinterItem.view(), 38, PrinterItem},
    {kOptimiseItem.view(), 66, Optimise},
    {kMainMenuItem.view(), 0, nullptr},
}};
static_assert(AllNineWide(kItems));

}  // namespace

const AnalysisScreenTable& TransientScreenTable() {
    static constexpr AnalysisScreenTable kTable{{4, kItems}, nullptr};
    return kTable;
}

}  // namespace vorelin
