#pragma once

// The display modes the kernel knows: geometry, page layout, the record GetModeInfo reports,
// palettes, and the adapter set-up each mode needs on the real hardware (kept as data; a host
// window shows the framebuffer directly).

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/display.h"

namespace vorelin {

inline constexpr int kModeCount = 13;
inline constexpr int kTextModeIndex = 0;
inline constexpr int kDefaultGraphicsMode = 1;
inline constexpr int kModeNameBytes = 16;  // each name NUL-padded in the names table

// How a mode class divides the 64 KB video memory window into pages.
struct PageLayout {
    int pages = 0;
    int pageWords = 0;                      // 16-bit words per page
    std::array<std::uint32_t, 4> starts{};  // byte offsets of pages 0..pages-1
    int lines = 0;
};

enum class ModeSetting : std::uint8_t { Bios, Registers };

// CRTC registers 00h..18h.
using CrtcTable = std::array<std::uint8_t, 25>;

struct AdapterSetup {
    ModeSetting setting = ModeSetting::Bios;
    std::uint8_t biosMode = 0;
    std::int16_t biosBl = -1;         // BL for the extended-mode BIOS call, -1 none
    std::int16_t maxScanLine = -1;    // CRTC 09h written after the BIOS call, -1 none
    const CrtcTable* crtc = nullptr;  // register-programmed modes
    std::uint8_t miscOutput = 0;      // register-programmed modes
    std::uint8_t overflowBase = 0;    // CRTC 07h, the base that the split line changes
};

// The 20-byte GetModeInfo record, as stored.
struct ModeRecord {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t virtualWidth = 0;
    std::uint16_t virtualHeight = 0;
    std::uint16_t planes = 4;
    std::uint16_t bytesPerLine = 0;
    std::uint8_t pages = 0;
};

struct VideoMode {
    std::string_view name;
    int width = 0;  // pixels (characters in the text mode)
    int height = 0;
    int bytesPerLine = 0;
    int modeClass = 0;
    AdapterSetup adapter;
    int pointerX = 0;  // where SetMode puts the pointer
    int pointerY = 0;
    ModeRecord record;
};

// Mode index 0..kModeCount-1; any other index gives the default graphics mode.
const VideoMode& ModeAt(int index);
const PageLayout& LayoutOfClass(int modeClass);

// The GetModeInfo bytes of a mode: the record, words little-endian.
std::array<std::uint8_t, 20> ModeRecordBytes(int index);
// The 13 names, kModeNameBytes each, NUL-padded, in index order.
const std::array<std::uint8_t, kModeCount * kModeNameBytes>& ModeNamesTable();

// Attribute controller registers 00h..13h the mode class loads: 16 palette entries in the
// adapter's 6-bit colour format, then mode control, overscan, colour plane enable, panning.
const std::array<std::uint8_t, 20>& AttributeRegisters(int modeClass);

// Sequencer registers 01h..04h and graphics controller registers 00h..08h of the
// register-programmed modes.
const std::array<std::uint8_t, 4>& SequencerSetup();
const std::array<std::uint8_t, 9>& GraphicsControllerSetup();

// The colour an adapter palette byte shows: bits 0..2 primary blue, green, red; bits 3..5 the
// secondary (one-third intensity) blue, green, red.
Rgb ColourOfPaletteByte(std::uint8_t value);
// The 16 colours the display BIOS sets up in its graphics modes.
const std::array<Rgb, 16>& StandardColours();

}  // namespace vorelin
