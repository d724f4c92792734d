#pragma once

// The two built-in character sets, 256 glyphs each in code page 866 order (arrows at
// 0x18..0x1B): glyph c starts at byte c * height, one byte per row, bit 7 the leftmost pixel.
// Generated at build time from the system's console fonts.

#include <array>
#include <cstdint>

namespace vorelin {

inline constexpr int kTallGlyphHeight = 14;
inline constexpr int kSmallGlyphHeight = 8;

extern const std::array<std::uint8_t, 256 * kTallGlyphHeight> kRomFont8x14;
extern const std::array<std::uint8_t, 256 * kSmallGlyphHeight> kRomFont8x8;

}  // namespace vorelin
