#pragma once

// Reading console fonts in the PSF1 and PSF2 formats (optionally gzip-compressed) and turning
// them into the kernel's 256-glyph code page 866 tables.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorelin::fontgen {

struct PsfFont {
    int glyphCount = 0;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    // glyphCount glyphs of height rows, each row bytesPerRow bytes, bit 7 the leftmost pixel.
    std::vector<std::uint8_t> glyphs;
    // The first glyph the font's Unicode table names for each single code point.
    std::unordered_map<char32_t, int> glyphOf;
};

// Parses a PSF1 or PSF2 font held in memory. On failure returns nothing and says why in error.
std::optional<PsfFont> ParsePsf(std::span<const std::uint8_t> bytes, std::string& error);

// Reads a whole file, inflating it when it is gzip-compressed.
std::optional<std::vector<std::uint8_t>> ReadMaybeGzipped(const std::string& path,
                                                          std::string& error);

// The glyph rows of the 256 code page 866 bytes, height bytes per glyph. Bytes 0x20..0xFF and
// the arrows 0x18..0x1B must all be in the font; the other control bytes take their usual
// picture characters when the font has them and stay blank otherwise.
std::optional<std::vector<std::uint8_t>> Cp866GlyphTable(const PsfFont& font, std::string& error);

}  // namespace vorelin::fontgen
