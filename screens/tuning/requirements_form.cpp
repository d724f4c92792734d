/*
 * Shows a form with one row per figure, where the user sets an upper bound, a lower bound or
 * neither, and may mark one figure to be minimised. Run composes the form on page 1, opens it with
 * a curtain and leaves the keys to Edit. Changes go directly into the requirements in the state,
 * so Esc closes the form but takes nothing back. The cell cursor is an exclusive-or rectangle, and
 * Edit removes it before anything under it is redrawn.
 */
#include <array>
#include <string_view>

#include "core/number_format.h"
#include "screens/tuning/tuning_screens.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/number_field.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kLeft = 112;
inline constexpr int kRight = 463;
inline constexpr int kTop = 49;
inline constexpr int kNameX = 120;
inline constexpr std::array<int, 2> kColumnX = {240, 344};  // at most, at least
inline constexpr int kMinimiseX = 440;
inline constexpr int kFirstRowY = 72;
inline constexpr int kRowPitch = 14;
// The foot follows the number of figures: ten rows give 72 + 140 + 2 = 214, and a bottom edge at
// 230.
inline constexpr int kFootTop = kFirstRowY + kRowPitch * kFigureCount + 2;
inline constexpr int kBottom = kFootTop + 16;
inline constexpr int kValueWidth = 11;
// Wide enough for eleven characters of 8 pixels, 88 in all. The first column's cell then ends at
// 330, clear of the second at 344.
inline constexpr int kCellWidth = 90;
// The field: yellow on black, left by Enter or Esc.
inline constexpr Colour kFieldFg = Colour::Yellow;
inline constexpr Colour kFieldBg = Colour::Black;
inline constexpr int kFieldMode = 0;

// In the order of Figure.
inline constexpr std::array<TextName, kFigureCount> kNames = {
    TextName::RequirementOvershoot,   TextName::RequirementUndershoot,
    TextName::RequirementRiseTime,    TextName::RequirementSettlingTime,
    TextName::RequirementStepPeak,    TextName::RequirementGainMarginDb,
    TextName::RequirementPhaseMargin, TextName::RequirementStabilityMargin,
    TextName::RequirementBandwidth,   TextName::RequirementPeakGain,
};

class Form {
  public:
    explicit Form(ScreenContext& ctx)
        : ctx_(ctx), k_(ctx.gfx), requirements_(ctx.state.results.requirements) {}

    void Run() {
        Compose();
        SetPages(k_, 0, 0);
        CurtainOpen(ctx_, kLeft, kTop, kRight + 1, kBottom + 1);
        Edit();
        CurtainClose(ctx_, kLeft, kTop, kRight + 1, kBottom + 1);
        SetColor(k_, Colour::White);
        SetWriteMode(k_, WriteMode::Replace);
        SetTransparentBackground(k_);
    }

  private:
    // Rows count from 1: row 1 stands at y 72 and row 10 at 198.
    static int RowY(int row) { return kFirstRowY + kRowPitch * (row - 1); }
    // Figure counts from 0 and rows from 1, so kNames, the enumeration and the rows on the screen
    // must keep one order.
    static Figure FigureOf(int row) { return static_cast<Figure>(row - 1); }

    // Returns the optional itself, so callers can set it or clear it; an empty one means that the
    // figure has no bound on that side.
    std::optional<double>& Bound(int row, int column) {
        FigureBounds& b = requirements_[FigureOf(row)];
        return column == 1 ? b.atMost : b.atLeast;
    }

    void Compose() {
        SetPages(k_, 1, 1);
        SetWriteMode(k_, WriteMode::Replace);
        SetColor(k_, Colour::Black);
        FillRect(k_, kLeft, kTop, kRight + 1, kBottom + 1);
        SetColor(k_, Colour::LightGrey);
        FillRect(k_, kLeft, kTop, kRight, kTop + 15);
        FillRect(k_, kLeft, kFootTop, kRight, kBottom);
        SetColor(k_, Colour::White);
        FrameRect(k_, kLeft, kTop, kRight, kBottom);
        SetTransparentBackground(k_);
        SetColor(k_, Colour::Blue);
        TextAt(ctx_, kNameX, kTop + 2, TextName::RequirementsHeads);
        TextAt(ctx_, 128, kFootTop + 2, TextName::RequirementsKeys);
        for (int row = 1; row <= kFigureCount; ++row) {
            SetColor(k_, Colour::White);
            TextAt(ctx_, kNameX, RowY(row), kNames[static_cast<std::size_t>(row - 1)]);
            DrawCell(row, 1);
            DrawCell(row, 2);
            DrawMinimise(row);
        }
    }

