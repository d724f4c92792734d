/*
 * Runs the model editor from its opening picture to the moment it is left. Run stores the
 * requested mode, composes the screen and then either goes straight to binding parameters or loops
 * over the menu. Each menu command reports through MenuOutcome whether the loop goes on, and Run
 * turns that into the result for the caller. The menu expects replace mode while scheme figures
 * need exclusive-or, so commands that draw the scheme are followed by a switch back. Model,
 * bindings and transfer function live in the shared state and outlast the screen object.
 */
#include "screens/model_editor/model_editor.h"

#include "core/scheme_checks.h"
#include "screens/model_editor/layout.h"
#include "screens/model_editor/library_operations.h"
#include "screens/model_editor/params.h"
#include "screens/model_editor/result_window.h"
#include "screens/model_editor/scheme_editor.h"
#include "screens/report/print_report.h"
#include "screens/title_screen.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

enum class MenuOutcome { Stay, LeaveToMainMenu, ReturnToCaller };

class ModelEditorScreen {
  public:
    explicit ModelEditorScreen(ScreenContext& ctx) : ctx_(ctx), gfx_(ctx.gfx), state_(ctx.state) {}

    EditorOutcome Run(EditorRequest request) {
        // Has to precede Enter, because the layout reads the mode to decide what to draw.
        state_.bindings.ParamSelectMode = request.binding;
        Enter();
        if (InBindingMode()) {
            // When binding is possible the menu is never shown. Otherwise the beep sounds only if
            // blocks exist but none can be selected; an empty scheme goes to the menu silently.
            if (HasSelectableBlock(state_.model)) {
                ParameterStep(ctx_);
                return EditorOutcome::BackToCaller;
            }
            // Nothing to point at: the menu lets the person build the scheme first.
            if (state_.model.BlockCount > 0)
                Beep(ctx_, BeepKind::Refusal);
        }
        for (;;) {
            // Drawn afresh on each pass, because the structure and parameter steps put their own
            // keys on the same bar.
            DrawEditorMenu(ctx_);
            switch (MenuKey()) {
                case MenuOutcome::Stay:
                    break;
                case MenuOutcome::ReturnToCaller:
                    return EditorOutcome::BackToCaller;
                case MenuOutcome::LeaveToMainMenu:
                    LeaveToMainMenu();
                    return EditorOutcome::LeftForMainMenu;
            }
        }
    }

  private:
    bool InBindingMode() const { return state_.bindings.IsBinding(); }

    // The editor screen is composed on page 1 and brought in with the curtain.
    void Enter() {
        BeginComposedPicture(ctx_);
        EditorLayout(ctx_);
        // The scheme goes in with exclusive-or and white over the finished layout, so that drawing
        // it again later with the same settings removes it.
        SetWriteMode(gfx_, WriteMode::Xor);
        SetColor(gfx_, Colour::White);
        if (state_.model.BlockCount > 0)
            DrawAllBlocks(ctx_);
        if (state_.model.InputNode != 0)
            DrawNodeMark(ctx_, NodeMark::Input);
        if (state_.model.OutputNode != 0)
            DrawNodeMark(ctx_, NodeMark::Output);
        // The labels are written with an opaque background, which needs replace mode. Outside
        // binding mode they are left out here and rise into the panel when F2 is pressed.
        SetWriteMode(gfx_, WriteMode::Replace);
        if (InBindingMode())
            DrawCoefficientLabels(ctx_);
        OpenComposedPicture(ctx_);
    }

