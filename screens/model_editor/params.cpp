/*
 * Lets the person pick a block, open it and edit or bind its coefficients, and refuses to finish
 * while a linear block has an all-zero row. Clicks are turned into the key bytes that would have
 * the same effect, so the key loops are the single place where actions happen. The selection frame
 * is drawn in exclusive-or, so each frame drawn must be drawn once more at the same place, in the
 * same mode and colour, before the selection changes. The zero-row check also moves the scheme
 * editor's marker, which is shared through the screen state.
 */
#include "screens/model_editor/params.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/model_backup.h"
#include "core/number_format.h"
#include "core/real6.h"
#include "core/scheme_checks.h"
#include "screens/model_editor/binding.h"
#include "screens/model_editor/layout.h"
#include "screens/model_editor/library_operations.h"
#include "screens/model_editor/selection.h"
#include "screens/widgets/help_screen.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/number_field.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

// Must stay even: the flashes are exclusive-or frames, and 20 of them make 10 pairs that leave the
// picture as it was. With 30 ms after each, the pauses add up to 600 ms.
constexpr int kFlashCount = 20;
constexpr int kFlashPauseMs = 30;
constexpr int kValueWidth = 10;
// The coefficient panel, where a click picks a field.
constexpr int kPanelLeft = 488;
constexpr int kPanelRight = 637;

// The exclusive-or frame around a block; drawing it again removes it.
void DrawBlockFrame(ScreenContext& ctx, int block) {
    const auto frame = BlockFrame(ctx.state.model, block);
    if (frame)
        FrameRect(ctx.gfx, frame->x0, frame->y0, frame->x1, frame->y1);
}

// Holds the one selected block for the length of the step. The model, bindings and graphics are
// references into the context, so edits take effect at once and there is nothing to commit at the
// end.
class ParameterStepRunner {
  public:
    explicit ParameterStepRunner(ScreenContext& ctx)
        : ctx_(ctx), gfx_(ctx.gfx), model_(ctx.state.model), bindings_(ctx.state.bindings) {}

    // Sets no write mode itself, so the first frame is drawn in whatever mode DrawSelectionBar
    // leaves. The loop ends only through F2, when CheckAndFinish finds no zero row; Esc is read
    // and ignored.
    void Run() {
        DrawSelectionBar(ctx_);
        Select(FirstSelectableBlock(model_));
        DrawFrame(selected_);
        PointerKeys pointer([this](const PointerEvent& event) { return KeysForBlockClick(event); });
        const PointerScope pointerScope(ctx_.host, pointer);
        for (;;) {
            const Key key = ReadKey(ctx_.host);
            if (!key.extended) {
                if (key.Is(KeyByte::Enter))
                    OpenSelected();
                continue;
            }
            // F9 and F10 do nothing in binding mode, so the model's coefficients cannot be cleared
            // while they are being bound.
            switch (static_cast<ScanCode>(key.code)) {
                case ScanCode::Left:
                    MoveSelection(PreviousSelectableBlock(model_, selected_));
                    break;
                case ScanCode::Right:
                    MoveSelection(NextSelectableBlock(model_, selected_));
                    break;
                case ScanCode::F9:
                    // The order of the conditions matters: the coefficients are cleared only after
                    // BackUpModel has returned true, so a failed backup leaves them as they are.
                    if (!InBindingMode() && BackUpModel(ctx_, model_))
                        ClearCoefficients(model_, model_.BlockCount);
                    break;
                case ScanCode::F10:
                    if (!InBindingMode())
                        HelpScreen(ctx_, 2, 1);
                    break;
                case ScanCode::F2:
                    if (CheckAndFinish())
                        return;
                    break;
                default:
                    break;
            }
        }
    }

  private:
    bool InBindingMode() const { return bindings_.IsBinding(); }

    // A click on a selectable block steps the selection there with →; a click on the block
    // already selected (the second click of a double click) opens it with Enter; a click on a
    // key of the bar is that key.
    std::vector<std::uint8_t> KeysForBlockClick(const PointerEvent& event) const {
        std::vector<std::uint8_t> keys;
        if (event.action != PointerAction::Click)
            return keys;
        const int target = BlockAt(event.x, event.y);
        if (target == 0) {
            return KeyBarKeys(
                Text(ctx_, InBindingMode() ? kBindingSelectionBarLine : kSelectionBarLine),
                kStepBarX, kStepBarY, event);
        }
        if (target == selected_) {
            AppendKey(keys, KeyByte::Enter);
            return keys;
        }
        // Replays the walk that the → key would make, adding one key per step. If
        // NextSelectableBlock leads from block 1 to 3 to 4, a click on 4 with 1 selected gives two
        // → keys. The limit of BlockCount steps keeps the loop finite if the target is never met.
        for (int block = selected_, steps = 0; steps < model_.BlockCount; ++steps) {
            block = NextSelectableBlock(model_, block);
            AppendKey(keys, ScanCode::Right);
            if (block == target)
                return keys;
        }
        // The keys gathered so far are dropped, so a walk that misses its target does not move the
        // selection part of the way.
        return {};
    }

