/*
 * Runs the vertical menu of a screen until Enter and leaves the chosen item, counted from 1, in
 * ctx.screen.MenuItem. Arrows move an Xor bar, F10 opens the item's help, Right runs the item's
 * beside handler, and other keys go to otherKey when one is given. Mouse events arrive as key
 * bytes through the same loop.
 */
#include "screens/widgets/menu_cursor.h"
#include "core/cp866.h"
#include "graphics/drawing_state.h"
#include "screens/widgets/help_screen.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/menu_table.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kItemLeft = 527;
inline constexpr int kItemRight = 632;
inline constexpr int kFirstItemTop = 37;
inline constexpr int kItemPitch = 15;
inline constexpr TextName kHelpKey = TextName::MenuHelpKey;
inline constexpr int kHelpKeyX = 540;
inline constexpr int kHelpKeyY = 333;

}  // namespace

void DrawMenuBar(GraphicsKernel& k, int item) {
    // Item 3 gives 37 + 15 * 2 = 67, so its bar runs from 67 to 81 and the next starts at 82.
    const int top = kFirstItemTop + kItemPitch * (item - 1);
    FillRect(k, kItemLeft, top, kItemRight, top + 14);
}

void MenuCursor(ScreenContext& ctx, bool firstCall, std::span<const MenuEntry> items,
                void (*otherKey)(ScreenContext& ctx, const Key& key)) {
    const int itemCount = static_cast<int>(items.size());
    GraphicsKernel& k = ctx.gfx;
    // A reference, so each move is at once visible to the handlers. It must lie within
    // 1..itemCount on entry, because the item table is indexed with it unchecked.
    std::int16_t& item = ctx.screen.MenuItem;

    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Blue);
    FillRect(k, 525, 332, 635, 347);
    SetColor(k, Colour::White);
    FrameRect(k, 525, 332, 635, 347);
    SetColor(k, Colour::LightCyan);
    SetBackground(k, Colour::Blue);
    TextAt(ctx, kHelpKeyX, kHelpKeyY, kHelpKey);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
    // This touches the bar on item 1 whatever MenuItem holds. An arrow key erases the bar at
    // MenuItem, so the two must agree by then.
    if (!firstCall)
        DrawMenuBar(k, 1);

    const MenuColumn column{kItemLeft,  kItemRight, kFirstItemTop,
                            kItemPitch, kItemPitch, itemCount};
    // The items as a menu; a click on the help key below is F10.
    PointerKeys pointer([&column, &item, &ctx](const PointerEvent& event) {
        std::vector<std::uint8_t> keys = MenuKeysFor(column, item, event);
        return keys.empty() ? KeyBarKeys(Text(ctx, kHelpKey), kHelpKeyX, kHelpKeyY, event) : keys;
    });
    const PointerScope pointerScope(ctx.host, pointer);
    for (;;) {
        const Key key = ReadKey(ctx.host);
        if (key.Is(KeyByte::Enter))
            break;
        if (key.Is(ScanCode::Up) || key.Is(ScanCode::Down)) {
            Beep(ctx, BeepKind::Click);
            // Kept because item changes below, and the old bar is erased by drawing it again.
            const int old = item;
            if (key.Is(ScanCode::Up)) {
                item = static_cast<std::int16_t>(item <= 1 ? itemCount : item - 1);
            } else {
                item = static_cast<std::int16_t>(item >= itemCount ? 1 : item + 1);
            }
            DrawMenuBar(k, old);
            DrawMenuBar(k, item);
        } else if (key.Is(ScanCode::F10)) {
            HelpTopic(ctx, items[static_cast<std::size_t>(item - 1)].helpRecord);
        } else if (const auto beside = items[static_cast<std::size_t>(item - 1)].beside;
                   beside != nullptr && key.Is(ScanCode::Right)) {
            // The handler may change colours and write mode, while the loop needs white and Xor
            // for its bar. otherKey has no such guard and must leave both as it found them.
            const DrawingStateGuard menuState(k);
            beside(ctx);
        } else if (otherKey) {
            otherKey(ctx, key);
        }
    }

    // Removes the help key box only; the bar stays on the chosen item.
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Black);
    FillRect(k, 525, 332, 635, 347);
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
    SetWriteMode(k, WriteMode::Xor);
}

}  // namespace vorelin
