/*
 * Runs the cursor on a drawn graph and shows its coordinates in the panel beside it, either freely
 * by pixels or from one curve point to the next. Pointer events are turned into the key codes a
 * user would have typed, so keyboard and pointer share one loop: read a key, move the cursor or
 * change a mark, write the read-out again. Positions are kept in pixels and turned back into graph
 * values through ctx.screen.plotScale, so the graph must have been scaled before. In point
 * stepping the marks set by the user are stored in the results' desired curve.
 */
#include "screens/graph/locator.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "analysis/frequency_response.h"
#include "core/number_format.h"
#include "screens/graph/graph.h"
#include "screens/graph/scale.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr Colour kValueColour = Colour::Blue;
inline constexpr Colour kMarkColour = Colour::Yellow;
inline constexpr int kValueWidth = 10;
inline constexpr int kTitleRowColour = 1;
inline constexpr int kTitleColour = 11;
// The plot area in pixels, to which a jump is confined.
inline constexpr int kPlotLeftColumn = 55;
inline constexpr int kPlotRightColumn = 520;
inline constexpr int kPlotTopRow = 15;
inline constexpr int kPlotBottomRow = 315;

// Lives for one locator run and holds the cursor, the next jump and the note on show.
class Locator {
  public:
    Locator(ScreenContext& ctx, int kind, LocatorMode mode, const LocatorExtras& extras)
        : ctx_(ctx), kind_(kind), mode_(mode), extras_(extras) {}

    void Run() {
        DrawInfoPanel(ctx_, InfoPanel::Locator);
        SetColor(ctx_.gfx, kValueColour);
        ShowReadout();
        ShowPointer(ctx_.gfx, cursor_.px, cursor_.py);
        PointerKeys pointer([this](const PointerEvent& event) { return KeysFor(event); });
        // Pointer events feed this run only while the scope lives, that is until Run returns.
        const PointerScope pointerScope(ctx_.host, pointer);
        for (;;) {
            const Key key = ReadKey(ctx_.host);
            if (!key.extended) {
                if (key.Is(KeyByte::Esc))
                    break;
                // The window hides the pointer on a key; here it is the cursor.
                ShowPointer(ctx_.gfx, cursor_.px, cursor_.py);
                continue;
            }
            Obey(static_cast<ScanCode>(key.code));
            // The pointer is taken off before the panel is written and put back at the new
            // position. Replace mode lets new digits cover the old ones.
            HidePointer(ctx_.gfx);
            SetWriteMode(ctx_.gfx, WriteMode::Replace);
            ShowReadout();
            ShowPointer(ctx_.gfx, cursor_.px, cursor_.py);
        }
        // Leaves the panel's place black and the drawing state as white, exclusive-or and
        // transparent, the same state RedrawGraph of the transient screen ends in.
        HidePointer(ctx_.gfx);
        SetColor(ctx_.gfx, Colour::Black);
        FillRect(ctx_.gfx, 525, 235, 635, 315);
        SetColor(ctx_.gfx, Colour::White);
        SetWriteMode(ctx_.gfx, WriteMode::Xor);
        SetTransparentBackground(ctx_.gfx);
    }

  private:
    bool Stepping() const { return mode_ == LocatorMode::PointStepping; }

