/*
 * Lets the person walk a marker over a grid of nodes and place, delete and mark blocks with the
 * function keys. The last step of the marker, from PrevPos to MarkerPos, gives the ends of a new
 * block; a long line takes its start from an earlier F4 instead. The picture is kept by
 * exclusive-or drawing, so a figure is erased by drawing it again from unchanged model data, and
 * the table is altered only afterwards. Handlers must therefore hand back exclusive-or mode and
 * white to the main loop, which redraws the marker after each extended key.
 */
#include "screens/model_editor/scheme_editor.h"

#include <cstdlib>
#include <vector>

#include "core/messages.h"
#include "core/model_backup.h"
#include "core/scheme_checks.h"
#include "screens/model_editor/block_figures.h"
#include "screens/model_editor/library_operations.h"
#include "screens/model_editor/scheme_key_list.h"
#include "screens/model_editor/scheme_table.h"
#include "screens/widgets/help_screen.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

constexpr PixelPos kFirstNode{24, 18};
// Node centres run from 24 to 456 in steps of 48 and from 18 to 306 in steps of 32, which makes 10
// columns and 10 rows. The limits must stay whole steps apart, or wrapping would put the marker
// between nodes.
constexpr int kGridLeft = 24;
constexpr int kGridRight = 456;
constexpr int kGridTop = 18;
constexpr int kGridBottom = 306;
constexpr int kColumnStep = 48;
constexpr int kRowStep = 32;
// Must stay even for FlashNode to restore the picture; 20 pauses of 50 ms take one second.
constexpr int kFlashCount = 20;
constexpr int kFlashPauseMs = 50;

bool IsNode(int node) {
    return node >= 1 && node <= kNodeCount;
}

// What one key asks to be written into the block table once its pictures are drawn.
struct PendingStore {
    BlockKind kind = BlockKind::None;
    int fromNode = 0;
    int toNode = 0;
};

// Works directly on the model and on the scheme editor's state in the screen context, so the
// marker position outlives the object. Only the pending store belongs to the object itself.
class Editor {
  public:
    explicit Editor(ScreenContext& ctx)
        : ctx_(ctx), gfx_(ctx.gfx), model_(ctx.state.model), ed_(ctx.screen.schemeEditor) {}

    void Run() {
        Enter();
        PointerKeys pointer([this](const PointerEvent& event) { return KeysForClick(event); });
        const PointerScope pointerScope(ctx_.host, pointer);
        for (;;) {
            const Key key = ReadKey(ctx_.host);
            if (!key.extended) {
                if (key.Is(KeyByte::Esc) && TryLeave())
                    return;
                // Undo removes and redraws the marker box itself, because this branch skips the
                // redraw at the end of the loop.
                if (key.Is(KeyByte::CtrlZ))
                    Undo();
                continue;
            }
            const PixelPos before = ed_.MarkerPos;
            // Emptied for each key, so a refused placement cannot store the block of an earlier
            // one.
            store_ = PendingStore{};
            HandleExtended(static_cast<ScanCode>(key.code));
            // Erases the box at the old place and draws it at the new one. If the marker did not
            // move, the two calls cancel and the box drawn earlier stays.
            DrawMarkerBox(gfx_, before);
            DrawMarkerBox(gfx_, ed_.MarkerPos);
            // EditSlot was set by FindSlotFor during this same key. Storing waits until here
            // because erasing a replaced block needs its old entry in the table.
            if (store_.kind != BlockKind::None) {
                StoreBlock(model_, ed_.EditSlot,
                           Block{static_cast<std::int16_t>(store_.fromNode),
                                 static_cast<std::int16_t>(store_.toNode), store_.kind});
            }
        }
    }

  private:
    // A click on a node of the grid (within half a step of it) walks the marker there with the
    // arrows, along the row first, so the node it comes from is the one such a walk passes last;
    // a click on the key list or the status line is that key.
    std::vector<std::uint8_t> KeysForClick(const PointerEvent& event) const {
        std::vector<std::uint8_t> keys;
        if (event.action != PointerAction::Click)
            return keys;
        const int column = NearestStep(event.x, kGridLeft, kColumnStep, kGridRight);
        const int row = NearestStep(event.y, kGridTop, kRowStep, kGridBottom);
        // A point that misses the grid in either direction is offered to the key list.
        if (column < 0 || row < 0)
            return SchemeKeyListKeys(event, ctx_.language);
        // The direct distance is used, never the way around the edge. A click on the marker's own
        // node gives zero for both and asks for no steps.
        const int dx = column - (ed_.MarkerPos.x - kGridLeft) / kColumnStep;
        const int dy = row - (ed_.MarkerPos.y - kGridTop) / kRowStep;
        AppendKey(keys, dx > 0 ? ScanCode::Right : ScanCode::Left, std::abs(dx));
        AppendKey(keys, dy > 0 ? ScanCode::Down : ScanCode::Up, std::abs(dy));
        return keys;
    }

