/*
 * Reads PSF1 and PSF2 console fonts, plain or gzipped, and rearranges their glyphs into a table in
 * code page 866 order. The bytes from ReadMaybeGzipped go to ParsePsf, which picks a parser by the
 * magic number and yields the glyph bitmaps with a map from code point to glyph. Cp866GlyphTable
 * uses that map to choose a glyph for each byte. The steps report failure by an empty optional and
 * a message in error.
 */
#include "graphics/fontgen/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "core/cp866.h"

namespace vorelin::fontgen {

namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;

constexpr std::uint32_t kPsf2Magic = 0x864AB572;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2StartSequence = 0xFE;
constexpr std::size_t kPsf2HeaderBytes = 32;

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void Remember(PsfFont& font, char32_t codePoint, int glyph) {
    font.glyphOf.emplace(codePoint, glyph);  // the first glyph named keeps the code point
}

// The table has one entry per glyph, in glyph order, each closed by a separator. Running out of
// bytes before the last separator fails; bytes after it are ignored.
bool ReadPsf1Table(std::span<const std::uint8_t> table, PsfFont& font) {
    std::size_t at = 0;
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at + 2 > table.size())
                return false;
            // Units are little-endian: the bytes 0x3A 0x26 give 0x263A.
            const auto unit = static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
            at += 2;
            if (unit == kPsf1Separator)
                break;
            // From here to the separator the units spell combined characters, which cannot serve
            // as single code points in the map, so they are skipped. The flag starts afresh for
            // the next glyph.
            if (unit == kPsf1StartSequence) {
                inSequence = true;
            } else if (!inSequence) {
                Remember(font, unit, glyph);
            }
        }
    }
    return true;
}

// Same entry layout as in PSF1, but with UTF-8 text and one-byte markers.
bool ReadPsf2Table(std::span<const std::uint8_t> table, PsfFont& font) {
    const std::string_view text(reinterpret_cast<const char*>(table.data()), table.size());
    std::size_t at = 0;
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at >= text.size())
                return false;
            // The markers 0xFF and 0xFE cannot occur in UTF-8, so testing for them before decoding
            // cannot split a character. DecodeUtf8 itself moves the position past what it reads.
            const auto byte = static_cast<std::uint8_t>(text[at]);
            if (byte == kPsf2Separator) {
                ++at;
                break;
            }
            if (byte == kPsf2StartSequence) {
                inSequence = true;
                ++at;
                continue;
            }
            const char32_t codePoint = cp866_detail::DecodeUtf8(text, at);
            if (codePoint == 0xFFFFFFFF)
                return false;
            if (!inSequence)
                Remember(font, codePoint, glyph);
        }
    }
    return true;
}

// The header is four bytes: two of magic, the mode and the glyph height. Glyphs are 8 pixels wide,
// one byte per row, so 256 glyphs of height 16 need 4 + 4096 bytes.
std::optional<PsfFont> ParsePsf1(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 4) {
        error = "truncated PSF1 header";
        return std::nullopt;
    }
    PsfFont font;
    const std::uint8_t mode = bytes[2];
    font.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
    font.width = 8;
    font.height = bytes[3];
    font.bytesPerRow = 1;
    const std::size_t glyphBytes = static_cast<std::size_t>(font.glyphCount) * font.height;
    if (font.height == 0 || bytes.size() < 4 + glyphBytes) {
        error = "truncated PSF1 glyphs";
        return std::nullopt;
    }
    font.glyphs.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<long>(glyphBytes));
    if (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) {
        if (!ReadPsf1Table(bytes.subspan(4 + glyphBytes), font)) {
            error = "truncated PSF1 Unicode table";
            return std::nullopt;
        }
    }
    return font;
}

std::optional<PsfFont> ParsePsf2(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < kPsf2HeaderBytes) {
        error = "truncated PSF2 header";
        return std::nullopt;
    }
    // The fields are little-endian 32-bit words. The header size is read from the font because the
    // glyphs start there, which lets a header longer than 32 bytes be skipped.
    const std::uint32_t headerSize = Le32(bytes, 8);
    const std::uint32_t flags = Le32(bytes, 12);
    const std::uint32_t count = Le32(bytes, 16);
    const std::uint32_t charSize = Le32(bytes, 20);
    const std::uint32_t height = Le32(bytes, 24);
    const std::uint32_t width = Le32(bytes, 28);
    // Rows are padded to whole bytes: a width of 9 takes 2.
    const std::uint32_t bytesPerRow = (width + 7) / 8;
    // The limits also keep the later arithmetic and the casts to int in range. Glyph size must
    // match the geometry exactly, since rows are later located by it.
    if (count == 0 || count > 65536 || height == 0 || height > 256 || width == 0 || width > 256 ||
        charSize != bytesPerRow * height || headerSize < kPsf2HeaderBytes) {
        error = "unsupported PSF2 geometry";
        return std::nullopt;
    }
    const std::size_t glyphBytes = static_cast<std::size_t>(count) * charSize;
    // The header size is tested first so that the unsigned subtraction cannot wrap.
    if (bytes.size() < headerSize || bytes.size() - headerSize < glyphBytes) {
        error = "truncated PSF2 glyphs";
        return std::nullopt;
    }
    PsfFont font;
    font.glyphCount = static_cast<int>(count);
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.bytesPerRow = static_cast<int>(bytesPerRow);
    const auto glyphs = bytes.subspan(headerSize, glyphBytes);
    font.glyphs.assign(glyphs.begin(), glyphs.end());
    if (flags & kPsf2HasTable) {
        if (!ReadPsf2Table(bytes.subspan(headerSize + glyphBytes), font)) {
            error = "truncated or malformed PSF2 Unicode table";
            return std::nullopt;
        }
    }
    return font;
}