    // The selectable block whose frame holds (x, y), or 0.
    int BlockAt(int x, int y) const {
        // Blocks are numbered from 1, which leaves 0 free to mean no block. Where frames overlap,
        // the lowest number wins. The corners are put through min and max because x0 or y0 may be
        // the larger one.
        for (int block = 1; block <= model_.BlockCount; ++block) {
            if (!IsSelectable(model_.Blocks[block].kind))
                continue;
            const std::optional<FrameCorners> frame = BlockFrame(model_, block);
            if (frame && x >= std::min(frame->x0, frame->x1) &&
                x <= std::max(frame->x0, frame->x1) && y >= std::min(frame->y0, frame->y1) &&
                y <= std::max(frame->y0, frame->y1))
                return block;
        }
        return 0;
    }

    // A click on a coefficient's row moves the field there with ↑ or ↓.
    static std::vector<std::uint8_t> KeysForFieldClick(const PointerEvent& event, int row) {
        std::vector<std::uint8_t> keys;
        if (event.action != PointerAction::Click || event.x < kPanelLeft || event.x > kPanelRight ||
            event.y < kFirstFieldRow || event.y >= kLastFieldRow + kFieldRowStep)
            return keys;
        // Both rows become field indices counted from 0, so the difference is the number of key
        // presses: from index 1 to index 4 it is three times ↓. A click on the current row asks
        // for zero presses.
        const int target = (event.y - kFirstFieldRow) / kFieldRowStep;
        const int current = (row - kFirstFieldRow) / kFieldRowStep;
        AppendKey(keys, target > current ? ScanCode::Down : ScanCode::Up,
                  std::abs(target - current));
        return keys;
    }

    // The ends of the selected block become the scheme editor's marker positions.
    void Select(int block) {
        selected_ = block;
        const Block& b = model_.Blocks[block];
        // Each end is checked on its own, so an end that is not a valid node leaves its marker
        // position unchanged.
        if (b.fromNode >= 1 && b.fromNode <= kNodeCount)
            ctx_.screen.schemeEditor.PrevPos = NodePosition(b.fromNode);
        if (b.toNode >= 1 && b.toNode <= kNodeCount)
            ctx_.screen.schemeEditor.MarkerPos = NodePosition(b.toNode);
    }

    void DrawFrame(int block) { DrawBlockFrame(ctx_, block); }

    // The old frame has to be removed while selected_ still names the old block. When the new
    // block is the same one, the two draws cancel and redraw, and the frame stays visible.
    void MoveSelection(int block) {
        DrawFrame(selected_);
        Select(block);
        DrawFrame(selected_);
    }

    // Opens according to the kind of block; for kinds other than MacroBlock and Linear nothing
    // happens.
    void OpenSelected() {
        const BlockKind kind = model_.Blocks[selected_].kind;
        if (kind == BlockKind::MacroBlock) {
            LoadMacro(ctx_, selected_);
        } else if (kind == BlockKind::Linear) {
            EnterCoefficients();
        }
    }

    // F2: a linear block with an all-zero row is pointed out and keeps the step open.
    bool CheckAndFinish() {
        // The report leaves exclusive-or mode and white in force, and MoveSelection relies on that
        // to shift the frame.
        if (const int bad = ReportLinearBlockWithZeroRow(ctx_); bad != 0) {
            MoveSelection(bad);  // the selection goes to the block that wants coefficients
            return false;
        }
        // The frame must go before the switch to Replace mode, since in that mode a second drawing
        // would not remove it.
        DrawFrame(selected_);
        SetWriteMode(gfx_, WriteMode::Replace);
        SetColor(gfx_, Colour::LightGrey);
        FillRect(gfx_, 488, 158, 637, 319);
        return true;
    }

