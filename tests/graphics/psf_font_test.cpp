/*
 * Checks that ParsePsf reads both PSF font formats and that Cp866GlyphTable rearranges the glyphs
 * into code page 866 order. One list of entries says which characters each glyph stands for, and
 * Psf1 and Psf2 each serialise that list into a complete font file in memory. Because the glyphs
 * are filled with recognisable bytes, the finished table shows which glyph was chosen for a
 * character. The last test damages such files, or leaves out a character, and expects a failure.
 */
#include "graphics/fontgen/psf_font.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cp866.h"

namespace vorelin::fontgen {
namespace {

constexpr int kHeight = 4;

// Glyph g of the fixtures is filled with the byte g + 1, so a table entry shows which glyph
// it came from.
std::vector<std::uint8_t> Glyphs(int count) {
    // The byte wraps for glyph 255, whose fill becomes 0 and looks the same as a blank entry; the
    // checks therefore go no higher than glyph 254.
    std::vector<std::uint8_t> out;
    for (int g = 0; g < count; ++g)
        out.insert(out.end(), kHeight, static_cast<std::uint8_t>(g + 1));
    return out;
}

// A font of 256 glyphs: 0x20..0x7E name ASCII, glyphs 128..255 the Cyrillic high half in code
// page 866 order given by `highHalf`, and a few extras.
struct Entry {
    int glyph;
    std::vector<char32_t> codePoints;
    std::vector<char32_t> sequence;  // a combining sequence after the single code points
};

std::vector<Entry> Entries(const std::vector<char32_t>& highHalf) {
    std::vector<Entry> e;
    for (int c = 0x20; c < 0x7F; ++c)
        e.push_back({c, {static_cast<char32_t>(c)}, {}});
    for (std::size_t i = 0; i < highHalf.size(); ++i)
        e.push_back({static_cast<int>(128 + i), {highHalf[i]}, {}});
    e.push_back({1, {U'☺'}, {}});
    // The sequence holds 'A' in a glyph numbered lower than 65, so a parser that took sequence
    // members for single characters would give 'A' glyph 2.
    e.push_back({2, {U'↑', U'⇑'}, {U'A', U'\u0301'}});
    e.push_back({3, {U'↓'}, {}});
    e.push_back({4, {U'→'}, {}});
    e.push_back({5, {U'←'}, {}});
    e.push_back({6, {U'Б'}, {}});  // a second glyph for Б: the lower glyph number wins
    return e;
}

std::vector<char32_t> HighHalf() {
    return {cp866_detail::kHighHalf.begin(), cp866_detail::kHighHalf.end()};
}

// Handles code points up to U+FFFF, in one to three bytes. U+0411 becomes 0xD0 0x91: 0x411 >> 6 is
// 0x10, and the low six bits are 0x11.
void PutUtf8(std::vector<std::uint8_t>& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<std::uint8_t>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    }
}

std::vector<std::uint8_t> Psf1(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> out = {0x36, 0x04, 0x02, kHeight};
    const auto glyphs = Glyphs(256);
    out.insert(out.end(), glyphs.begin(), glyphs.end());
    // Low byte first, so 0xFFFE is stored as FE FF. Values must fit in 16 bits.
    auto put16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    for (int g = 0; g < 256; ++g) {
        // The whole list is searched for each glyph, so the file is in glyph order whatever the
        // order of the entries: glyph 6 is written before glyph 129 although its entry comes
        // later.
        for (const auto& e : entries) {
            if (e.glyph != g)
                continue;
            for (char32_t cp : e.codePoints)
                put16(cp);
            if (!e.sequence.empty()) {
                put16(0xFFFE);
                for (char32_t cp : e.sequence)
                    put16(cp);
            }
        }
        // Written even for a glyph without characters, since the position in the table is all that
        // ties a list to its glyph.
        put16(0xFFFF);
    }
    return out;
}

std::vector<std::uint8_t> Psf2(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> out;
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Eight 32-bit values make the 32 header bytes given in the third one. The glyph height
    // appears twice because a row 8 pixels wide takes one byte, which makes the bytes per glyph
    // equal to the height.
    for (std::uint32_t v : {0x864AB572u, 0u, 32u, 1u, 256u, static_cast<std::uint32_t>(kHeight),
                            static_cast<std::uint32_t>(kHeight), 8u}) {
        put32(v);
    }
    const auto glyphs = Glyphs(256);
    out.insert(out.end(), glyphs.begin(), glyphs.end());
    for (int g = 0; g < 256; ++g) {
        for (const auto& e : entries) {
            if (e.glyph != g)
                continue;
            for (char32_t cp : e.codePoints)
                PutUtf8(out, cp);
            if (!e.sequence.empty()) {
                // The bytes 0xFE and 0xFF never occur in UTF-8, so they can separate the entries
                // without being mistaken for text.
                out.push_back(0xFE);
                for (char32_t cp : e.sequence)
                    PutUtf8(out, cp);
            }
        }
        out.push_back(0xFF);
    }
    return out;
}

TEST(PsfFont, BothFormatsGiveTheCodePage866Table) {
    const auto entries = Entries(HighHalf());
    for (const auto& [name, bytes] :
         {std::pair{"PSF1", Psf1(entries)}, std::pair{"PSF2", Psf2(entries)}}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto font = ParsePsf(bytes, error);
        ASSERT_TRUE(font) << error;
        EXPECT_EQ(font->height, kHeight);
        EXPECT_EQ(font->glyphOf.count(U'\u0301'), 0u);  // sequences name no single glyph
        const auto table = Cp866GlyphTable(*font, error);
        ASSERT_TRUE(table) << error;
        ASSERT_EQ(table->size(), 256u * kHeight);
        // Undoes the + 1 of Glyphs on the first row of an entry: byte 0x81 reads index 516, finds
        // 7 and gives glyph 6. A blank entry gives -1.
        auto glyphAt = [&](int byte) {
            return (*table)[static_cast<std::size_t>(byte * kHeight)] - 1;
        };
        EXPECT_EQ(glyphAt('A'), 'A');
        EXPECT_EQ(glyphAt(0x81), 6);  // Б: glyph 6 comes before glyph 129
        EXPECT_EQ(glyphAt(0x82), 130);
        EXPECT_EQ(glyphAt(0xFE), 254);
        EXPECT_EQ(glyphAt(0x18), 2);
        EXPECT_EQ(glyphAt(0x1B), 5);
        EXPECT_EQ(glyphAt(0x01), 1);   // a control byte with its picture in the font
        EXPECT_EQ(glyphAt(0x02), -1);  // one without: blank
        EXPECT_EQ(glyphAt(0x7F), -1);
    }
}

TEST(PsfFont, MissingCharactersAndBrokenFilesAreReported) {
    auto highHalf = HighHalf();
    highHalf.pop_back();  // no glyph for 0xFF
    std::string error;
    const auto font = ParsePsf(Psf1(Entries(highHalf)), error);
    ASSERT_TRUE(font);
    // The file itself parses; it is the table that fails. A missing high-half character is an
    // error naming the byte, unlike control bytes, which are left blank.
    EXPECT_FALSE(Cp866GlyphTable(*font, error));
    EXPECT_NE(error.find("0xFF"), std::string::npos);

    auto truncated = Psf2(Entries(HighHalf()));
    // Keeps the header and 100 of the 1024 glyph bytes.
    truncated.resize(32 + 100);
    EXPECT_FALSE(ParsePsf(truncated, error));
    auto unterminated = Psf1(Entries(HighHalf()));
    // Cuts the final 0xFFFF in half, so the list of glyph 255 has no end.
    unterminated.resize(unterminated.size() - 1);
    EXPECT_FALSE(ParsePsf(unterminated, error));
    EXPECT_FALSE(ParsePsf(std::vector<std::uint8_t>{'B', 'M', 0, 0}, error));
}

}  // namespace
}  // namespace vorelin::fontgen
