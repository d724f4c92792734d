/*
 * Shows a library as a scrolling table of names and returns the one the person picks.
 * LibrarySelector opens the window and reads the directory, and hands a list that is not empty to
 * Selector, whose loop moves a highlight bar until Enter or Esc. Mouse events are translated into
 * the same key presses, so the loop has a single path for both. The bar is drawn in exclusive-or
 * and removed by drawing it again, which works only while the drawn bar agrees with the current
 * index and first row. The index arithmetic stands apart in free functions that touch no screen
 * state.
 */
#include "screens/model_editor/library_selector.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/cp866.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

constexpr int kNameX = 24;
constexpr int kNameY = 132;
// Names step by 110 pixels and bars by 112, so a name sits slightly further left in its bar in
// each column. In the last column the name starts at 354 and the bar spans 352 to 456, which still
// holds 12 characters of 8 pixels.
constexpr int kNameColumnStep = 110;
constexpr int kRowStep = 15;
constexpr int kBarColumnStep = 112;
constexpr int kBarLeft = 16;
constexpr int kBarRight = 120;
constexpr int kBarTop = 131;
// Rows 131 to 145 are 15 pixels high, the same as kRowStep, so neighbouring bars touch without
// overlapping and the mouse finds no gap between rows.
constexpr int kBarBottom = 145;
// The window's frame: a click outside it closes the list.
constexpr int kFrameLeft = 12;
constexpr int kFrameTop = 115;
constexpr int kFrameRight = 466;
constexpr int kFrameBottom = 308;
// A name wider than a column is shown cut with a mark at its end, so it is not taken for a
// shorter name; choosing it loads the file by its whole name.
constexpr std::size_t kShownNameLength = 12;
constexpr auto kCutMark = "→"_cp866;
// Marks beside the last column when rows lie above or below the view.
constexpr int kScrollMarkX = 457;

// The list must hold at least one name, because the bar is drawn and Enter indexes the list
// without a check. Between key presses exactly one bar is on the screen, at current_.
class Selector {
  public:
    Selector(ScreenContext& ctx, std::vector<std::string> names)
        : ctx_(ctx), gfx_(ctx.gfx), names_(std::move(names)) {}

    bool Run() {
        DrawNames();
        // DrawNames leaves replace mode behind; the bar needs exclusive-or from here on, so that
        // Highlight can erase it.
        SetWriteMode(gfx_, WriteMode::Xor);
        SetColor(gfx_, Colour::Yellow);
        DrawBar(current_);
        const int count = static_cast<int>(names_.size());
        PointerKeys pointer([this](const PointerEvent& event) { return KeysFor(event); });
        const PointerScope pointerScope(ctx_.host, pointer);
        for (;;) {
            const Key key = ReadKey(ctx_.host);
            if (key.Is(KeyByte::Enter)) {
                // Takes the full name from the list, not the shortened one on the screen.
                ctx_.screen.SelectedFile = names_[static_cast<std::size_t>(current_)];
                return true;
            }
            if (key.Is(KeyByte::Esc))
                return false;
            // Ordinary characters are dropped before the scan code is looked at, because the
            // numbers overlap: "H" and the Up arrow are both 72 on a PC.
            if (!key.extended)
                continue;
            ListMove move;
            switch (static_cast<ScanCode>(key.code)) {
                case ScanCode::Up:
                    move = ListMove::Up;
                    break;
                case ScanCode::Down:
                    move = ListMove::Down;
                    break;
                case ScanCode::Left:
                    move = ListMove::Left;
                    break;
                case ScanCode::Right:
                    move = ListMove::Right;
                    break;
                default:
                    continue;
            }
            Highlight(MoveInList(current_, move, count));
        }
    }

