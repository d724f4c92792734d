/*
 * Runs a menu given as a table: RunMenu waits in MenuCursor for a choice, calls that item's
 * handler and waits again, with ctx.screen.MenuItem as the cursor they share.
 */
#include "screens/widgets/menu_table.h"

#include "graphics/drawing_state.h"
#include "screens/widgets/menu_cursor.h"

namespace vorelin {

void RunMenu(ScreenContext& ctx, const MenuTable& menu) {
    const int itemCount = menu.ItemCount();
    std::int16_t& item = ctx.screen.MenuItem;
    item = 1;
    bool barDrawn = false;
    for (;;) {
        MenuCursor(ctx, barDrawn, menu.items, menu.otherKey);
        barDrawn = true;
        // Tested before the handler is looked up, so a handler given to the last item is not run.
        if (item == itemCount)
            return;
        if (const auto choose = menu.Item(item).choose) {
            // Whatever the item draws, the menu gets its drawing state back.
            const DrawingStateGuard menuState(ctx.gfx);
            choose(ctx);
        }
    }
}

void RunSubMenu(ScreenContext& ctx, const MenuTable& menu) {
    // The nested RunMenu writes the same MenuItem, which would otherwise stay on the submenu's
    // last item.
    const std::int16_t outerItem = ctx.screen.MenuItem;
    const std::int16_t outerGroup = ctx.screen.ScreenId;
    ctx.screen.ScreenId = static_cast<std::int16_t>(menu.helpGroup);
    RunMenu(ctx, menu);
    ctx.screen.MenuItem = outerItem;
    ctx.screen.ScreenId = outerGroup;
}

}  // namespace vorelin