    // Over the plot area the cursor follows the pointer with the arrows: whole coarse steps,
    // the rest in fine steps between two F1. In point stepping the pointer leads the cursor
    // up and down, and a click takes it with ← → to the point nearest the pointer's column.
    std::vector<std::uint8_t> KeysFor(const PointerEvent& event) const {
        std::vector<std::uint8_t> keys;
        const bool click = event.action == PointerAction::Click;
        // Other actions, and positions outside the plot area, give no keys and leave the cursor
        // where it is.
        if ((event.action != PointerAction::Move && !click) || event.x < kPlotLeft ||
            event.x > kPlotRight || event.y < kPlotTop || event.y > kPlotBottom)
            return keys;
        const int dx = Stepping() ? 0 : event.x - cursor_.px;
        const int dy = event.y - cursor_.py;
        if (cursor_.fine) {
            AppendSteps(keys, dx, dy);
        } else {
            // Division truncates towards zero, so quotient and remainder keep the sign of the
            // distance. If the coarse step were 10, a dx of -23 would give two coarse steps left,
            // F1, three fine steps left, and F1 to return to coarse steps.
            AppendSteps(keys, dx / kLocatorCoarseStep, dy / kLocatorCoarseStep);
            if (dx % kLocatorCoarseStep != 0 || dy % kLocatorCoarseStep != 0) {
                AppendKey(keys, ScanCode::F1);
                AppendSteps(keys, dx % kLocatorCoarseStep, dy % kLocatorCoarseStep);
                AppendKey(keys, ScanCode::F1);
            }
        }
        if (Stepping() && click) {
            const int steps = NearestPoint(event.x) - cursor_.index;
            AppendKey(keys, steps > 0 ? ScanCode::Right : ScanCode::Left, std::abs(steps));
        }
        return keys;
    }

    static void AppendSteps(std::vector<std::uint8_t>& keys, int dx, int dy) {
        // A distance of 0 asks for no repeats, so the direction picked for it does not matter.
        AppendKey(keys, dx > 0 ? ScanCode::Right : ScanCode::Left, std::abs(dx));
        AppendKey(keys, dy > 0 ? ScanCode::Down : ScanCode::Up, std::abs(dy));
    }