  private:
    // Moving over a name brings the bar there with ← →, a click on it also chooses it with
    // Enter, a click outside the window is Esc, the wheel moves the bar a row per notch.
    std::vector<std::uint8_t> KeysFor(const PointerEvent& event) const {
        std::vector<std::uint8_t> keys;
        if (event.action == PointerAction::Wheel) {
            // A turn of several notches becomes that many arrow presses, each of which can scroll
            // or wrap as on the keyboard.
            AppendKey(keys, event.notches > 0 ? ScanCode::Up : ScanCode::Down,
                      std::abs(event.notches));
            return keys;
        }
        const bool click = event.action == PointerAction::Click;
        if (event.action != PointerAction::Move && !click)
            return keys;
        // Tested before the search for a name, which gives -1 both outside the window and in the
        // empty space inside it. Only the first of these closes the list.
        if (click && (event.x < kFrameLeft || event.x > kFrameRight || event.y < kFrameTop ||
                      event.y > kFrameBottom)) {
            AppendKey(keys, KeyByte::Esc);
            return keys;
        }
        const int index = IndexAt(event.x, event.y);
        if (index < 0)
            return keys;
        // With the bar on name 2 and the pointer over name 9, this sends seven Right keys. Both
        // names are in view, and so are those between them, so the moves neither scroll nor wrap
        // and the name stays under the pointer.
        AppendKey(keys, index > current_ ? ScanCode::Right : ScanCode::Left,
                  std::abs(index - current_));
        if (click)
            AppendKey(keys, KeyByte::Enter);
        return keys;
    }

    // The name whose bar covers (x, y) in the rows in view, or -1.
    int IndexAt(int x, int y) const {
        // The tests repeat the rectangles of DrawBar. With firstRow_ = 2 the point (130, 150) lies
        // in column 1 (128 to 232) and view row 1 (146 to 160), which gives name (2 + 1) * 4 + 1 =
        // 13. Points between columns, such as x = 124, belong to no name.
        for (int c = 0; c < kLibraryColumns; ++c) {
            if (x < kBarLeft + kBarColumnStep * c || x > kBarRight + kBarColumnStep * c)
                continue;
            for (int r = 0; r < kLibraryVisibleRows; ++r) {
                if (y < kBarTop + kRowStep * r || y > kBarBottom + kRowStep * r)
                    continue;
                const int index = (firstRow_ + r) * kLibraryColumns + c;
                // The last row may be only partly filled, so a cell can lie in the table and still
                // have no name.
                return index < static_cast<int>(names_.size()) ? index : -1;
            }
        }
        return -1;
    }

    int RowOf(int index) const { return index / kLibraryColumns; }
    int ColumnOf(int index) const { return index % kLibraryColumns; }
    // Counted from 0 over the whole list: 40 names end in row 9 and fit the view, while 41 end in
    // row 10 and make it scroll.
    int LastRow() const { return RowOf(static_cast<int>(names_.size()) - 1); }

    void Highlight(int next) {
        const int firstRow = FirstRowInView(firstRow_, next);
        if (firstRow != firstRow_) {
            // Both values have to change before drawing, since names and bar are placed relative
            // to firstRow_. The old bar needs no erasing, because DrawNames clears the whole table
            // when the list is long enough to scroll.
            firstRow_ = firstRow;
            current_ = next;
            DrawNames();
            SetWriteMode(gfx_, WriteMode::Xor);
            SetColor(gfx_, Colour::Yellow);
            DrawBar(current_);
            return;
        }
        // Without scrolling, the first call removes the old bar and the second draws the new one;
        // the index has to change between them.
        DrawBar(current_);
        current_ = next;
        DrawBar(current_);
    }

    // Names of the rows in view, in write mode 0 on the black inside of the frame.
    void DrawNames() {
        SetWriteMode(gfx_, WriteMode::Replace);
        // A list that fits the view is drawn only once, on the freshly blackened window, so it
        // needs no clearing.
        if (LastRow() >= kLibraryVisibleRows) {
            SetColor(gfx_, Colour::Black);
            FillRect(gfx_, 14, kNameY - 1, 464, kNameY + kRowStep * kLibraryVisibleRows);
        }
        SetColor(gfx_, Colour::Yellow);
        const int count = static_cast<int>(names_.size());
        for (int j = firstRow_ * kLibraryColumns; j < count; ++j) {
            const int r = RowOf(j) - firstRow_;
            if (r >= kLibraryVisibleRows)
                break;
            const std::string& name = names_[static_cast<std::size_t>(j)];
            // Converted before cutting, so that the length counts characters: in UTF-8 a Cyrillic
            // letter takes two bytes and a cut could split it.
            const std::string shown = ShownName(Utf8ToCp866(name));
            TextAt(ctx_, kNameX + kNameColumnStep * ColumnOf(j), kNameY + kRowStep * r, shown);
        }
        if (firstRow_ > 0)
            TextAt(ctx_, kScrollMarkX, kNameY, "↑"_cp866);
        if (firstRow_ + kLibraryVisibleRows <= LastRow()) {
            TextAt(ctx_, kScrollMarkX, kNameY + kRowStep * (kLibraryVisibleRows - 1), "↓"_cp866);
        }
    }