    // The grid step nearest to v (0 at first), or -1 more than half a step off the grid.
    static int NearestStep(int v, int first, int step, int last) {
        // The upper limit is exclusive: x = 480 would give column 10, one past the last. The lower
        // limit keeps negative values away from the division, which rounds towards zero.
        if (v < first - step / 2 || v >= last + step / 2)
            return -1;
        // Adding half a step makes the division round to the nearest node. For x = 100 it gives
        // (100 - 24 + 24) / 48 = 2, the column at x = 120.
        return (v - first + step / 2) / step;
    }

    // The mode and colour are set after the key list and status line are drawn, since the marker
    // box and all later figures depend on them. A long line begun in an earlier visit is
    // forgotten.
    void Enter() {
        RaiseSchemeKeyList(ctx_);
        DrawSchemeStatusLine(ctx_);
        SetTransparentBackground(gfx_);
        SetWriteMode(gfx_, WriteMode::Xor);
        SetColor(gfx_, Colour::White);
        ed_.LongLinePending = 0;
        DrawMarkerBox(gfx_, ed_.MarkerPos);
    }

    void HandleExtended(ScanCode scan) {
        switch (scan) {
            case ScanCode::Up:
                Move(0, -kRowStep);
                break;
            case ScanCode::Down:
                Move(0, kRowStep);
                break;
            case ScanCode::Left:
                Move(-kColumnStep, 0);
                break;
            case ScanCode::Right:
                Move(kColumnStep, 0);
                break;
            case ScanCode::F1:
                PlaceWithMarker(BlockKind::Linear, true);
                break;
            case ScanCode::F2:
                PlaceWithMarker(BlockKind::Inverter, true);
                break;
            case ScanCode::F3:
                PlaceWithMarker(BlockKind::ShortLine, true);
                break;
            case ScanCode::F4:
                LongLineKey();
                break;
            case ScanCode::F5:
                // Unlike F1 to F3, this key keeps a long line start that is waiting for its end.
                PlaceWithMarker(BlockKind::MacroBlock, false);
                break;
            case ScanCode::F6:
                DeleteBlock();
                break;
            case ScanCode::F7:
                SetMark(NodeMark::Input);
                break;
            case ScanCode::F8:
                SetMark(NodeMark::Output);
                break;
            case ScanCode::F9:
                // With no blocks in the table F9 does nothing, and no backup is taken.
                if (model_.BlockCount > 0)
                    Clear();
                break;
            case ScanCode::F10:
                HelpScreen(ctx_, 1, 1);
                break;
            default:
                break;
        }
    }

    // The marker walks the grid and wraps around at the edges of a row or column.
    void Move(int dx, int dy) {
        // Each move replaces PrevPos, so a block placed next runs from the node just left to the
        // node just reached.
        ed_.PrevPos = ed_.MarkerPos;
        int x = ed_.MarkerPos.x + dx;
        int y = ed_.MarkerPos.y + dy;
        // Going left from x = 24 gives -24, which becomes 456; going right from 456 gives 504,
        // which becomes 24.
        if (dy < 0 && y < kGridTop)
            y = kGridBottom;
        if (dy > 0 && y > kGridBottom)
            y = kGridTop;
        if (dx < 0 && x < kGridLeft)
            x = kGridRight;
        if (dx > 0 && x > kGridRight)
            x = kGridLeft;
        ed_.MarkerPos = PixelPos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }

    // Settles where a block from one node to another goes. A block running the same way is
    // erased from the picture (it is about to be replaced); a refusal beeps and leaves EditSlot.
    bool FindSlotFor(int fromNode, int toNode) {
        const SlotSearch search = FindSlot(model_, fromNode, toNode);
        switch (search.outcome) {
            case SlotOutcome::Conflict:
            case SlotOutcome::TableFull:
                Beep(ctx_, BeepKind::Refusal);
                return false;
            case SlotOutcome::Replace:
                // Draws the old block over itself while the table still holds its kind and ends,
                // which removes it before the new figure is drawn.
                DrawBlock(search.slot);
                break;
            case SlotOutcome::Append:
                break;
        }
        ed_.EditSlot = static_cast<std::int16_t>(search.slot);
        return true;
    }

