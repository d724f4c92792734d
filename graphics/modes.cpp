/*
 * Holds the constant data that describes the display modes and hands it out through small lookup
 * functions; nothing here programs an adapter. A mode index goes through ModeAt, which replaces a
 * bad index, and the modeClass of the mode found then selects the page layout and the attribute
 * registers. Several modes share a class, so a change to a class row reaches all of them. The byte
 * forms of the mode records and names are derived from the same mode table, which keeps them in
 * step with it.
 */
#include "graphics/modes.h"

#include <algorithm>

namespace vorelin {

namespace {

constexpr CrtcTable kCrtc512x430 = {0x4A, 0x3F, 0x43, 0x25, 0x41, 0x05, 0xC8, 0x1F, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAE, 0x05,
                                    0xAD, 0x20, 0x0F, 0xAF, 0x05, 0xE3, 0xFF};
constexpr CrtcTable kCrtc512x512 = {0x4E, 0x3F, 0x42, 0x28, 0x41, 0x08, 0x0A, 0x1D, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06,
                                    0xFF, 0x20, 0x0F, 0x00, 0x0A, 0xE7, 0xFF};
// Entry 07h of this table is also the overflow base of BIOS-set modes further down, including the
// 800x600 one, so changing it affects more than the mode programmed from this table.
constexpr CrtcTable kCrtc640x480 = {0x64, 0x4F, 0x53, 0x21, 0x53, 0x00, 0xF0, 0x1F, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x2C,
                                    0xDF, 0x28, 0x0F, 0xE1, 0x0C, 0xE3, 0xFF};
constexpr CrtcTable kCrtc752x410 = {0x76, 0x5D, 0x61, 0x31, 0x61, 0x0D, 0xA8, 0x1F, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9A, 0x26,
                                    0x99, 0x2F, 0x0F, 0x9B, 0x08, 0xE3, 0xFF};
constexpr int kOverflowRegister = 0x07;
// Overflow register (07h) of the standard 350-line and 200-line tables.
constexpr std::uint8_t kOverflow350Lines = 0x1F;
constexpr std::uint8_t kOverflow200Lines = 0x11;

// The overflow value is passed in because a BIOS-set mode has no CRTC table to take it from. The
// crtc pointer stays null, so check setting before following it.
constexpr AdapterSetup Bios(std::uint8_t mode, std::int16_t maxScanLine, std::uint8_t overflow,
                            std::int16_t bl = -1) {
    AdapterSetup a;
    a.setting = ModeSetting::Bios;
    a.biosMode = mode;
    a.biosBl = bl;
    a.maxScanLine = maxScanLine;
    a.overflowBase = overflow;
    return a;
}

// Keeps the address of the table, not a copy, so the argument must have static storage, as the
// tables above do.
constexpr AdapterSetup Registers(const CrtcTable& crtc, std::uint8_t misc) {
    AdapterSetup a;
    a.setting = ModeSetting::Registers;
    a.crtc = &crtc;
    a.miscOutput = misc;
    a.overflowBase = crtc[kOverflowRegister];
    return a;
}

constexpr ModeRecord Record(std::uint16_t w, std::uint16_t h, std::uint16_t vw, std::uint16_t vh,
                            std::uint16_t bpl, std::uint8_t pages) {
    return ModeRecord{w, h, vw, vh, 4, bpl, pages};
}

// The position in this list is the mode index, so kTextModeIndex and kDefaultGraphicsMode depend
// on the order. The number after the bytes per line is the class, which must match a row of
// kLayouts. The graphics modes start the pointer at the centre, for example (320, 175) in 640x350.
const std::array<VideoMode, kModeCount> kModes = {{
    {"EGA_80x25", 80, 25, 160, 0, Bios(0x03, -1, kOverflow350Lines), 0, 0,
     Record(80, 25, 80, 25, 160, 8)},
    {"EGA_640x350", 640, 350, 80, 1, Bios(0x10, 0x00, kOverflow350Lines), 320, 175,
     Record(640, 350, 640, 408, 80, 2)},
    {"EGA_512x430", 512, 430, 64, 2, Registers(kCrtc512x430, 0xA7), 256, 215,
     Record(512, 430, 512, 512, 64, 2)},
    {"EGA_512x512", 512, 512, 64, 3, Registers(kCrtc512x512, 0xAB), 256, 256,
     Record(512, 511, 512, 512, 64, 2)},
    {"EGA_640x200", 640, 200, 80, 4, Bios(0x0E, 0x80, kOverflow200Lines), 320, 100,
     Record(640, 200, 640, 204, 80, 4)},
    {"VEGA_640x480", 640, 480, 80, 5, Registers(kCrtc640x480, 0xAB), 320, 240,
     Record(640, 480, 640, 816, 80, 1)},
    {"VEGA_752x410", 752, 410, 94, 6, Registers(kCrtc752x410, 0xAB), 376, 205,
     Record(752, 410, 752, 816, 94, 1)},
    {"VGA_640x480", 640, 480, 80, 5, Bios(0x12, 0x00, kCrtc640x480[kOverflowRegister]), 320, 240,
     Record(640, 480, 640, 816, 80, 1)},
    {"EVEREX_640x480", 640, 480, 80, 5, Bios(0x70, -1, kCrtc640x480[kOverflowRegister], 0x00), 320,
     240, Record(640, 480, 640, 816, 80, 1)},
    {"EVEREX_752x410", 752, 410, 94, 6, Bios(0x70, -1, kCrtc752x410[kOverflowRegister], 0x01), 376,
     205, Record(752, 410, 752, 816, 94, 1)},
    {"GENOA_640x480", 640, 480, 80, 5, Bios(0x73, -1, kCrtc640x480[kOverflowRegister]), 320, 240,
     Record(640, 480, 640, 816, 80, 1)},
    {"GENOA_752x410", 752, 410, 94, 6, Bios(0x77, -1, kCrtc752x410[kOverflowRegister]), 376, 205,
     Record(752, 410, 752, 816, 94, 1)},
    {"GENOA_800x600", 800, 600, 100, 7, Bios(0x79, -1, kCrtc640x480[kOverflowRegister]), 400, 300,
     Record(800, 600, 800, 655, 100, 1)},
}};

// Indexed by mode class. In class 1, 350 lines of 80 bytes make 28000 bytes, or 14000 words, and
// the second page starts at byte 32768.
const std::array<PageLayout, 8> kLayouts = {{
    {8, 2000, {0, 0, 0, 0}, 25},
    {2, 14000, {0, 32768, 0, 0}, 350},
    {2, 13760, {0, 32768, 0, 0}, 430},
    {2, 16383, {0, 32768, 0, 0}, 512},
    {4, 8000, {0, 16384, 32768, 49152}, 200},
    {1, 19200, {0, 0, 0, 0}, 480},
    {1, 19270, {0, 0, 0, 0}, 410},
    {1, 30000, {0, 0, 0, 0}, 600},
}};

constexpr std::array<std::uint8_t, 20> kAttributes = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                                      0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
                                                      0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00};
// Differs from kAttributes only in entries 8 to 15, where the bright colours set bit 4 alone
// instead of bits 3 to 5.
constexpr std::array<std::uint8_t, 20> kAttributes200Lines = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11,
    0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x01, 0x00, 0x0F, 0x00};
