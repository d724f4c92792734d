/*
 * Runs the optimisation menu in the panel where the analysis menu stands. OptimisationScreen has
 * Enter paint the new items over the old ones, RunSubMenu work through kMenu, and Leave put the
 * analysis menu back. The table ties each item to a function, which opens an editor, list or form,
 * or in the case of Calculate checks the settings and starts the search. Enter and Leave mirror
 * each other, and both rely on ctx.screen.MenuItem naming the analysis item that carried the bar.
 */
#include <array>

#include "analysis/optimisation/optimisation_checks.h"
#include "core/cp866.h"
#include "core/messages.h"
#include "core/scheme_checks.h"
#include "screens/model_editor/model_editor.h"
#include "screens/tuning/tuning_screens.h"
#include "screens/widgets/choice_list.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/menu_cursor.h"
#include "screens/widgets/menu_table.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"
#include "screens/widgets/value_form.h"

namespace vorelin {

namespace {

inline constexpr int kOptimisationHelpGroup = 7;
inline constexpr int kMessageShift = 48;
inline constexpr int kStepCountForm = 3;

// Where the analysis menu's panel ends below the optimisation menu's.
int PanelBottom(const State& state) {
    return state.OptTarget == TargetKind::Frequency ? 180 : 195;
}

// The variable parameters bound in the model editor; with no block that has coefficients there
// is nothing to bind, and the item is refused.
void Parameters(ScreenContext& ctx) {
    if (!HasSelectableBlock(ctx.state.model)) {
        Beep(ctx, BeepKind::Refusal);
        return;
    }
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    ModelEditor(ctx, EditorRequest{BindingMode::OptParam1});
    // The editor's curtain left this screen on page 1; the next one brings it back.
    CurtainOpen(ctx, 0, 0, 639, 349);
    // The editor was opened to bind parameters; the mode goes back to Editing so that the binding
    // request does not outlive this visit.
    ctx.state.bindings.ParamSelectMode = BindingMode::Editing;
    // Names this menu's help group again after the editor; kMenu carries the same number.
    ctx.screen.ScreenId = kOptimisationHelpGroup;
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

void Method(ScreenContext& ctx) {
    ChoiceList(ctx, ChoiceListKind::SearchMethod, 0);
}

// DesiredEditor opens the same table with LimitsKind::Plot.
void Limits(ScreenContext& ctx) {
    LimitsTable(ctx, LimitsKind::Parameters);
}

void StepCount(ScreenContext& ctx) {
    ValueForm(ctx, kStepCountForm);
}

// The checks in their order; the first that fails shows its message until a key.
void Calculate(ScreenContext& ctx) {
    const State& state = ctx.state;
    // Whether requirements are set is passed too, because the search then goes by them and not by
    // the desired points alone.
    const MessageId refusal = OptimisationRefusal(
        state.bindings.OptParamCount, state.bindings.OptParamRange, state.settings.OptMethod,
        state.results.desired, state.settings.OptSteps, state.results.requirements.Any());
    if (refusal != MessageId::None) {
        ShowMessageAndWait(ctx, refusal, kMessageShift);
        return;
    }
    // This is the screen's function taking only the context; it calls the search itself, which has
    // the same name but takes a problem, an objective and an observer.
    RunOptimisation(ctx);
}

inline constexpr TextName kParametersItem = TextName::MenuParameters;
inline constexpr TextName kMethodItem = TextName::MenuMethod;
inline constexpr TextName kLimitsItem = TextName::MenuLimits;
inline constexpr TextName kDesiredItem = TextName::MenuDesired;
inline constexpr TextName kStepCountItem = TextName::MenuStepCount;
inline constexpr TextName kSeparatorItem = TextName::MenuSeparator;
inline constexpr TextName kCalculateItem = TextName::MenuCalculate;
inline constexpr TextName kReturnItem = TextName::MenuReturn;

// The order here is the order on the screen. The separator and the return item have no function,
// and the return item must stay last because Leave takes the bar off the last place. The desired
// item has a second function for the requirements.
constexpr std::array<MenuEntry, 8> kItems = {{
    {kParametersItem, 89, Parameters},
    {kMethodItem, 110, Method},
    {kLimitsItem, 114, Limits},
    {kDesiredItem, 119, DesiredEditor, RequirementsForm},
    {kStepCountItem, 129, StepCount},
    {kSeparatorItem, 0, nullptr},
    {kCalculateItem, 137, Calculate},
    {kReturnItem, 0, nullptr},
}};
// Enter writes these texts over the analysis menu's without clearing the rows, so a text narrower
// than the one beneath would leave its end showing.
static_assert(AllNineWide(kItems));

constexpr MenuTable kMenu{kOptimisationHelpGroup, kItems};

// Item 1 stands at y 38 and item 8 at 143. Colour and background are the caller's, since both
// Enter and Leave draw through this.
void DrawItems(ScreenContext& ctx, std::span<const MenuEntry> items) {
    for (int i = 1; i <= static_cast<int>(items.size()); ++i)
        TextAt(ctx, 543, 23 + 15 * i, items[static_cast<std::size_t>(i - 1)].text);
}

void Enter(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
    // Drawing the analysis menu's bar a second time removes it. This must come before the texts
    // change, while the pixels under the bar are still those it was drawn on.
    DrawMenuBar(k, ctx.screen.MenuItem);
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Black);
    // The optimisation panel ends at 165, so what the analysis panel had below that, down to 180
    // or 195, is blacked out.
    FillRect(k, 525, 165, 635, PanelBottom(ctx.state));
    SetColor(k, Colour::Red);
    FillRect(k, 525, 158, 635, 165);
    SetColor(k, Colour::LightCyan);
    FrameRect(k, 525, 14, 635, 165);
    SetColor(k, Colour::White);
    SetBackground(k, Colour::Brown);
    TextAt(ctx, 538, 15, TextName::OptimisationTitle);
    SetColor(k, Colour::Yellow);
    SetBackground(k, Colour::Red);
    DrawItems(ctx, kItems);
    SetTransparentBackground(k);
    // Exclusive-or and white are left set for the menu bar.
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
}

void Leave(ScreenContext& ctx, std::span<const MenuEntry> analysisItems) {
    GraphicsKernel& k = ctx.gfx;
    SetBackground(k, Colour::Brown);
    SetColor(k, Colour::White);
    SetWriteMode(k, WriteMode::Xor);
    // Removes the sub-menu's own bar, which is expected on the last item, number 8, when
    // RunSubMenu returns.
    DrawMenuBar(k, kMenu.ItemCount());
    SetWriteMode(k, WriteMode::Replace);
    const int bottom = PanelBottom(ctx.state);
    SetColor(k, Colour::Red);
    // Paints back the part of the panel that Enter blacked out, before the frame is drawn round
    // the full height.
    FillRect(k, 525, 165, 635, bottom);
    SetColor(k, Colour::LightCyan);
    FrameRect(k, 525, 14, 635, bottom);
    SetColor(k, Colour::White);
    TextAt(ctx, 538, 15, TextName::OptimisationMenuTitle);
    SetColor(k, Colour::Yellow);
    SetBackground(k, Colour::Red);
    DrawItems(ctx, analysisItems);
    SetColor(k, Colour::White);
    SetWriteMode(k, WriteMode::Xor);
    SetTransparentBackground(k);
    // The analysis menu's bar returns last, over the finished texts, so that a later drawing in
    // the same place can remove it cleanly.
    DrawMenuBar(k, ctx.screen.MenuItem);
}

}  // namespace

// The table is a namespace constant, so the reference stays valid for the whole run.
const MenuTable& OptimisationMenu() {
    return kMenu;
}

void OptimisationScreen(ScreenContext& ctx, std::span<const MenuEntry> analysisItems) {
    Enter(ctx);
    RunSubMenu(ctx, kMenu);
    Leave(ctx, analysisItems);
}

}  // namespace vorelin
