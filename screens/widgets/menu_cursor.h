#pragma once

// The vertical menu cursor of the analysis screens.

#include <span>

#include "screens/screen_context.h"
#include "screens/widgets/menu_table.h"

namespace vorelin {

// The vertical menu of an analysis screen; result in ctx.screen.MenuItem. F10 shows the help of
// the item under the bar; otherKey, when given, is called with every key the cursor does not use.
void MenuCursor(ScreenContext& ctx, bool firstCall, std::span<const MenuEntry> items,
                void (*otherKey)(ScreenContext& ctx, const Key& key) = nullptr);
// The menu cursor's highlight bar over an item, in the caller's write mode.
void DrawMenuBar(GraphicsKernel& k, int item);

}  // namespace vorelin
