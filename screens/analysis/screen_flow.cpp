#include "core/messages.h"
#include "graphics/screen_rect.h"
#include "screens/analysis/screen_parts.h"
#include "screens/model_editor/model_editor.h"
#include "screens/model_editor/result_window.h"
#include "screens/report/print_report.h"
#include "screens/title_screen.h"
#include "screens/widgets/choice_list.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/menu_cursor.h"
#include "screens/widgets/menu_table.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/text.h"
#include "transform/transform_scheme.h"

namespace vorelin {

namespace {

// Refused computations show their panel beside the menu.
inline constexpr int kAnalysisMessageShift = 48;
// "График" or "Таблица" for the printer, beside the printer item.
inline constexpr int kOutputFormListShift = 90;

// The frame composed on page 1 and opened over what page 0 shows.
void ComposeAndOpen(ScreenContext& ctx, AnalysisScreen screen) {
    BeginComposedPicture(ctx);
    DrawAnalysisFrame(ctx, screen);
    OpenComposedPicture(ctx);
}

const AnalysisScreenTable& TableOf(AnalysisScreen screen) {
    switch (screen) {
        case AnalysisScreen::Frequency:
            return FrequencyScreenTable();
        case AnalysisScreen::Transient:
            return TransientScreenTable();
        case AnalysisScreen::RootDistribution:
            return RootScreenTable();
        case AnalysisScreen::Stability:
            break;
    }
    return StabilityScreenTable();
}

}  // namespace

const MenuTable& AnalysisMenu(AnalysisScreen screen) {
    return TableOf(screen).menu;
}

void RunAnalysisScreen(ScreenContext& ctx, AnalysisScreen screen) {
    const AnalysisScreenTable& table = TableOf(screen);
    OpenAnalysisScreen(ctx, screen);
    RunMenu(ctx, table.menu);
    if (table.leave)
        table.leave(ctx);
    CloseAnalysisScreen(ctx);
}

void OpenAnalysisScreen(ScreenContext& ctx, AnalysisScreen screen) {
    ctx.screen.ScreenId = static_cast<std::int16_t>(AnalysisMenu(screen).helpGroup);
    ctx.state.ResultsReady = false;
    ComposeAndOpen(ctx, screen);
}

void CloseAnalysisScreen(ScreenContext& ctx) {
    ReturnToMainMenu(ctx);
}

void RefuseCalculation(ScreenContext& ctx, MessageId message) {
    ShowMessageAndWait(ctx, message, kAnalysisMessageShift);
}

bool ResultsAvailable(ScreenContext& ctx) {
    if (ctx.state.ResultsReady)
        return true;
    Beep(ctx, BeepKind::NoHelp);
    return false;
}

void ItemNotAvailable(ScreenContext& ctx) {
    Beep(ctx, BeepKind::NoHelp);
}

void PrinterItem(ScreenContext& ctx, ResultTable table) {
    if (!ResultsAvailable(ctx))
        return;
    ChoiceList(ctx, ChoiceListKind::OutputForm, kOutputFormListShift);
    if (!ctx.state.settings.OutputCancelled)
        PrintReport(ctx, ReportSource::AnalysisScreen, table);
}

void BindParameters(ScreenContext& ctx, AnalysisScreen screen, BindingMode binding) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    ScreenState& shared = ctx.screen;
    const EditorOutcome outcome = ModelEditor(ctx, EditorRequest{binding});
    ctx.state.bindings.ParamSelectMode = BindingMode::Editing;
    if (outcome == EditorOutcome::LeftForMainMenu) {
        // With no block to bind the editor shows its menu, from which it may leave for the main
        // menu: the title screen then stands where this screen was kept, and the screen is
        // built again, without the lost result.
        ComposeAndOpen(ctx, screen);
        ctx.state.ResultsReady = false;
        SetWriteMode(k, WriteMode::Xor);
        SetColor(k, Colour::White);
        DrawMenuBar(k, shared.MenuItem);
    } else {
        // The editor's curtain left this screen on page 1; the next one brings it back.
        CurtainOpen(ctx, kFullScreen);
    }
    shared.ScreenId = static_cast<std::int16_t>(AnalysisMenu(screen).helpGroup);
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

void RetransformScheme(ScreenContext& ctx) {
    // A failure keeps the last good function, as in the model editor; there is nothing to show
    // it on while leaving.
    AcceptTransformResult(ctx.state, TransformScheme(ctx.state.model));
}

}  // namespace vorelin
