#pragma once

// The kernel's pointer as the window hosts draw it: a white arrow with a black outline, its tip
// the hot spot.

#include <array>
#include <cstdint>

namespace vorelin {

inline constexpr std::array<std::uint16_t, 16> kArrowOutline = {
    0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80,
    0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00, 0x0780, 0x0780, 0x0300};
inline constexpr std::array<std::uint16_t, 16> kArrowInner = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
inline constexpr int kPointerInnerColour = 15;
inline constexpr int kPointerOutlineColour = 0;

}  // namespace vorelin