// Must stay equal to the class that the 640x200 mode has in kModes.
constexpr int kClass200Lines = 4;

constexpr std::array<std::uint8_t, 4> kSequencer = {0x01, 0x0F, 0x00, 0x06};
constexpr std::array<std::uint8_t, 9> kGraphicsController = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                             0x00, 0x05, 0x0F, 0xFF};

// Index bits 0 to 2 are blue, green and red, and bit 3 is intensity. Entry 6 is brown, with green
// halved to 0x55, so it is not what ColourOfPaletteByte gives for 0x06.
constexpr std::array<Rgb, 16> kStandardColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The array starts zeroed, which supplies the NUL padding. A name must fit its 16-byte slot or it
// would run into the next one; the longest now has 14 characters.
std::array<std::uint8_t, kModeCount * kModeNameBytes> BuildNames() {
    std::array<std::uint8_t, kModeCount * kModeNameBytes> names{};
    for (int i = 0; i < kModeCount; ++i) {
        const std::string_view name = kModes[static_cast<std::size_t>(i)].name;
        std::copy(name.begin(), name.end(), names.begin() + i * kModeNameBytes);
    }
    return names;
}

}  // namespace

// Falls back instead of failing, so ModeAt(-1) and ModeAt(13) both give the 640x350 mode and
// callers need no range check.
const VideoMode& ModeAt(int index) {
    if (index < 0 || index >= kModeCount)
        index = kDefaultGraphicsMode;
    return kModes[static_cast<std::size_t>(index)];
}

// Clamps to the nearest class, unlike ModeAt: class 9 gives row 7 and not a default.
const PageLayout& LayoutOfClass(int modeClass) {
    return kLayouts[static_cast<std::size_t>(std::clamp(modeClass, 0, 7))];
}

std::array<std::uint8_t, 20> ModeRecordBytes(int index) {
    const ModeRecord& r = ModeAt(index).record;
    std::array<std::uint8_t, 20> out{};
    const std::array<std::uint16_t, 6> words = {r.width,         r.height, r.virtualWidth,
                                                r.virtualHeight, r.planes, r.bytesPerLine};
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Low byte first: a width of 640, or 0x0280, is stored as 0x80, 0x02. The six words fill
        // bytes 0 to 11.
        out[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        out[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    // Bytes 12 to 19; only the page count varies between modes.
    const std::array<std::uint8_t, 8> tail = {r.pages, 1, 4, 4, 0, 1, 8, 14};
    std::copy(tail.begin(), tail.end(), out.begin() + 12);
    return out;
}

// The table is built on the first call and lives until the program ends, so the reference may be
// kept.
const std::array<std::uint8_t, kModeCount * kModeNameBytes>& ModeNamesTable() {
    static const auto names = BuildNames();
    return names;
}

const std::array<std::uint8_t, 20>& AttributeRegisters(int modeClass) {
    return modeClass == kClass200Lines ? kAttributes200Lines : kAttributes;
}

const std::array<std::uint8_t, 4>& SequencerSetup() {
    return kSequencer;
}
const std::array<std::uint8_t, 9>& GraphicsControllerSetup() {
    return kGraphicsController;
}

// Each channel adds 0xAA for its primary bit and 0x55 for its secondary bit, at most 0xFF. For
// 0x14, bit 2 gives red 0xAA and bit 4 gives green 0x55, which is brown. Bits 6 and 7 are ignored.
Rgb ColourOfPaletteByte(std::uint8_t value) {
    auto level = [value](int primaryBit, int secondaryBit) {
        return static_cast<std::uint8_t>(((value >> primaryBit) & 1) * 0xAA +
                                         ((value >> secondaryBit) & 1) * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

const std::array<Rgb, 16>& StandardColours() {
    return kStandardColours;
}

}  // namespace vorelin