// The usual picture characters of the control bytes 0x00..0x1F and 0x7F; 0 means blank.
// The arrows 0x18..0x1B come from the code page 866 tables instead.
constexpr std::array<char32_t, 32> kControlPictures = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0,      0,      0,      0,      0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kDeletePicture = 0x2302;

bool IsArrowByte(int byte) {
    return byte >= 0x18 && byte <= 0x1B;
}

}  // namespace

// Only the leading magic bytes decide the format, and the length is tested before they are read,
// so empty or very short input ends in the error below.
std::optional<PsfFont> ParsePsf(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() >= 2 && bytes[0] == kPsf1Magic0 && bytes[1] == kPsf1Magic1) {
        return ParsePsf1(bytes, error);
    }
    if (bytes.size() >= 4 && Le32(bytes, 0) == kPsf2Magic)
        return ParsePsf2(bytes, error);
    error = "not a PSF1 or PSF2 font";
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadMaybeGzipped(const std::string& path,
                                                          std::string& error) {
    // gzread passes files that are not compressed through unchanged.
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 16384> chunk{};
    for (;;) {
        // A short read is normal: the count says how much of the chunk is valid, 0 means the end
        // and a negative value an error.
        const int got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (got < 0) {
            error = "cannot read " + path;
            gzclose(file);
            return std::nullopt;
        }
        if (got == 0)
            break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    gzclose(file);
    return out;
}

// The result holds 256 glyphs of h bytes, indexed by byte value: with height 16, byte 0x41 starts
// at 65 * 16 = 1040. Only fonts 8 pixels wide fit, as a row is one byte.
std::optional<std::vector<std::uint8_t>> Cp866GlyphTable(const PsfFont& font, std::string& error) {
    if (font.width != 8) {
        error = "glyphs must be 8 pixels wide";
        return std::nullopt;
    }
    const auto h = static_cast<std::size_t>(font.height);
    std::vector<std::uint8_t> table(256 * h, 0);
    std::array<bool, 256> filled{};
    auto put = [&](int byte, int glyph) {
        std::copy_n(font.glyphs.begin() + static_cast<long>(static_cast<std::size_t>(glyph) * h), h,
                    table.begin() + static_cast<long>(static_cast<std::size_t>(byte) * h));
        filled[static_cast<std::size_t>(byte)] = true;
    };

    // Every code point the font names that has a code page 866 byte; when several name the
    // same byte, the lowest glyph wins so the table does not depend on hashing order.
    std::array<int, 256> glyphOfByte;
    glyphOfByte.fill(-1);
    for (const auto& [codePoint, glyph] : font.glyphOf) {
        const int byte = Cp866ByteOf(codePoint);
        // The control bytes and 0x7F are left to the picture table further down, apart from the
        // arrows. A negative byte fails both tests, so it never reaches the array index.
        const bool eligible = (byte >= 0x20 && byte != 0x7F) || IsArrowByte(byte);
        if (!eligible)
            continue;
        int& best = glyphOfByte[static_cast<std::size_t>(byte)];
        if (best < 0 || glyph < best)
            best = glyph;
    }
    for (int byte = 0; byte < 256; ++byte) {
        const int glyph = glyphOfByte[static_cast<std::size_t>(byte)];
        if (glyph >= 0)
            put(byte, glyph);
    }
    // These slots were not eligible above, so nothing is overwritten. A picture the font lacks
    // just leaves its slot blank.
    for (int byte = 0; byte < 0x20; ++byte) {
        const char32_t picture = kControlPictures[static_cast<std::size_t>(byte)];
        if (IsArrowByte(byte) || picture == 0)
            continue;
        if (auto it = font.glyphOf.find(picture); it != font.glyphOf.end())
            put(byte, it->second);
    }
    if (auto it = font.glyphOf.find(kDeletePicture); it != font.glyphOf.end())
        put(0x7F, it->second);

    // Bytes 0x18 to 0x1B and everything from 0x20 up except 0x7F must have a glyph; the first gap
    // rejects the font. The skipped bytes hold optional pictures and may stay blank.
    for (int byte = 0x18; byte <= 0xFF; ++byte) {
        if (byte >= 0x1C && byte < 0x20)
            continue;
        if (byte == 0x7F)
            continue;
        if (!filled[static_cast<std::size_t>(byte)]) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "the font has no glyph for code page 866 byte 0x%02X",
                          byte);
            error = buf;
            return std::nullopt;
        }
    }
    return table;
}

}  // namespace vorelin::fontgen