    // The curve point whose column is nearest to x.
    int NearestPoint(int x) const {
        int best = cursor_.index;
        // -1 means that no point has been measured yet. Only a smaller distance replaces the best,
        // so a tie keeps the lower index: columns 100 and 110 with x = 105 give the first.
        int bestDistance = -1;
        for (int i = 1; i <= kDesiredPoints; ++i) {
            const int distance = std::abs(MapX(Scale(), ctx_.state.results.curve[i].X) - x);
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }
    const PlotScale& Scale() const { return ctx_.screen.plotScale; }
    const CurveRow& Point() const { return ctx_.state.results.curve[cursor_.index]; }
    DesiredCurve& Desired() { return ctx_.state.results.desired; }

    void Obey(ScanCode key) {
        // Movement keys are handled by the shared cursor code. After a sideways step between
        // points the column is taken from the stored row, so that the cursor stands on the curve
        // point's own column.
        if (MoveLocatorCursor(cursor_, mode_, key)) {
            const bool stepped = key == ScanCode::Left || key == ScanCode::Right;
            if (Stepping() && stepped)
                cursor_.px = MapX(Scale(), Point().X);
            return;
        }
        // F4 works only with the free cursor, F2 and F3 only in point stepping; other keys do
        // nothing.
        if (!Stepping()) {
            if (key == ScanCode::F4)
                JumpToNext();
            return;
        }
        if (key == ScanCode::F2)
            MarkPoint();
        else if (key == ScanCode::F3)
            UnmarkPoint();
    }

    // A 5 x 3 box in exclusive-or, so that drawing it again removes it.
    void ToggleMark(int x, int y) {
        // The write mode stays exclusive-or on return, so the callers go back to Replace before
        // text is written.
        SetWriteMode(ctx_.gfx, WriteMode::Xor);
        SetColor(ctx_.gfx, kMarkColour);
        FillRect(ctx_.gfx, x - 2, y - 1, x + 2, y + 1);
        SetColor(ctx_.gfx, kValueColour);
    }

    // A point already set moves: its old mark goes, so that a set point is always seen.
    void MarkPoint() {
        const DesiredCurve& desired = Desired();
        const int i = cursor_.index;
        // The old box disappears only if the stored values map to the pixel where it was drawn, so
        // the scale must not change while marks are on the graph.
        if (desired.DesiredX[i] != kNotSet)
            ToggleMark(MapX(Scale(), desired.DesiredX[i]), MapY(Scale(), desired.DesiredY[i]));
        ToggleMark(cursor_.px, cursor_.py);
        Desired().DesiredX[cursor_.index] = Point().X;
        Desired().DesiredY[cursor_.index] = ValueY();
        SetWriteMode(ctx_.gfx, WriteMode::Replace);
    }

    void UnmarkPoint() {
        DesiredCurve& desired = Desired();
        const int i = cursor_.index;
        if (desired.DesiredX[i] == kNotSet)
            return;
        ToggleMark(MapX(Scale(), desired.DesiredX[i]), MapY(Scale(), desired.DesiredY[i]));
        // DesiredX alone tells whether a point is set; the 0 in DesiredY carries no meaning.
        desired.DesiredX[i] = kNotSet;
        desired.DesiredY[i] = 0;
        SetWriteMode(ctx_.gfx, WriteMode::Replace);
    }

    // The next of the screen's points, its pixel kept inside the plot area.
    void JumpToNext() {
        // Also guards the index and the remainder below, which need at least one point.
        if (extras_.jumps.empty())
            return;
        const auto& [x, y] = extras_.jumps[nextJump_];
        // Wraps round: with three points the order is 0, 1, 2, 0.
        nextJump_ = (nextJump_ + 1) % extras_.jumps.size();
        // The read-out is computed from the pixel, so a point outside the area shows the value at
        // the edge and not its own.
        cursor_.px = std::clamp(MapX(Scale(), x), kPlotLeftColumn, kPlotRightColumn);
        cursor_.py = std::clamp(MapY(Scale(), y), kPlotTopRow, kPlotBottomRow);
    }

    // Rows grow downwards, hence the subtraction from the origin: with OriginY 200 and ScaleY 10,
    // row 150 reads 5.
    double ValueY() const { return (Scale().OriginY - cursor_.py) / Scale().ScaleY; }

    void ShowReadout() {
        // Point stepping shows the stored x exactly; the free cursor can only give the value of
        // its pixel column.
        double x = Stepping() ? Point().X : (cursor_.px - Scale().OriginX) / Scale().ScaleX;
        if (HasLogarithmicFrequencyAxis(kind_))
            x = FrequencyOfLogAxis(x);
        TextAt(ctx_, 546, 260, FormatScientific(x, kValueWidth));
        TextAt(ctx_, 546, 275, FormatScientific(ValueY(), kValueWidth));
        // The screen's own read-out gets x in axis units, before the conversion to a frequency
        // made above for display.
        if (extras_.readOut && !Stepping())
            extras_.readOut(ctx_, (cursor_.px - Scale().OriginX) / Scale().ScaleX);
        if (extras_.note)
            ShowNote(extras_.note(cursor_.px, cursor_.py));
    }

    // The note in the title row while there is one, the title again when it has gone.
    void ShowNote(const std::string& text) {
        // An unchanged note is not painted again. The empty text at the start matches the title
        // that DrawInfoPanel has already written.
        if (text == shownNote_)
            return;
        GraphicsKernel& k = ctx_.gfx;
        SetColor(k, kTitleRowColour);
        // One pixel inside the panel's frame at the top and sides, so the frame survives.
        FillRect(k, 526, 236, 634, 250);
        SetColor(k, kTitleColour);
        SetBackground(k, -1);
        if (text.empty())
            TextAt(ctx_, 544, 237, TextName::InfoLocator);
        else
            TextAt(ctx_, 530, 237, text);
        // Restores the colours for the values, whose filled background is what wipes out the
        // previous digits.
        SetBackground(k, 7);
        SetColor(k, kValueColour);
        shownNote_ = text;
    }

    ScreenContext& ctx_;
    int kind_;
    LocatorMode mode_;
    // Only a reference: the extras must outlive the run. A temporary passed to RunLocator does, as
    // it lives until that call returns.
    const LocatorExtras& extras_;
    std::string shownNote_;
    LocatorCursor cursor_;
    std::size_t nextJump_ = 0;
};

}  // namespace

void RunLocator(ScreenContext& ctx, int kind, LocatorMode mode, const LocatorExtras& extras) {
    Locator(ctx, kind, mode, extras).Run();
}

}  // namespace vorelin
