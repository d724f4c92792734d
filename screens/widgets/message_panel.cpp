/*
 * Shows a message by composing it on page 1 and then swapping the panel area between pages 0 and
 * 1. The covered picture thus waits on page 1, and hiding is the same swap run again. Show and
 * hide must come in pairs with the same shift, with page 1's panel area left alone between them.
 */
#include <array>

#include "core/messages.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/pace.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/store_areas.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kPanelTop = 125;
inline constexpr int kPanelRows = 50;
inline constexpr int kSweepColumns = 58;
inline constexpr int kToneStepHz = 100;
// With a detail the two lines sit evenly inside the frame (rows 130..170).
inline constexpr int kTwoLineFirstRow = 136;
inline constexpr int kTwoLineRowStep = 16;
inline constexpr int kPanelCentre = 240;

// Exchanges the panel area between the pages one 8-pixel column at a time, with a rising tone.
void SweepPanel(ScreenContext& ctx, int shift) {
    GraphicsKernel& k = ctx.gfx;
    SetPages(k, 0, 0);
    AnimationPace pace(ctx.host, kMessageSweepMs, kSweepColumns);
    for (int i = 1; i <= kSweepColumns; ++i) {
        // With shift 0 the strips start at 8, 16 and so on up to 464, covering columns 8 to 471.
        const int x = shift + 8 * i;
        // Width 7 keeps the strip to the one byte (8 pixels) at x.
        SetPages(k, 0, 0);
        MoveTo(k, x, kPanelTop);
        BlockStore(k, 7, kPanelRows, kStoreArea, BlockDirection::Save);
        SetPages(k, 1, 1);
        // Both strips are stored before either page is written; with a single store the second
        // save would destroy the first.
        BlockStore(k, 7, kPanelRows, kStoreArea2, BlockDirection::Save);
        BlockStore(k, 7, kPanelRows, kStoreArea, BlockDirection::Restore);
        SetPages(k, 0, 0);
        BlockStore(k, 7, kPanelRows, kStoreArea2, BlockDirection::Restore);
        // Rises from 100 Hz at the first strip to 5800 Hz at the last.
        ctx.host.StartTone(i * kToneStepHz);
        pace.StepDone(i);
    }
    ctx.host.StopTone();
    // Page 0, Xor mode and white are left set whatever the caller had, so a caller that needs its
    // own drawing state must keep it.
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
}

}  // namespace

void ShowMessage(ScreenContext& ctx, MessageId id, int shift, std::string_view detail) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    SetPages(k, 1, 1);
    SetColor(k, Colour::Black);
    FillRect(k, shift + 8, 125, shift + 472, 175);
    SetColor(k, Colour::White);
    FrameRect(k, shift + 16, 130, shift + 464, 170);
    SetTransparentBackground(k);
    const int textRow = detail.empty() ? 145 : kTwoLineFirstRow;
    // An id with no entry still gets the framed panel, with the detail if there is one.
    if (const MessageEntry* message = FindMessage(id, ctx.language)) {
        TextAt(ctx, shift + message->column, textRow, message->text);
    }
    if (!detail.empty()) {
        // Half of an 8-pixel glyph per character: a detail of 10 starts at 240 - 40 = 200 and ends
        // at 279.
        const int column = kPanelCentre - 4 * static_cast<int>(detail.size());
        TextAt(ctx, shift + column, kTwoLineFirstRow + kTwoLineRowStep, detail);
    }
    SweepPanel(ctx, shift);
}

void HideMessage(ScreenContext& ctx, MessageId /*message*/, int shift) {
    SweepPanel(ctx, shift);
}

bool ShowMessageAndWait(ScreenContext& ctx, MessageId message, int shift, std::string_view detail) {
    ShowMessage(ctx, message, shift, detail);
    const Key key = WaitForAnyKeyOrClick(ctx.host);
    HideMessage(ctx, message, shift);
    // A click arrives as a space, so it closes the message and gives false.
    return key.Is(KeyByte::Esc);
}

}  // namespace vorelin