    // The index must lie in a row in view; the rectangle would otherwise fall outside the table.
    void DrawBar(int index) {
        const int c = ColumnOf(index);
        const int r = RowOf(index) - firstRow_;
        FillRect(gfx_, kBarLeft + kBarColumnStep * c, kBarTop + kRowStep * r,
                 kBarRight + kBarColumnStep * c, kBarBottom + kRowStep * r);
    }

    ScreenContext& ctx_;
    GraphicsKernel& gfx_;
    std::vector<std::string> names_;
    // Position in the whole list, not in the view.
    int current_ = 0;
    int firstRow_ = 0;
};

}  // namespace

std::string ShownName(const std::string& name) {
    // A name of eight characters with a four-character extension such as .mod makes 12 and is
    // shown whole.
    if (name.size() <= kShownNameLength)
        return name;
    return name.substr(0, kShownNameLength - 1) + kCutMark.str();
}

int MoveInList(int current, ListMove move, int count) {
    const int last = count - 1;
    int next = current;
    switch (move) {
        case ListMove::Up:
            next = current - kLibraryColumns;
            break;
        case ListMove::Down:
            next = current + kLibraryColumns;
            break;
        case ListMove::Left:
            next = current - 1;
            break;
        case ListMove::Right:
            next = current + 1;
            break;
    }
    // Overshooting goes to the very end of the list and does not keep the column. With 10 names,
    // Up from 1 gives -3 and so 9, and Down from 9 gives 13 and so 0.
    if (next < 0)
        return last;
    if (next > last)
        return 0;
    return next;
}

int FirstRowInView(int firstRow, int current) {
    const int row = current / kLibraryColumns;
    if (row < firstRow)
        return row;
    // Scrolls just far enough to bring the row in at the bottom: from first row 0, name 40 is in
    // row 10 and the view starts at 10 - 10 + 1 = 1.
    if (row >= firstRow + kLibraryVisibleRows)
        return row - kLibraryVisibleRows + 1;
    return firstRow;
}

bool LibrarySelector(ScreenContext& ctx, LibraryKind kind) {
    GraphicsKernel& gfx = ctx.gfx;
    SetWriteMode(gfx, WriteMode::Replace);
    SetBackground(gfx, Colour::Black);
    // The window is composed on page 1, so the curtain can reveal it finished instead of showing
    // it being drawn.
    SetPages(gfx, 1, 1);
    SetColor(gfx, Colour::Black);
    FillRect(gfx, 8, 95, 480, 320);
    SetColor(gfx, Colour::White);
    FrameRect(gfx, kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
    if (kind == LibraryKind::Models) {
        TextAt(ctx, 200, 109, TextName::LibraryModels);
    } else {
        TextAt(ctx, 200, 109, TextName::LibraryMacros);
    }
    Beep(ctx, BeepKind::WindowOpens);
    SetPages(gfx, 0, 0);
    CurtainOpen(ctx, 8, 109, 464, 309);
    SetColor(gfx, Colour::Yellow);

    std::vector<std::string> names = ListLibrary(ctx.workDir, kind);
    bool chosen = false;
    if (names.empty()) {
        if (kind == LibraryKind::Models) {
            TextAt(ctx, 140, 210, TextName::NoModelFiles);
        } else {
            TextAt(ctx, 125, 210, TextName::NoMacroFiles);
        }
        // With nothing to choose, the message stays until a key or click, and the result remains
        // false.
        WaitForAnyKeyOrClick(ctx.host);
    } else {
        chosen = Selector(ctx, std::move(names)).Run();
    }
    // The selector ends in exclusive-or, so replace mode is set again before the window is taken
    // away.
    SetWriteMode(gfx, WriteMode::Replace);
    CurtainClose(ctx, 8, 109, 464, 309);
    return chosen;
}

}  // namespace vorelin
