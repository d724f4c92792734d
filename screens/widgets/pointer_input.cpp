#include "screens/widgets/pointer_input.h"

#include <cstdlib>

#include "screens/widgets/keys.h"

namespace vorelin {

void AppendKey(std::vector<std::uint8_t>& keys, ScanCode scan, int count) {
    for (int i = 0; i < count; ++i) {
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
        if (event.action == PointerAction::Click || event.action == PointerAction::RightClick)
            keys.push_back(static_cast<std::uint8_t>(' '));
        return keys;
    });
    const PointerScope scope(host, pointer);
    return ReadKey(host);
}

int MenuColumn::ItemAt(int x, int y) const {
    if (x < left || x > right || y < firstTop || pitch <= 0)
        return 0;
    const int item = (y - firstTop) / pitch + 1;
    const int top = firstTop + pitch * (item - 1);
    if (item > count || y > top + height - 1)
        return 0;
    return item;
}

std::vector<std::uint8_t> MenuKeysFor(const MenuColumn& menu, int current,
                                      const PointerEvent& event) {
    std::vector<std::uint8_t> keys;
    if (event.action == PointerAction::Wheel) {
        AppendKey(keys, event.notches > 0 ? ScanCode::Up : ScanCode::Down, std::abs(event.notches));
        return keys;
    }
    if (event.action != PointerAction::Move && event.action != PointerAction::Click)
        return keys;
    const int item = menu.ItemAt(event.x, event.y);
    if (item == 0)
        return keys;
    const int down = (item - current + menu.count) % menu.count;
    const int up = (current - item + menu.count) % menu.count;
    if (down <= up)
        AppendKey(keys, ScanCode::Down, down);
    else
        AppendKey(keys, ScanCode::Up, up);
    if (event.action == PointerAction::Click)
        AppendKey(keys, KeyByte::Enter);
    return keys;
}

}  // namespace vorelin