    // Reads keys until one of the menu's commands has run.
    MenuOutcome MenuKey() {
        // A click on the menu's key bar is its key.
        PointerKeys pointer([this](const PointerEvent& event) {
            return KeyBarKeys(Text(ctx_, kEditorMenuLine), kEditorMenuX, kEditorMenuY, event);
        });
        // Commands run while this scope is still alive, so a window with its own mouse handling,
        // such as the library list, opens its scope inside this one.
        const PointerScope pointerScope(ctx_.host, pointer);
        for (;;) {
            const Key key = ReadKey(ctx_.host);
            // Tested ahead of the filter below, which lets only extended keys through. The result
            // is not needed: restored or refused, the menu comes next, and replace mode is set
            // because a restore leaves exclusive-or.
            if (key.Is(KeyByte::CtrlZ)) {
                RestoreModelBackup(ctx_);
                SetWriteMode(gfx_, WriteMode::Replace);
                return MenuOutcome::Stay;
            }
            if (!key.extended)
                continue;
            switch (static_cast<ScanCode>(key.code)) {
                case ScanCode::F1:
                    EditStructure();
                    return MenuOutcome::Stay;
                case ScanCode::F2:
                    return EditParameters();
                case ScanCode::F3:
                    LoadModel(ctx_);
                    return MenuOutcome::Stay;
                case ScanCode::F4:
                    SaveModel(ctx_);
                    return MenuOutcome::Stay;
                case ScanCode::F5:
                    PrintReport(ctx_, ReportSource::ModelEditor);
                    SetWriteMode(gfx_, WriteMode::Replace);
                    // Leaves only the switch, so the loop reads the next key without the menu
                    // being drawn again.
                    break;
                case ScanCode::F6:
                    return Transform();
                case ScanCode::F7:
                    return MenuOutcome::LeaveToMainMenu;
                default:
                    break;
            }
        }
    }

    void EditStructure() {
        SchemeEditor(ctx_);
        // The marker is removed by drawing it a second time, so this has to come before the switch
        // to replace mode.
        EraseMarker(ctx_);
        SetWriteMode(gfx_, WriteMode::Replace);
        SetColor(gfx_, Colour::LightGrey);
        // Empties the upper panel just inside its frame, leaving the frame and the title strip
        // alone.
        FillRect(gfx_, 488, 18, 637, 129);
        SetColor(gfx_, Colour::White);
    }

    MenuOutcome EditParameters() {
        if (state_.model.BlockCount == 0)
            return MenuOutcome::Stay;
        // A scheme with no blocks is passed over silently, while one whose blocks cannot be
        // selected gets the beep.
        if (!HasSelectableBlock(state_.model)) {
            Beep(ctx_, BeepKind::Refusal);
            return MenuOutcome::Stay;
        }
        RaiseCoefficientLabels(ctx_);
        ParameterStep(ctx_);
        // In binding mode the caller is waiting for the bindings, so the editor ends here;
        // otherwise the menu returns.
        return InBindingMode() ? MenuOutcome::ReturnToCaller : MenuOutcome::Stay;
    }

    MenuOutcome Transform() {
        // A linear block without coefficients would reduce the scheme to 0 / 0.
        if (ReportLinearBlockWithZeroRow(ctx_) != 0)
            return MenuOutcome::Stay;
        // SaveMacro below writes the transfer function held in the state, so the result window is
        // reached only after a successful transformation.
        if (!TransformForEditor(ctx_))
            return MenuOutcome::Stay;
        switch (ResultWindow(ctx_)) {
            case ResultChoice::Return:
                return MenuOutcome::Stay;
            case ResultChoice::SaveMacro:
                // The name box appears over the result window, which is closed only after the
                // macro step is done.
                SaveMacro(ctx_);
                CloseResultWindow(ctx_);
                return MenuOutcome::LeaveToMainMenu;
            case ResultChoice::MainMenu:
                CloseResultWindow(ctx_);
                return MenuOutcome::LeaveToMainMenu;
        }
        // Each listed choice has returned by now; this covers a value outside the enumeration.
        return MenuOutcome::Stay;
    }

    // The title screen is drawn on page 1 and the curtain closes over the editor.
    void LeaveToMainMenu() { ReturnToMainMenu(ctx_); }

    ScreenContext& ctx_;
    GraphicsKernel& gfx_;
    State& state_;
};

}  // namespace

EditorOutcome ModelEditor(ScreenContext& ctx, EditorRequest request) {
    return ModelEditorScreen(ctx).Run(request);
}

}  // namespace vorelin
