#pragma once

// A vertical menu of the analysis screens' kind as one table: per item its text, the help
// topic F10 shows and what choosing it does. The item count comes from the table.
//
// To add a menu:
//   1. write each item's handler as `void Name(ScreenContext& ctx)`; what the items share
//      between choices lives in ctx.state (the model and the analyses' data) or ctx.screen;
//   2. list the items in a constexpr std::array<MenuEntry, N>, in the order shown: the name of
//      its text (core/texts.h; 9 characters in every language, padded with '_'), the first
//      record of its help
//      topic (0: F10 only plays the no-help signal) and the handler (nullptr: choosing the item
//      does nothing, as the separator line). The last item is the one that leaves the menu;
//   3. name it with a MenuTable and its help group (the ScreenId while it runs), draw the
//      items (their texts at 543, 23 + 15 * item) and run it: RunMenu for a screen's own menu,
//      RunSubMenu for a menu opened from an item of another, which gets the outer menu's item
//      and help group back when it ends.

#include <cstddef>
#include <span>
#include <string_view>

#include "core/texts.h"
#include "screens/screen_context.h"

namespace vorelin {

struct MenuEntry {
    TextName text = TextName::MenuSeparator;       // 9 characters in every language
    int helpRecord = 0;                            // 0: no help
    void (*choose)(ScreenContext& ctx) = nullptr;  // nullptr: nothing happens
    // What → on the item opens beside it (nullptr: → does nothing there); the menu stays on
    // the item.
    void (*beside)(ScreenContext& ctx) = nullptr;
};

struct Key;

struct MenuTable {
    int helpGroup = 0;
    std::span<const MenuEntry> items;
    // A key the menu itself does not use, while the cursor waits (nullptr: ignored).
    void (*otherKey)(ScreenContext& ctx, const Key& key) = nullptr;
    int ItemCount() const { return static_cast<int>(items.size()); }
    // Item 1..ItemCount().
    const MenuEntry& Item(int item) const { return items[static_cast<std::size_t>(item - 1)]; }
};

// Every item's text is nine characters wide in every language, as the menu panel is.
constexpr bool AllNineWide(std::span<const MenuEntry> items) {
    for (const MenuEntry& item : items) {
        for (const Language language : {Language::Russian, Language::English}) {
            if (Text(language, item.text).size() != 9)
                return false;
        }
    }
    return true;
}

// Runs the menu from item 1 with the cursor (ctx.screen.MenuItem) until its last item is
// chosen; every other item's handler runs when it is chosen, and the write mode, colour,
// background and pages it found are back when it returns. The caller has drawn the menu.
void RunMenu(ScreenContext& ctx, const MenuTable& menu);
// RunMenu with the help group set, for a menu opened from an item of another: the outer
// menu's item and help group are back when it ends.
void RunSubMenu(ScreenContext& ctx, const MenuTable& menu);

}  // namespace vorelin
