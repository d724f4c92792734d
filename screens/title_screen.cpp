/*
 * Draws the title screen and runs its six-item main menu. MainMenu draws through DrawTitleScreen,
 * brings up page 0 and hands over to RunKeys, and its mode argument can leave out either half. The
 * highlight bar is drawn in exclusive-or, so a second drawing at the same place removes it;
 * RunKeys therefore needs one bar already standing on MainChoice. That field carries the choice
 * from one visit to the next. ReturnToMainMenu uses the draw-only half, and Bevel draws the panel
 * edges.
 */
#include "screens/title_screen.h"

#include <array>

#include "core/cp866.h"
#include "graphics/screen_rect.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kItemCount = 6;

// Entry i - 1 is the text of menu item i, so the order must follow MainMenuItem. The assertion
// below checks only that Exit is the last number, not the order.
inline constexpr std::array<TextName, kItemCount> kItems = {
    TextName::MainMenuModelEditor, TextName::MainMenuFrequency, TextName::MainMenuTransient,
    TextName::MainMenuRoots,       TextName::MainMenuStability, TextName::MainMenuExit};
static_assert(static_cast<int>(MainMenuItem::Exit) == kItemCount);

// The item's place from the top, 1..6, as the bar and the mouse count it.
int PlaceOf(MainMenuItem item) {
    return static_cast<int>(item);
}

// Items count from 1: item 1 starts at y 175 and item 6 at 175 + 23 * 5 = 290. kMenuColumn repeats
// the 175 and 23 for the mouse, so change them together.
int ItemTop(int item) {
    return 175 + 23 * (item - 1);
}

// Uses the colour and write mode in force. Both must be the same for drawing and erasing, or the
// old bar leaves traces.
void DrawBar(GraphicsKernel& k, int item) {
    FillRect(k, 323, ItemTop(item), 528, ItemTop(item) + 14);
}

// Who made the program and which version it is, at the left under the title panel.
void DrawIdentification(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    SetTransparentBackground(k);
    SetColor(k, Colour::Yellow);
    TextAt(ctx, 56, 200, TextName::TitleSideName);
    SetColor(k, Colour::White);
    TextAt(ctx, 56, 214, TextName::TitleSideVersion);
    TextAt(ctx, 56, 236, TextName::TitleSideLine1);
    TextAt(ctx, 56, 250, TextName::TitleSideLine2);
    TextAt(ctx, 56, 264, TextName::TitleSideLine3);
}

void DrawTitleScreen(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    SetColor(k, Colour::Black);
    FillRect(k, kFullScreen);
    SetColor(k, Colour::LightGrey);
    FillRect(k, 300, 157, 550, 320);
    FillRect(k, 90, 20, 550, 130);
    Bevel(ctx, BevelStyle::Raised, 90, 20, 550, 130);
    Bevel(ctx, BevelStyle::Sunken, 96, 24, 545, 126);
    Bevel(ctx, BevelStyle::Raised, 300, 157, 550, 320);
    Bevel(ctx, BevelStyle::Raised, 220, 67, 410, 83);
    DrawIdentification(ctx);
    for (int i = 1; i <= kItemCount; ++i) {
        Bevel(ctx, BevelStyle::Raised, 323, ItemTop(i), 528, ItemTop(i) + 14);
    }
    // Set again here because Bevel changes the colour and DrawIdentification leaves the background
    // transparent.
    SetBackground(k, Colour::LightGrey);
    SetColor(k, Colour::Black);
    for (int i = 1; i <= kItemCount; ++i) {
        TextAt(ctx, 332, ItemTop(i), kItems[static_cast<std::size_t>(i - 1)]);
    }
    SetColor(k, Colour::Blue);
    TextAt(ctx, 160, 30, TextName::TitleHeading1);
    TextAt(ctx, 160, 45, TextName::TitleHeading2);
    SetColor(k, Colour::Yellow);
    TextAt(ctx, 240, 68, TextName::TitleBanner);
    SetColor(k, Colour::Blue);
    TextAt(ctx, 130, 90, TextName::TitleProgram);
    TextAt(ctx, 270, 105, TextName::TitleVersion);
    SetColor(k, Colour::Yellow);
    SetWriteMode(k, WriteMode::Xor);
    DrawBar(k, PlaceOf(ctx.screen.MainChoice));
}

