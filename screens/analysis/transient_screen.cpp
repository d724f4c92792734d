#include "analysis/transient_response.h"
#include "screens/analysis/screen_parts.h"
#include "screens/graph/graph.h"
#include "screens/graph/result_table.h"
#include "screens/widgets/elements.h"

namespace vorelin {

namespace {

enum class TransientItem {
    Input = 1,
    Time = 2,
    Step = 3,
    Calculate = 4,
    Separator = 5,
    Locator = 6,
    Table = 7,
    Printer = 8,
    Optimise = 9,
    MainMenu = 10,
};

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

void Choose(ScreenContext& ctx, int item) {
    switch (static_cast<TransientItem>(item)) {
        case TransientItem::Input:
            ChoiceList(ctx, kInputSignalList, 0);
            break;
        case TransientItem::Time:
            ValueForm(ctx, kTimeForm);
            break;
        case TransientItem::Step:
            ValueForm(ctx, kStepForm);
            break;
        case TransientItem::Calculate:
            Calculate(ctx);
            break;
        case TransientItem::Locator:
            if (ResultsAvailable(ctx))
                RunLocator(ctx, kPlainGraph, LocatorMode::FreeCursor);
            break;
        case TransientItem::Table:
            if (ResultsAvailable(ctx))
                ShowTable(ctx, kTransientTable);
            break;
        case TransientItem::Printer:
            PrinterItem(ctx);
            break;
        case TransientItem::Optimise:
            Optimise(ctx);
            break;
        case TransientItem::Separator:
        case TransientItem::MainMenu:
            break;
    }
}

}  // namespace

void TransientScreen(ScreenContext& ctx) {
    OpenAnalysisScreen(ctx, AnalysisScreen::Transient);
    RunAnalysisMenu(ctx, AnalysisScreen::Transient, [&ctx](int item) { Choose(ctx, item); });
    CloseAnalysisScreen(ctx);
}

}  // namespace vorelin
