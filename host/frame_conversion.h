#pragma once

// Turns the display's colour indices into the 32-bit pixels of the window's streaming texture.

#include <cstdint>

#include "graphics/display.h"

namespace vorelin {

// 0xAARRGGBB, alpha opaque: SDL_PIXELFORMAT_ARGB8888.
constexpr std::uint32_t ToArgb(Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// Writes frame.width x frame.height pixels to `out`, rows `pitchPixels` apart. Indices are taken
// modulo 16.
void ConvertFrameToArgb(const DisplayFrame& frame, std::uint32_t* out, int pitchPixels);

}  // namespace vorelin
