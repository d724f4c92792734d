/*
 * Turns mouse events into the key bytes they stand for, so a waiting screen handles them through
 * its keyboard code. The translators keep no state: each works from the event and the geometry it
 * is given, and an empty result means the event stands for no key. PointerScope puts such a
 * translator on the host while a screen waits in ReadKey.
 */
#include "screens/widgets/pointer_input.h"

#include <cstdlib>

#include "screens/widgets/keys.h"

namespace vorelin {

void AppendKey(std::vector<std::uint8_t>& keys, ScanCode scan, int count) {
    for (int i = 0; i < count; ++i) {
        // The prefix must come first, as an extended key is two bytes; a count of zero or less
        // adds nothing.
        keys.push_back(static_cast<std::uint8_t>(KeyByte::Extended));
        keys.push_back(static_cast<std::uint8_t>(scan));
    }
}

void AppendKey(std::vector<std::uint8_t>& keys, KeyByte byte, int count) {
    for (int i = 0; i < count; ++i)
        keys.push_back(static_cast<std::uint8_t>(byte));
}

Key WaitForAnyKeyOrClick(Host& host) {
    PointerKeys pointer([](const PointerEvent& event) {
        std::vector<std::uint8_t> keys;
        // Moves and the wheel give no key, so they don't end the wait.
        if (event.action == PointerAction::Click || event.action == PointerAction::RightClick)
            keys.push_back(static_cast<std::uint8_t>(' '));
        return keys;
    });
    const PointerScope scope(host, pointer);
    return ReadKey(host);
}

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 14;

// The key a bar label names ("F1:" .. "F10:", "Esc:", "Enter:"), or none.
std::vector<std::uint8_t> KeyOfLabel(std::string_view label) {
    std::vector<std::uint8_t> keys;
    if (label == "Esc:") {
        AppendKey(keys, KeyByte::Esc);
    } else if (label == "Enter:") {
        AppendKey(keys, KeyByte::Enter);
    } else if (label.size() >= 3 && label.size() <= 4 && label.front() == 'F') {
        const std::string_view digits = label.substr(1, label.size() - 2);
        int n = 0;
        // A non-digit makes n negative and a digit after it can't bring it back: "Fx1:" gives
        // -1000, then -9999, and fails the range test.
        for (const char c : digits)
            n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -1000;
        if (n >= 1 && n <= 10)
            AppendKey(keys, static_cast<ScanCode>(static_cast<int>(ScanCode::F1) + n - 1));
    }
    return keys;
}

}  // namespace

std::vector<std::uint8_t> KeyBarKeys(std::string_view cp866Bar, int barX, int barY,
                                     const PointerEvent& event) {
    if (event.action != PointerAction::Click || event.y < barY || event.y >= barY + kGlyphHeight ||
        event.x < barX)
        return {};
    const std::size_t column = static_cast<std::size_t>((event.x - barX) / kGlyphWidth);
    if (column >= cp866Bar.size())
        return {};
    // The labels: runs of non-blanks that end in a colon.
    std::vector<std::vector<std::uint8_t>> keys;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < cp866Bar.size();) {
        if (cp866Bar[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < cp866Bar.size() && cp866Bar[end] != ' ' && cp866Bar[end] != ':')
            ++end;
        if (end < cp866Bar.size() && cp866Bar[end] == ':') {
            starts.push_back(i);
            // Stored even when empty, which keeps keys in step with starts and lets a label
            // without a key still end the one before it.
            keys.push_back(KeyOfLabel(cp866Bar.substr(i, end - i + 1)));
            ++end;
        }
        i = end;
    }
    // A label reaches to the last non-blank before the next one: its name, not the gap.
    for (std::size_t k = starts.size(); k-- > 0;) {
        // Going from the right, the first label starting at or before the column owns it. In
        // "F1:Help  Esc:Exit" the starts are 0 and 9: column 5 gives F1, column 8 is in the gap
        // and gives nothing, column 12 gives Esc.
        if (column < starts[k])
            continue;
        std::size_t end = k + 1 < starts.size() ? starts[k + 1] : cp866Bar.size();
        while (end > starts[k] && cp866Bar[end - 1] == ' ')
            --end;
        return column < end ? keys[k] : std::vector<std::uint8_t>{};
    }
    return {};
}

std::vector<std::uint8_t> EscForClickOutside(const ScreenRect& area, const PointerEvent& event) {
    std::vector<std::uint8_t> keys;
    if (event.action == PointerAction::Click && !area.Contains(event.x, event.y))
        AppendKey(keys, KeyByte::Esc);
    return keys;
}

int MenuColumn::ItemAt(int x, int y) const {
    // Points above the column are refused before the division, which rounds toward zero and would
    // take a point just above for item 1.
    if (x < left || x > right || y < firstTop || pitch <= 0)
        return 0;
    const int item = (y - firstTop) / pitch + 1;
    const int top = firstTop + pitch * (item - 1);
    // Refuses the gap below an item: with firstTop 38, pitch 15 and height 12, y = 52 falls to
    // item 1, whose last row is 49, so the answer is 0.
    if (item > count || y > top + height - 1)
        return 0;
    return item;
}

std::vector<std::uint8_t> MenuKeysFor(const MenuColumn& menu, int current,
                                      const PointerEvent& event) {
    std::vector<std::uint8_t> keys;
    if (event.action == PointerAction::Wheel) {
        // The wheel works wherever the pointer is, as no item is looked up for it.
        AppendKey(keys, event.notches > 0 ? ScanCode::Up : ScanCode::Down, std::abs(event.notches));
        return keys;
    }
    if (event.action != PointerAction::Move && event.action != PointerAction::Click)
        return keys;
    const int item = menu.ItemAt(event.x, event.y);
    if (item == 0)
        return keys;
    // Expects current in 1..count; count can't be zero once an item was hit. With 10 items, going
    // from 9 to 2 is 3 down or 7 up, so three Downs are sent; a tie goes down.
    const int down = (item - current + menu.count) % menu.count;
    const int up = (current - item + menu.count) % menu.count;
    if (down <= up)
        AppendKey(keys, ScanCode::Down, down);
    else
        AppendKey(keys, ScanCode::Up, up);
    // Enter comes after the moves, so the cursor is on the item when it is chosen.
    if (event.action == PointerAction::Click)
        AppendKey(keys, KeyByte::Enter);
    return keys;
}

}  // namespace vorelin