    void PlaceWithMarker(BlockKind kind, bool cancelsLongLine) {
        // Happens before the slot search, so the waiting long line is dropped even if the
        // placement is refused.
        if (cancelsLongLine)
            ed_.LongLinePending = 0;
        const int fromNode = NodeAt(ed_.PrevPos);
        const int toNode = NodeAt(ed_.MarkerPos);
        if (!FindSlotFor(fromNode, toNode))
            return;
        // The figure is drawn at once, but the table entry is only requested; Run writes it after
        // the marker is redrawn.
        DrawBlockFigure(gfx_, kind, ed_.PrevPos, ed_.MarkerPos);
        store_ = PendingStore{kind, fromNode, toNode};
    }

    // The first F4 records where a long line starts, the second places it.
    void LongLineKey() {
        if (ed_.LongLinePending == 0) {
            ed_.LongLineStart = ed_.MarkerPos;
        } else {
            const int fromNode = NodeAt(ed_.LongLineStart);
            const int toNode = NodeAt(ed_.MarkerPos);
            if (FindSlotFor(fromNode, toNode)) {
                DrawBlockFigure(gfx_, BlockKind::LongLine, ed_.LongLineStart, ed_.MarkerPos);
                store_ = PendingStore{BlockKind::LongLine, fromNode, toNode};
            }
        }
        // Switches between 0 and 1 even when the slot was refused, so after a refusal the next F4
        // records a new start.
        ed_.LongLinePending = static_cast<std::int16_t>(1 - ed_.LongLinePending);
    }

    void DeleteBlock() {
        // While a long line is waiting, its start and the marker name the block to delete;
        // otherwise the last step does.
        const PixelPos start = ed_.LongLinePending == 1 ? ed_.LongLineStart : ed_.PrevPos;
        const int index = FindBlock(model_, NodeAt(start), NodeAt(ed_.MarkerPos));
        if (index == 0) {
            Beep(ctx_, BeepKind::Refusal);
            return;
        }
        // The figure must be erased before RemoveBlock, while the index still leads to this
        // block's data.
        DrawBlock(index);
        if (model_.Blocks[index].kind == BlockKind::LongLine)
            ed_.LongLinePending = 0;
        RemoveBlock(model_, index);
    }

    void SetMark(NodeMark which) {
        std::int16_t& node = which == NodeMark::Input ? model_.InputNode : model_.OutputNode;
        // The old mark is erased while the model still holds its node. Setting the mark on the
        // same node again draws it twice and so leaves it visible.
        if (node != 0)
            DrawNodeMark(ctx_, which);
        node = static_cast<std::int16_t>(NodeAt(ed_.MarkerPos));
        DrawNodeMark(ctx_, which);
    }

    // Ctrl+Z: the model before the last clear, load or overwrite, with the marker at A0.
    void Undo() {
        // Done before the restore, as that may change the marker position and the box could then
        // no longer be erased at its old place.
        DrawMarkerBox(gfx_, ed_.MarkerPos);
        if (RestoreModelBackup(ctx_)) {
            ed_.EditSlot = 0;
            ed_.LongLinePending = 0;
        }
        SetWriteMode(gfx_, WriteMode::Xor);
        SetColor(gfx_, Colour::White);
        DrawMarkerBox(gfx_, ed_.MarkerPos);
    }

    void Clear() {
        if (!BackUpModel(ctx_, model_)) {
            // Even when nothing is cleared, Run still draws the marker box twice after this, which
            // cancels only in exclusive-or mode.
            SetWriteMode(gfx_, WriteMode::Xor);
            SetColor(gfx_, Colour::White);
            return;
        }
        // A second drawing of the blocks and marks wipes them from the picture. It has to precede
        // ClearScheme, which takes away the data they are drawn from.
        DrawAllBlocks(ctx_);
        if (model_.InputNode != 0)
            DrawNodeMark(ctx_, NodeMark::Input);
        if (model_.OutputNode != 0)
            DrawNodeMark(ctx_, NodeMark::Output);
        ClearScheme(model_, ctx_.state.bindings);
        // Only the position changes here; Run erases the box at the old place and draws it at the
        // first node.
        ed_.MarkerPos = kFirstNode;
        ed_.EditSlot = 0;
        ed_.LongLinePending = 0;
    }

