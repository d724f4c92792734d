/*
 * Shows a small window of numbers and lets the user edit them in place, either the plot's X and Y
 * limits or the minimum, maximum and step of each bound parameter. Run composes the window on page
 * 1, opens it with a curtain, edits and closes it again. Edit walks a number field over the cells,
 * and mouse clicks are turned into the same keys it already handles. Values are written straight
 * into the state as each field is left, so Esc closes the window without undoing earlier entries.
 */
#include <cstdlib>
#include <vector>

#include "core/number_format.h"
#include "screens/tuning/tuning_screens.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/number_field.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

// Eleven characters of 8 pixels take 88 of the 104 pixels of a column, which leaves a gap of 16.
inline constexpr int kValueWidth = 11;
inline constexpr int kFirstColumnX = 160;
inline constexpr int kColumnPitch = 104;
inline constexpr int kFirstRowY = 72;
inline constexpr int kRowPitch = 14;
// All five row numbers are drawn even when fewer parameters are bound; rows_ limits the values and
// the cursor.
inline constexpr int kParameterRows = 5;
// The field: yellow on black, left by any arrow key, Enter or Esc.
inline constexpr Colour kFieldFg = Colour::Yellow;
inline constexpr Colour kFieldBg = Colour::Black;
inline constexpr int kFieldMode = 2;
// The window, where a click outside is Esc; the bottom is raised by d for the plot's table.
inline constexpr int kWindowLeft = 112;
inline constexpr int kWindowRight = 463;
inline constexpr int kWindowTop = 49;
inline constexpr int kWindowBottom = 162;
inline constexpr int kGlyphWidth = 8;

// One class serves both kinds of table. The constructor turns the kind into d_, rows_ and
// lastColumnX_, which drawing, clicks and cursor movement all go by.
class Table {
  public:
    Table(ScreenContext& ctx, LimitsKind kind)
        : ctx_(ctx),
          k_(ctx.gfx),
          kind_(kind),
          d_(kind == LimitsKind::Plot ? 45 : 0),
          rows_(kind == LimitsKind::Plot ? 2 : ctx.state.bindings.OptParamCount),
          lastColumnX_(kind == LimitsKind::Plot ? 264 : 368) {}

    void Run() {
        Compose();
        // The window is complete on page 1 by now; the curtain and the number fields work with
        // page 0 selected.
        SetPages(k_, 0, 0);
        CurtainOpen(ctx_, 112, 50, 456, 161 - d_);
        Edit();
        // The rectangle must be the one the curtain opened, including the shift by d_.
        CurtainClose(ctx_, 112, 50, 456, 161 - d_);
        SetColor(k_, Colour::White);
        SetWriteMode(k_, WriteMode::Replace);
    }

  private:
    void Compose() {
        SetPages(k_, 1, 1);
        SetWriteMode(k_, WriteMode::Replace);
        SetColor(k_, Colour::Black);
        FillRect(k_, 112, 49, 464, 163 - d_);
        SetColor(k_, Colour::LightGrey);
        FillRect(k_, 112, 49, 463, 64);
        FillRect(k_, 112, 146 - d_, 463, 162 - d_);
        SetColor(k_, Colour::White);
        FrameRect(k_, 112, 49, 463, 162 - d_);
        SetTransparentBackground(k_);
        SetColor(k_, Colour::Blue);
        TextAt(ctx_, 120, 51,
               kind_ == LimitsKind::Plot ? Text(ctx_, TextName::LimitsHeadRosenbrock)
                                         : Text(ctx_, TextName::LimitsHead));
        TextAt(ctx_, 144, 148 - d_, TextName::LimitsKeys);
        if (kind_ == LimitsKind::Plot) {
            const PlotLimits& limits = ctx_.state.results.limits;
            SetColor(k_, Colour::White);
            TextAt(ctx_, 120, 72, "X");
            TextAt(ctx_, 120, 86, "Y");
            SetColor(k_, Colour::Yellow);
            TextAt(ctx_, 160, 72, FormatScientific(limits.Xmin, kValueWidth));
            TextAt(ctx_, 264, 72, FormatScientific(limits.Xmax, kValueWidth));
            TextAt(ctx_, 160, 86, FormatScientific(limits.Ymin, kValueWidth));
            TextAt(ctx_, 264, 86, FormatScientific(limits.Ymax, kValueWidth));
            // The plot's table has neither row numbers nor a step column, so it is finished here.
            return;
        }
        SetColor(k_, Colour::White);
        // 14 * i + 58 gives 72 for row 1 and 128 for row 5. It has to match kFirstRowY and
        // kRowPitch, which place the field and decode the clicks.
        for (int i = 1; i <= kParameterRows; ++i)
            TextAt(ctx_, 128, 14 * i + 58, std::to_string(i));
        SetColor(k_, Colour::Yellow);
        for (int i = 1; i <= rows_; ++i) {
            const ParamRange& r = ctx_.state.bindings.OptParamRange[i];
            TextAt(ctx_, 160, 14 * i + 58, FormatScientific(r.min, kValueWidth));
            TextAt(ctx_, 264, 14 * i + 58, FormatScientific(r.max, kValueWidth));
            TextAt(ctx_, 368, 14 * i + 58, FormatScientific(r.step, kValueWidth));
        }
    }