    // Zero coefficients are not printed, so their fields stay blank. CoefficientOfField maps the
    // pixel row to the place in Coef, the same mapping the entry loop uses, so a value shows in
    // the field that edits it.
    void ShowValues() {
        SetColor(gfx_, Colour::Black);
        SetBackground(gfx_, Colour::LightGrey);
        for (int row = kFirstFieldRow; row <= kLastFieldRow; row += kFieldRowStep) {
            const CoefRef ref = CoefficientOfField(selected_, row);
            const double value = model_.Coef[ref.row][ref.index];
            if (value != 0.0)
                TextAt(ctx_, kValueColumn, row, FormatScientific(value, kValueWidth));
        }
    }

    // Edits the selected linear block field by field until Esc or a binding ends it, then clears
    // the value area and brings back the selection bar. The block cannot change meanwhile, because
    // the inner loop reads all the keys.
    void EnterCoefficients() {
        SetWriteMode(gfx_, WriteMode::Replace);
        DrawEntryBar(ctx_);
        ShowValues();
        int row = kFirstFieldRow;
        const std::string_view bar =
            Text(ctx_, InBindingMode() ? kBindingEntryBarLine : kEntryBarLine);
        // The row is captured by reference because the number of arrow keys depends on the field
        // that is current at the time of the click. A click that yields no field keys is tried on
        // the key bar.
        PointerKeys pointer([&row, bar](const PointerEvent& event) {
            std::vector<std::uint8_t> keys = KeysForFieldClick(event, row);
            return keys.empty() ? KeyBarKeys(bar, kStepBarX, kStepBarY, event) : keys;
        });
        const PointerScope pointerScope(ctx_.host, pointer);
        for (;;) {
            const NumberEntry entry = NumberField(ctx_, Colour::Black, Colour::LightGrey, 1,
                                                  kValueColumn, row, NumberRange::ModelFile);
            const EntryKeyCode key = entry.key;
            // Taken before the arrow keys change the row, so the value goes to the field it was
            // typed in.
            const CoefRef ref = CoefficientOfField(selected_, row);
            // One binding ends the entry, whether or not BindCoefficient returned a line to show.
            if (key == EntryKeyCode::Bind) {
                const int line = BindCoefficient(bindings_, ref);
                if (line > 0)
                    BindingLine(ctx_, ref, line);
            }
            // A typed value is stored whichever key ended the field, Esc included. In binding mode
            // it is ignored.
            if (entry.value && !InBindingMode()) {
                // Held as it will be saved, so a model computes the same after a save and load.
                model_.Coef[ref.row][ref.index] = RoundToReal6(*entry.value);
            }
            if (key == EntryKeyCode::Up)
                row = FieldRowAbove(row);
            if (key == EntryKeyCode::DownOrEnter)
                row = FieldRowBelow(row);
            // Esc leaves the fields but does not undo values already stored.
            if (key == EntryKeyCode::Esc || key == EntryKeyCode::Bind)
                break;
        }
        // Only the value column, from x = 535, is wiped here; CheckAndFinish wipes the whole panel
        // from x = 488.
        SetWriteMode(gfx_, WriteMode::Replace);
        SetColor(gfx_, Colour::LightGrey);
        FillRect(gfx_, 535, 158, 637, 319);
        DrawSelectionBar(ctx_);
    }

    ScreenContext& ctx_;
    GraphicsKernel& gfx_;
    SchemeModel& model_;
    ParameterBindings& bindings_;
    int selected_ = 0;
};

}  // namespace

void ParameterStep(ScreenContext& ctx) {
    ParameterStepRunner(ctx).Run();
}

int ReportLinearBlockWithZeroRow(ScreenContext& ctx) {
    const int bad = FirstLinearBlockWithZeroRow(ctx.state.model);
    if (bad == 0)
        return 0;
    // The marker goes to the block, so the scheme editor opens on it.
    const Block& block = ctx.state.model.Blocks[bad];
    // Both ends must be valid before either position is set, so the marker pair describes this
    // block or stays as it was.
    if (block.fromNode >= 1 && block.fromNode <= kNodeCount && block.toNode >= 1 &&
        block.toNode <= kNodeCount) {
        ctx.screen.schemeEditor.PrevPos = NodePosition(block.fromNode);
        ctx.screen.schemeEditor.MarkerPos = NodePosition(block.toNode);
    }
    ShowMessageAndWait(ctx, MessageId::WrongBlockCoefficients, 0);
    // Set again after the message, because the flashing works only if each second frame cancels
    // the one before it.
    SetWriteMode(ctx.gfx, WriteMode::Xor);
    SetColor(ctx.gfx, Colour::White);
    for (int i = 0; i < kFlashCount; ++i) {
        DrawBlockFrame(ctx, bad);
        Beep(ctx, BeepKind::Click);
        ctx.host.Pause(kFlashPauseMs);
    }
    return bad;
}

}  // namespace vorelin
