/*
 * Shows the outcome of a tuning run in a panel over the graph until a key or click. Compose paints
 * the panel on page 1, the curtain exchanges its rectangle with page 0, and a second exchange
 * after the wait puts both pages back. The panel grows with the number of coefficients, so
 * painting and curtain both take its lower edge from Bottom.
 */
#include "screens/tuning/result_panel.h"

#include <string>

#include "core/number_format.h"
#include "screens/model_editor/binding.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kValueWidth = 11;
inline constexpr int kLeft = 112;
inline constexpr int kRight = 463;
inline constexpr int kTop = 49;
inline constexpr int kNameX = 120;
inline constexpr int kStartX = 240;
inline constexpr int kEndX = 344;
inline constexpr int kFirstRowY = 72;
inline constexpr int kRowPitch = 14;
// The three lines under the coefficients stand apart from them by this gap.
inline constexpr int kGap = 4;
inline constexpr int kFootHeight = 16;

// Room for the coefficient rows, three summary rows, the gap and the foot strip. With count 2 it
// gives 72 + 14 * 5 + 4 + 16 = 162; the last summary row starts at 132 and ends at 146, where the
// foot strip begins.
int Bottom(int count) {
    return kFirstRowY + kRowPitch * (count + 3) + kGap + kFootHeight;
}

inline constexpr TextName kBudgetSpent = TextName::TuningReasonBudget;
inline constexpr TextName kOwnRule = TextName::TuningReasonOwnRule;
inline constexpr TextName kConverged = TextName::TuningReasonConverged;
inline constexpr TextName kStopped = TextName::TuningReasonStopped;
inline constexpr TextName kNotComputed = TextName::TuningNotComputed;

TextName ReasonText(SearchEnd reason) {
    switch (reason) {
        case SearchEnd::Budget:
            return kBudgetSpent;
        case SearchEnd::OwnRule:
            return kOwnRule;
        case SearchEnd::Converged:
            return kConverged;
        case SearchEnd::Stopped:
            return kStopped;
    }
    return kStopped;
}

void Compose(ScreenContext& ctx, const RunSummary& s) {
    GraphicsKernel& k = ctx.gfx;
    const int bottom = Bottom(s.count);
    SetPages(k, 1, 1);
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Black);
    FillRect(k, kLeft, kTop, kRight + 1, bottom + 1);
    SetColor(k, Colour::LightGrey);
    FillRect(k, kLeft, kTop, kRight, kTop + 15);
    FillRect(k, kLeft, bottom - kFootHeight, kRight, bottom);
    SetColor(k, Colour::White);
    FrameRect(k, kLeft, kTop, kRight, bottom);
    SetTransparentBackground(k);
    SetColor(k, Colour::Blue);
    TextAt(ctx, kNameX, kTop + 2, TextName::TuningResultHeads);
    TextAt(ctx, 208, bottom - kFootHeight + 2, TextName::TuningResultAnyKey);

    // The bindings and both points are read from index 1, so entry 0 is not shown and the row
    // position takes i - 1.
    for (int i = 1; i <= s.count; ++i) {
        const int y = kFirstRowY + kRowPitch * (i - 1);
        SetColor(k, Colour::White);
        TextAt(ctx, kNameX, y, BindingText(ctx.state.model, ctx.state.bindings.OptParam[i]));
        SetColor(k, Colour::Yellow);
        TextAt(ctx, kStartX, y, FormatScientific(s.start[i], kValueWidth));
        TextAt(ctx, kEndX, y, FormatScientific(s.end[i], kValueWidth));
    }
    // For two coefficients this is 72 + 28 + 4 = 104. It must stay in step with Bottom, or the
    // summary runs into the foot strip.
    const int y = kFirstRowY + kRowPitch * s.count + kGap;
    SetColor(k, Colour::White);
    TextAt(ctx, kNameX, y,
           s.kind == DeviationKind::DesiredPoints ? TextName::TuningDeviation
                                                  : TextName::TuningViolation);
    TextAt(ctx, kNameX, y + kRowPitch, TextName::TuningSteps);
    TextAt(ctx, kNameX, y + 2 * kRowPitch, TextName::TuningSearchEnd);
    SetColor(k, Colour::Yellow);
    // Without a computed best point there is no deviation to show, so words take the place of the
    // number.
    TextAt(ctx, kStartX, y,
           s.computed ? FormatScientific(s.deviation, kValueWidth)
                      : std::string(Text(ctx, kNotComputed)));
    TextAt(ctx, kStartX, y + kRowPitch, std::to_string(s.evaluations));
    TextAt(ctx, kStartX, y + 2 * kRowPitch, ReasonText(s.reason));
    SetPages(k, 0, 0);
}

}  // namespace

void ShowRunResult(ScreenContext& ctx, const RunSummary& summary) {
    GraphicsKernel& k = ctx.gfx;
    const int bottom = Bottom(summary.count);
    Compose(ctx, summary);
    CurtainOpen(ctx, kLeft, kTop, kRight + 1, bottom + 1);
    WaitForAnyKeyOrClick(ctx.host);
    // Exchanging the same rows a second time brings the graph back, so the rectangle must match
    // the opening one and page 1 must stay untouched in between.
    CurtainClose(ctx, kLeft, kTop, kRight + 1, bottom + 1);
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

}  // namespace vorelin