    // A click on a cell walks the field there with the arrows; a click outside the window is
    // Esc.
    std::vector<std::uint8_t> KeysForClick(const PointerEvent& event, int row, int column) const {
        std::vector<std::uint8_t> keys;
        if (event.action != PointerAction::Click)
            return keys;
        if (event.x < kWindowLeft || event.x > kWindowRight || event.y < kWindowTop ||
            event.y > kWindowBottom - d_) {
            AppendKey(keys, KeyByte::Esc);
            return keys;
        }
        // The last column's x gives the number of columns: (264 - 160) / 104 + 1 = 2 for the plot,
        // and 3 for x 368.
        const int columns = (lastColumnX_ - kFirstColumnX) / kColumnPitch + 1;
        // A click at (270, 90) gives column 110 / 104 + 1 = 2 and row 18 / 14 + 1 = 2.
        const int targetColumn = (event.x - kFirstColumnX) / kColumnPitch + 1;
        const int targetRow = (event.y - kFirstRowY) / kRowPitch + 1;
        // The tests against the first column and row are needed because integer division rounds
        // towards zero: x = 155 would otherwise count as column 1. The last test drops clicks in
        // the gap between columns: x = 250 is 90 pixels into column 1, past its 88 pixels of text.
        if (event.x < kFirstColumnX || event.y < kFirstRowY || targetColumn > columns ||
            targetRow > rows_ ||
            event.x - kFirstColumnX - (targetColumn - 1) * kColumnPitch >=
                kValueWidth * kGlyphWidth)
            return keys;
        // The target lies within the table, so none of these steps is stopped at an edge in Edit.
        // From row 1, column 1 to row 2, column 2 it takes one Down and one Right.
        AppendKey(keys, targetRow > row ? ScanCode::Down : ScanCode::Up, std::abs(targetRow - row));
        AppendKey(keys, targetColumn > column ? ScanCode::Right : ScanCode::Left,
                  std::abs(targetColumn - column));
        return keys;
    }

    // Returns a reference into the state, so an assignment takes effect at once. Rows and columns
    // count from 1; any plot row other than 1 is taken as Y.
    double& Cell(int row, int column) {
        if (kind_ == LimitsKind::Plot) {
            PlotLimits& limits = ctx_.state.results.limits;
            if (row == 1)
                return column == 1 ? limits.Xmin : limits.Xmax;
            return column == 1 ? limits.Ymin : limits.Ymax;
        }
        ParamRange& r = ctx_.state.bindings.OptParamRange[row];
        return column == 1 ? r.min : column == 2 ? r.max : r.step;
    }

    // The field refuses a text that is not a number, so whatever comes back is one; nothing
    // typed keeps the old value.
    void Edit() {
        // row and column name the cell while x and y place its field, so each move must change
        // both: x is 160 + 104 * (column - 1). The click lambda below reads row and column by
        // reference and so sees the current cell.
        int row = 1;
        int column = 1;
        int x = kFirstColumnX;
        int y = kFirstRowY;
        PointerKeys pointer(
            [&](const PointerEvent& event) { return KeysForClick(event, row, column); });
        const PointerScope pointerScope(ctx_.host, pointer);
        for (;;) {
            const NumberEntry entry = NumberField(ctx_, kFieldFg, kFieldBg, kFieldMode, x, y);
            // Stored before the key is handled, because the moves below change which cell row and
            // column mean. The key that ended the entry is not looked at here.
            if (entry.value)
                Cell(row, column) = *entry.value;
            switch (entry.key) {
                case EntryKeyCode::Up:
                    if (row > 1) {
                        y -= kRowPitch;
                        --row;
                    }
                    break;
                // Enter acts as Down. On the last row the cursor stays, and the loop opens the
                // field on the same cell again.
                case EntryKeyCode::DownOrEnter:
                    if (row < rows_) {
                        y += kRowPitch;
                        ++row;
                    }
                    break;
                case EntryKeyCode::Left:
                    if (x > kFirstColumnX) {
                        x -= kColumnPitch;
                        --column;
                    }
                    break;
                case EntryKeyCode::Right:
                    if (x < lastColumnX_) {
                        x += kColumnPitch;
                        ++column;
                    }
                    break;
                case EntryKeyCode::Esc:
                    return;
                default:
                    break;
            }
        }
    }

    ScreenContext& ctx_;
    GraphicsKernel& k_;
    LimitsKind kind_;
    // Pixels by which the foot and the bottom edge are raised: with 45 the frame ends at y 117
    // instead of 162.
    int d_;
    int rows_;
    // Left edge of the last column, where Right stops: 264 is the second column and 368 the third.
    int lastColumnX_;
};

}  // namespace

void LimitsTable(ScreenContext& ctx, LimitsKind kind) {
    Table(ctx, kind).Run();
}

}  // namespace vorelin
