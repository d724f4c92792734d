#pragma once

// The mouse on the screens: each waiting screen installs a pointer handler that turns what the
// mouse did into the keys it stands for there, so clicks run through the keys' own code.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "graphics/screen_rect.h"
#include "host/host.h"
#include "screens/widgets/keys.h"

namespace vorelin {

// Installs a handler on the host for the scope's life and puts back the one it replaced.
class PointerScope {
  public:
    PointerScope(Host& host, PointerHandler& handler)
        : host_(host), previous_(host.SetPointerHandler(&handler)) {}
    ~PointerScope() { host_.SetPointerHandler(previous_); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

  private:
    Host& host_;
    PointerHandler* previous_;
};

// A handler given as a function.
class PointerKeys final : public PointerHandler {
  public:
    using Translate = std::function<std::vector<std::uint8_t>(const PointerEvent&)>;
    explicit PointerKeys(Translate translate) : translate_(std::move(translate)) {}
    std::vector<std::uint8_t> KeysFor(const PointerEvent& event) override {
        return translate_(event);
    }

  private:
    Translate translate_;
};

// Appends the bytes of a key, count times.
void AppendKey(std::vector<std::uint8_t>& keys, ScanCode scan, int count = 1);
void AppendKey(std::vector<std::uint8_t>& keys, KeyByte byte, int count = 1);

// Waits for any key, a click of either button counting as one (Space); for messages and other
// pictures that any key takes away. The key read.
Key WaitForAnyKeyOrClick(Host& host);

// A click on a key bar, the code page 866 text at (barX, barY) with labels such as "F1:",
// "F10:", "Enter:" or "Esc:", each followed by what it does: the label's key when the click falls
// on the label or its text up to the next label (a label that names no single key gives none; the
// blanks between two give nothing).
std::vector<std::uint8_t> KeyBarKeys(std::string_view cp866Bar, int barX, int barY,
                                     const PointerEvent& event);

// For a field whose typing stays on the keyboard: a click outside the area is Esc, anything
// else (a click on it, a move, the wheel, the right button) nothing.
std::vector<std::uint8_t> EscForClickOutside(const ScreenRect& area, const PointerEvent& event);

// A column of menu items, item i (1..count) from (left, firstTop + pitch (i - 1)) to
// (right, that + height - 1), whose cursor Up and Down move round and Enter chooses.
struct MenuColumn {
    int left = 0;
    int right = 0;
    int firstTop = 0;
    int pitch = 0;
    int height = 0;
    int count = 0;

    // The item under (x, y), 0 for none.
    int ItemAt(int x, int y) const;
};

// Moving over an item brings the cursor there by the shorter way round with Up or Down; a
// click on an item does that and Enter; the wheel is Up or Down per notch.
std::vector<std::uint8_t> MenuKeysFor(const MenuColumn& menu, int current,
                                      const PointerEvent& event);

}  // namespace vorelin
