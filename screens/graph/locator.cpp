#include "screens/graph/locator.h"
#include "analysis/frequency_response.h"
#include "core/number_format.h"
#include "screens/graph/graph.h"
#include "screens/graph/scale.h"
#include "screens/widgets/elements.h"
#include "screens/widgets/keys.h"

namespace vorelin {

namespace {

inline constexpr int kValueColour = 1;
inline constexpr int kMarkColour = 14;
inline constexpr int kValueWidth = 10;

class Locator {
  public:
    Locator(ScreenContext& ctx, int kind, LocatorMode mode) : ctx_(ctx), kind_(kind), mode_(mode) {}

    void Run() {
        DrawInfoPanel(ctx_, InfoPanel::Locator);
        SetColor(ctx_.gfx, kValueColour);
        ShowReadout();
        ShowPointer(ctx_.gfx, cursor_.px, cursor_.py);
        for (;;) {
            const Key key = ReadKey(ctx_.host);
            if (!key.extended) {
                if (key.Is(KeyByte::Esc))
                    break;
                continue;
            }
            Obey(static_cast<ScanCode>(key.code));
            HidePointer(ctx_.gfx);
            SetWriteMode(ctx_.gfx, WriteMode::Replace);
            ShowReadout();
            ShowPointer(ctx_.gfx, cursor_.px, cursor_.py);
        }
        HidePointer(ctx_.gfx);
        SetColor(ctx_.gfx, 0);
        FillRect(ctx_.gfx, 525, 235, 635, 315);
        SetColor(ctx_.gfx, 15);
        SetWriteMode(ctx_.gfx, WriteMode::Xor);
        SetBackground(ctx_.gfx, -1);
    }

  private:
    bool Stepping() const { return mode_ == LocatorMode::PointStepping; }
    const PlotScale& Scale() const { return ctx_.screen.plotScale; }
    const CurveRow& Point() const { return ctx_.state.results.curve[cursor_.index]; }
    DesiredCurve& Desired() { return ctx_.state.results.desired; }

    void Obey(ScanCode key) {
        if (MoveLocatorCursor(cursor_, mode_, key)) {
            const bool stepped = key == ScanCode::Left || key == ScanCode::Right;
            if (Stepping() && stepped)
                cursor_.px = MapX(Scale(), Point().X);
            return;
        }
        if (!Stepping())
            return;
        if (key == ScanCode::F2)
            MarkPoint();
        else if (key == ScanCode::F3)
            UnmarkPoint();
    }

    // A 5 x 3 box in exclusive-or, so that drawing it again removes it.
    void ToggleMark(int x, int y) {
        SetWriteMode(ctx_.gfx, WriteMode::Xor);
        SetColor(ctx_.gfx, kMarkColour);
        FillRect(ctx_.gfx, x - 2, y - 1, x + 2, y + 1);
        SetColor(ctx_.gfx, kValueColour);
    }

    void MarkPoint() {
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
        desired.DesiredX[i] = kNotSet;
        desired.DesiredY[i] = 0;
        SetWriteMode(ctx_.gfx, WriteMode::Replace);
    }

    double ValueY() const { return (Scale().OriginY - cursor_.py) / Scale().ScaleY; }

    void ShowReadout() {
        double x = Stepping() ? Point().X : (cursor_.px - Scale().OriginX) / Scale().ScaleX;
        if (HasLogarithmicAxis(kind_))
            x = FrequencyOfLogAxis(x);
        TextAt(ctx_, 546, 260, FormatScientific(x, kValueWidth));
        TextAt(ctx_, 546, 275, FormatScientific(ValueY(), kValueWidth));
    }

    ScreenContext& ctx_;
    int kind_;
    LocatorMode mode_;
    LocatorCursor cursor_;
};

}  // namespace

void RunLocator(ScreenContext& ctx, int kind, LocatorMode mode) {
    Locator(ctx, kind, mode).Run();
}

}  // namespace vorelin
