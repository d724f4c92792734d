/*
 * Runs the transformation of the scheme, takes its result into the state and shows the resulting
 * coefficients in a window with its own key loop. The stored function changes only when the result
 * is accepted, and the window reads that stored function, not the raw result. The picture is
 * composed on page 1 before the curtain brings it in.
 */
#include "screens/model_editor/result_window.h"

#include "core/cp866.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

constexpr int kCoefWidth = 11;
constexpr TextName kKeyBar = TextName::ResultKeyBar;
constexpr int kKeyBarX = 96;
constexpr int kKeyBarY = 335;

// Selects page 1 for the drawing and page 0 again at the end, so the window is finished before
// CurtainOpen runs.
void DrawResultWindow(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    const EquivalentTF& tf = ctx.state.tf;
    SetPages(gfx, 1, 1);
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, Colour::Black);
    FillRect(gfx, 96, 0, 391, 349);
    SetBackground(gfx, Colour::Black);
    SetColor(gfx, Colour::LightCyan);
    TextAt(ctx, 100, 5, TextName::ResultTitle);
    SetBackground(gfx, Colour::LightGrey);
    SetColor(gfx, Colour::Black);
    TextAt(ctx, 96, 25, TextName::ResultHeads);
    TextAt(ctx, kKeyBarX, kKeyBarY, kKeyBar);
    SetColor(gfx, Colour::White);
    FrameRect(gfx, 96, 0, 391, 349);
    SetBackground(gfx, Colour::Black);
    SetColor(gfx, Colour::Yellow);
    for (int i = 1; i <= kPolyCoefs; ++i) {
        TextAt(ctx, 128, 30 + 13 * i, FormatInteger(i - 1, 2));
    }
    // The coefficients are read from the back of the array. With NumDeg = 2, rows 0, 1 and 2 show
    // Num[3], Num[2] and Num[1], at y = 43, 56 and 69. Rows above the degree keep their number but
    // show no value.
    for (int i = 1; i <= tf.NumDeg + 1; ++i) {
        TextAt(ctx, 184, 30 + 13 * i, FormatScientific(tf.Num[tf.NumDeg + 2 - i], kCoefWidth));
    }
    for (int i = 1; i <= tf.DenDeg + 1; ++i) {
        TextAt(ctx, 288, 30 + 13 * i, FormatScientific(tf.Den[tf.DenDeg + 2 - i], kCoefWidth));
    }
    SetColor(gfx, Colour::White);
    SetTransparentBackground(gfx);
    SetPages(gfx, 0, 0);
}

}  // namespace

// The cycle count and overflow flag are stored even for a refused result. Transformed is not reset
// on refusal, so it goes on describing the function still held in the state.
MessageId AcceptTransformResult(State& state, const TransformResult& result) {
    state.TransformCycles = result.TransformCycles;
    state.OrderOverflow = result.OrderOverflow;
    if (const MessageId refusal = TransformRefusal(result); refusal != MessageId::None)
        return refusal;
    state.tf = result.tf;
    // Works on the state's copy, as the result is const, and comes before Transformed is set.
    CancelCommonFactorsP(state.tf);
    state.Transformed = 1;
    return MessageId::None;
}

bool TransformForEditor(ScreenContext& ctx) {
    const MessageId message = AcceptTransformResult(ctx.state, TransformScheme(ctx.state.model));
    if (message == MessageId::None)
        return true;
    ShowMessageAndWait(ctx, message, 0);
    return false;
}

ResultChoice ResultWindow(ScreenContext& ctx) {
    DrawResultWindow(ctx);
    CurtainOpen(ctx, 96, 0, 384, 349);
    // A click on a key of the bar is that key.
    PointerKeys pointer([&ctx](const PointerEvent& event) {
        return KeyBarKeys(Text(ctx, kKeyBar), kKeyBarX, kKeyBarY, event);
    });
    const PointerScope pointerScope(ctx.host, pointer);
    // Keys other than Esc, F1 and F2 are ignored. Only F2 closes the window here, before
    // returning.
    for (;;) {
        const Key key = ReadKey(ctx.host);
        if (key.Is(KeyByte::Esc))
            return ResultChoice::MainMenu;
        if (key.Is(ScanCode::F1))
            return ResultChoice::SaveMacro;
        if (key.Is(ScanCode::F2)) {
            CloseResultWindow(ctx);
            return ResultChoice::Return;
        }
    }
}

void CloseResultWindow(ScreenContext& ctx) {
    CurtainClose(ctx, 96, 0, 384, 349);
}

}  // namespace vorelin