    // Esc: the first failing check is shown and keeps the person in the editor.
    bool TryLeave() {
        const SchemeExitCheck check = CheckSchemeForExit(model_);
        // Leaving does not erase the marker box; EraseMarker is there to do it.
        if (check.message == MessageId::None)
            return true;
        ShowMessageAndWait(ctx_, check.message, 0);
        SetWriteMode(gfx_, WriteMode::Xor);
        if (check.message == MessageId::WrongNodeConnection && IsNode(check.badNode)) {
            // The marker goes to the node, where the connection is to be mended, as if moved
            // there by keys.
            if (NodeAt(ed_.MarkerPos) != check.badNode) {
                DrawMarkerBox(gfx_, ed_.MarkerPos);
                ed_.PrevPos = ed_.MarkerPos;
                ed_.MarkerPos = NodePosition(check.badNode);
                DrawMarkerBox(gfx_, ed_.MarkerPos);
            }
            FlashNode(check.badNode);
        }
        // Needed on each path, since the flash is run only for a wrong connection at a valid node.
        SetColor(gfx_, Colour::White);
        return false;
    }

    // An even number of exclusive-or boxes, so the picture ends as it began.
    void FlashNode(int node) {
        const PixelPos at = NodePosition(node);
        SetColor(gfx_, Colour::Yellow);
        for (int i = 0; i < kFlashCount; ++i) {
            FillRect(gfx_, at.x - 10, at.y - 7, at.x + 10, at.y + 7);
            Beep(ctx_, BeepKind::Click);
            ctx_.host.Pause(kFlashPauseMs);
        }
        SetColor(gfx_, Colour::White);
    }

    // Sets no mode or colour, so it erases or draws correctly only with those set in Enter still
    // in force. A block with an invalid end is skipped, as in DrawAllBlocks, so both agree on what
    // is in the picture.
    void DrawBlock(int index) {
        const Block& b = model_.Blocks[index];
        if (!IsNode(b.fromNode) || !IsNode(b.toNode))
            return;
        DrawBlockFigure(gfx_, b.kind, NodePosition(b.fromNode), NodePosition(b.toNode));
    }

    ScreenContext& ctx_;
    GraphicsKernel& gfx_;
    SchemeModel& model_;
    SchemeEditorState& ed_;
    PendingStore store_;
};

}  // namespace

void SchemeEditor(ScreenContext& ctx) {
    Editor(ctx).Run();
}

// Works only if the box is on the screen at MarkerPos; otherwise the same call draws one.
void EraseMarker(ScreenContext& ctx) {
    SetWriteMode(ctx.gfx, WriteMode::Xor);
    SetColor(ctx.gfx, Colour::White);
    DrawMarkerBox(ctx.gfx, ctx.screen.schemeEditor.MarkerPos);
}

// Draws the blocks on an empty picture and erases them from a full one. It sets its own mode and
// colour, so it does not depend on what was drawn before.
void DrawAllBlocks(ScreenContext& ctx) {
    const SchemeModel& model = ctx.state.model;
    SetWriteMode(ctx.gfx, WriteMode::Xor);
    SetColor(ctx.gfx, Colour::White);
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        if (!IsNode(b.fromNode) || !IsNode(b.toNode))
            continue;
        DrawBlockFigure(ctx.gfx, b.kind, NodePosition(b.fromNode), NodePosition(b.toNode));
    }
}

// A first call shows the mark and a second one removes it, provided the node in the model is the
// same. White is put back at the end because the marker box and block figures are drawn in it.
void DrawNodeMark(ScreenContext& ctx, NodeMark which) {
    const SchemeModel& model = ctx.state.model;
    const int node = which == NodeMark::Input ? model.InputNode : model.OutputNode;
    if (!IsNode(node))
        return;
    SetWriteMode(ctx.gfx, WriteMode::Xor);
    SetColor(ctx.gfx, Colour::Yellow);
    if (which == NodeMark::Input) {
        DrawInputMarkAt(ctx.gfx, NodePosition(node));
    } else {
        DrawOutputMarkAt(ctx.gfx, NodePosition(node));
    }
    SetColor(ctx.gfx, Colour::White);
}

}  // namespace vorelin
