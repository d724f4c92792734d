#include <array>

#include "analysis/frequency_response.h"
#include "graphics/drawing_state.h"
#include "screens/analysis/frequency_view.h"
#include "screens/analysis/menu_texts.h"
#include "screens/analysis/screen_parts.h"
#include "screens/graph/graph.h"
#include "screens/graph/result_table.h"
#include "screens/tuning/tuning_screens.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/screen_text.h"

namespace vorelin {

namespace {

inline constexpr int kFrequencyRangeForm = 0;

void Calculate(ScreenContext& ctx) {
    if (!FrequencyRangeValid(ctx.state.settings)) {
        RefuseCalculation(ctx, MessageId::WrongFrequencyRange);
        return;
    }
    CalculateFrequencyResponse(ctx);
    ctx.state.ResultsReady = true;
    ctx.screen.CurveKind = ctx.state.settings.FreqKind;
}

// The locator and the table read the curve as the kind it was computed for, even when another
// kind has been chosen since.
void Locator(ScreenContext& ctx) {
    if (ResultsAvailable(ctx))
        RunLocator(ctx, GraphKindOf(ctx.screen.CurveKind), LocatorMode::FreeCursor,
                   FrequencyLocatorExtras(ctx));
}

void Table(ScreenContext& ctx) {
    if (ResultsAvailable(ctx))
        ShowTable(ctx, GraphKindOf(ctx.screen.CurveKind));
}

// The amplitude-phase characteristic has no single ordinate to fit; and the curve on the graph
// must be of the kind chosen, which the tuning computes and fits.
void Optimise(ScreenContext& ctx) {
    const FrequencyKind kind = ctx.state.settings.FreqKind;
    if (!ctx.state.ResultsReady || kind == FrequencyKind::AmplitudePhase ||
        kind != ctx.screen.CurveKind) {
        ItemNotAvailable(ctx);
        return;
    }
    ctx.state.OptTarget = TargetKind::Frequency;
    OptimisationScreen(ctx, AnalysisMenu(AnalysisScreen::Frequency).items);
}

constexpr std::array<MenuEntry, 9> kItems = {{
    {kDiagramItem, 43, ChooseFrequencyKind},
    {kFrequencyItem, 51, [](ScreenContext& ctx) { RangeForm(ctx, kFrequencyRangeForm); }},
    {kCalculateItem, 56, Calculate},
    {kSeparatorItem, 0, nullptr},
    {kLocatorItem, 23, Locator},
    {kTableItem, 31, Table},
    {kPrinterItem, 38, [](ScreenContext& ctx) { PrinterItem(ctx, ResultTable::Frequency); }},
    {kOptimiseItem, 60, Optimise},
    {kMainMenuItem, 0, nullptr},
}};
static_assert(AllNineWide(kItems));

// Over the drawn characteristic: F2 the margins with the crossings marked.
void OtherKey(ScreenContext& ctx, const Key& key) {
    const DrawingStateGuard menuState(ctx.gfx);
    if (key.Is(ScanCode::F2))
        ShowMargins(ctx);
}

}  // namespace

const AnalysisScreenTable& FrequencyScreenTable() {
    static constexpr AnalysisScreenTable kTable{{3, kItems, OtherKey}, nullptr};
    return kTable;
}

}  // namespace vorelin
