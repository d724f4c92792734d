#pragma once

// The sixteen colours of the standard palette by name, as the screens draw with them. The
// kernel takes a colour as its 4-bit number (the planes it sets); ColourIndex gives it.

#include <cstdint>

namespace vorelin {

enum class Colour : std::int16_t {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    LightGrey = 7,
    DarkGrey = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

constexpr int ColourIndex(Colour c) {
    return static_cast<int>(c);
}

}  // namespace vorelin