    // Clears the cell before writing, since the dash is shorter than a number and would not cover
    // it. The cursor must be off: it reaches two pixels further left than the cell, and toggling
    // it over repainted pixels would leave marks.
    void DrawCell(int row, int column) {
        const int x = kColumnX[static_cast<std::size_t>(column - 1)];
        const int y = RowY(row);
        SetWriteMode(k_, WriteMode::Replace);
        SetColor(k_, Colour::Black);
        FillRect(k_, x, y - 1, x + kCellWidth, y + 12);
        SetTransparentBackground(k_);
        // Tests whether a bound is set, not its value, so a bound of 0 is shown as a number and
        // not as a dash.
        if (const std::optional<double>& bound = Bound(row, column)) {
            SetColor(k_, Colour::Yellow);
            TextAt(ctx_, x, y, FormatScientific(*bound, kValueWidth));
        } else {
            SetColor(k_, Colour::DarkGrey);
            TextAt(ctx_, x, y, "     -");
        }
    }

    void DrawMinimise(int row) {
        SetWriteMode(k_, WriteMode::Replace);
        SetColor(k_, Colour::Black);
        FillRect(k_, kMinimiseX, RowY(row) - 1, kMinimiseX + 8, RowY(row) + 12);
        // With no figure marked the optional is empty and equals none of the figures, so the place
        // is only cleared.
        if (requirements_.minimise == FigureOf(row)) {
            SetTransparentBackground(k_);
            SetColor(k_, Colour::LightRed);
            TextAt(ctx_, kMinimiseX, RowY(row), "*");
        }
    }

    // The cursor: the cell in exclusive-or white, so drawing it again takes it away.
    void ToggleCursor(int row, int column) {
        const int x = kColumnX[static_cast<std::size_t>(column - 1)];
        SetWriteMode(k_, WriteMode::Xor);
        SetColor(k_, Colour::White);
        FillRect(k_, x - 2, RowY(row) - 1, x + kCellWidth, RowY(row) + 12);
        // The other drawing expects replace mode, so exclusive-or is confined to this rectangle.
        SetWriteMode(k_, WriteMode::Replace);
    }

    // Enter: the bound typed into the cell; a field left with Esc or empty keeps the old one.
    void Type(int row, int column) {
        const int x = kColumnX[static_cast<std::size_t>(column - 1)];
        const NumberEntry entry = NumberField(ctx_, kFieldFg, kFieldBg, kFieldMode, x, RowY(row));
        if (entry.key == EntryKeyCode::DownOrEnter && entry.value)
            Bound(row, column) = *entry.value;
        // Redrawn however the field was left, because the field has been drawn over the cell.
        DrawCell(row, column);
    }

    void Edit() {
        int row = 1;
        int column = 1;
        // From here on the cursor is visible whenever ReadKey waits. Each pass takes it off, acts
        // on the key and puts it back, and the call after the loop removes it for good.
        ToggleCursor(row, column);
        for (;;) {
            const Key key = ReadKey(ctx_.host);
            if (key.Is(KeyByte::Esc))
                break;
            // Must come before row or column changes, as the old position is needed to erase the
            // cursor.
            ToggleCursor(row, column);
            if (key.Is(ScanCode::Up) && row > 1) {
                --row;
            } else if (key.Is(ScanCode::Down) && row < kFigureCount) {
                ++row;
            } else if (key.Is(ScanCode::Left) && column > 1) {
                --column;
            } else if (key.Is(ScanCode::Right) && column < 2) {
                // The cursor stops at the edges and does not wrap; a key that fits no branch only
                // takes the cursor off and puts it back.
                ++column;
            } else if (key.Is(KeyByte::Enter)) {
                Type(row, column);
            } else if (key.Is(ScanCode::F3)) {
                // This is how a bound is removed, since leaving the field empty keeps the old one.
                Bound(row, column).reset();
                DrawCell(row, column);
            } else if (key.Is(ScanCode::F2)) {
                // Kept because the old mark may stand on another row, which has to be redrawn as
                // well.
                const std::optional<Figure> before = requirements_.minimise;
                // At most one figure is marked, and F2 on the marked one clears it. With row 3
                // marked, F2 on row 5 stores figure 4, erases the star on row 3 and draws one on
                // row 5; F2 on row 5 again leaves none.
                requirements_.minimise =
                    before == FigureOf(row) ? std::nullopt : std::optional<Figure>(FigureOf(row));
                if (before)
                    DrawMinimise(static_cast<int>(*before) + 1);
                DrawMinimise(row);
            }
            ToggleCursor(row, column);
        }
        ToggleCursor(row, column);
    }

    ScreenContext& ctx_;
    GraphicsKernel& k_;
    // Refers to the requirements in the state, not to a copy, which is why an edit needs no final
    // store.
    Requirements& requirements_;
};

}  // namespace

void RequirementsForm(ScreenContext& ctx) {
    Form(ctx).Run();
}

}  // namespace vorelin
