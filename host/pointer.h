#pragma once

// The mouse as the screens see it: what it did, in screen coordinates, and the screen's own
// translation of that into the keys it stands for, so that every click runs through the same
// code as its keys.

#include <cstdint>
#include <vector>

namespace vorelin {

enum class PointerAction : std::uint8_t {
    Move,        // the pointer moved to (x, y)
    Click,       // the left button went down at (x, y)
    RightClick,  // the right button went down at (x, y)
    Wheel,       // the wheel turned by `notches` (positive away from the person) at (x, y)
};

// x 0..639, y 0..349 on the 640 x 350 screen.
struct PointerEvent {
    PointerAction action = PointerAction::Move;
    int x = 0;
    int y = 0;
    int notches = 0;
    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// Installed by the screen that waits for keys: the key bytes (as ReadKey returns them: a plain
// byte, or 0 and a scan code) a pointer event stands for there, none when it means nothing.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual std::vector<std::uint8_t> KeysFor(const PointerEvent& event) = 0;
};

}  // namespace vorelin