// The items as the mouse finds them.
constexpr MenuColumn kMenuColumn{323, 528, 175, 23, 15, kItemCount};

MainMenuItem RunKeys(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    int choice = PlaceOf(ctx.screen.MainChoice);
    // The lambda holds choice by reference, so a click is measured from the item highlighted at
    // that moment.
    PointerKeys pointer(
        [&choice](const PointerEvent& event) { return MenuKeysFor(kMenuColumn, choice, event); });
    const PointerScope pointerScope(ctx.host, pointer);
    // The bar is exclusive-or; callers leave that mode set, this makes sure of it.
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::Yellow);
    for (;;) {
        const Key key = ReadKey(ctx.host);
        if (key.Is(KeyByte::Enter))
            break;
        if (!key.Is(ScanCode::Up) && !key.Is(ScanCode::Down))
            continue;
        Beep(ctx, BeepKind::Click);
        const int old = choice;
        if (key.Is(ScanCode::Up)) {
            // The bar wraps round: Up from item 1 goes to 6, and Down from 6 goes to 1.
            choice = choice <= 1 ? kItemCount : choice - 1;
        } else {
            choice = choice >= kItemCount ? 1 : choice + 1;
        }
        // The first call erases the old bar and the second draws the new one; leaving out either
        // would put the screen out of step with choice.
        DrawBar(k, old);
        DrawBar(k, choice);
    }
    SetWriteMode(k, WriteMode::Replace);
    ctx.screen.MainChoice = static_cast<MainMenuItem>(choice);
    return ctx.screen.MainChoice;
}

}  // namespace

void ReturnToMainMenu(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    SetPages(k, 1, 1);
    // DrawOnly returns before ShowPage and the key loop, so the page switch is left to the curtain
    // below.
    MainMenu(ctx, MainMenuMode::DrawOnly);
    SetPages(k, 0, 0);
    SetColor(k, Colour::White);
    CurtainClose(ctx, kFullScreen);
}

// The edge lies wholly outside the rectangle: 5 pixels to the left, 6 to the right and 4 above and
// below. For x1 = 323 and x2 = 528 the side strips cover 318..322 and 529..534.
void Bevel(ScreenContext& ctx, BevelStyle style, int x1, int y1, int x2, int y2) {
    GraphicsKernel& k = ctx.gfx;
    // A sunken edge is the raised one with its two colours exchanged.
    const Colour light = style == BevelStyle::Raised ? Colour::White : Colour::DarkGrey;
    const Colour dark = style == BevelStyle::Raised ? Colour::DarkGrey : Colour::White;
    SetColor(k, dark);
    FillRect(k, x2 + 1, y1 - 4, x2 + 6, y2);
    FillRect(k, x1 - 5, y2 + 1, x2 + 6, y2 + 4);
    SetColor(k, light);
    FillRect(k, x1 - 5, y1 - 4, x1 - 1, y2);
    FillRect(k, x1 - 1, y1 - 4, x2, y1 - 1);
    // The lower left and upper right corners are split along a diagonal between light and dark.
    // Each light triangle is outlined on two sides and flood filled; the light strips drawn above
    // close its third side, so they must come first.
    MoveTo(k, x1 - 2, y2 + 1);
    LineTo(k, x1 - 5, y2 + 4);
    DrawLine(k, x1 - 5, y2 + 1);
    FloodFill(k, x1 - 4, y2 + 2);
    MoveTo(k, x2 + 1, y1 - 1);
    LineTo(k, x2 + 4, y1 - 4);
    DrawLine(k, x2 + 1, y1 - 4);
    FloodFill(k, x2 + 2, y1 - 3);
}

MainMenuItem MainMenu(ScreenContext& ctx, MainMenuMode mode) {
    if (mode != MainMenuMode::KeysOnly) {
        DrawTitleScreen(ctx);
        if (mode == MainMenuMode::DrawOnly)
            return ctx.screen.MainChoice;
        ShowPage(ctx.gfx, 0);
    }
    return RunKeys(ctx);
}

}  // namespace vorelin
