// The paper a printer stream prints: bit-image bands at double density, eight dot rows of
// 1/72 inch to a band, text in the printer's font on lines 1/6 inch apart, an unfinished last
// line, cut-off sequences and unknown control bytes, and the cutting into A4 sheets.

#include "host/printer_paper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphics/rom_fonts.h"

namespace vorelin {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
void Append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// At 360 pixels per inch: a double-density dot is 1/120 inch wide, a dot row 1/72 inch high.
constexpr int kDotW = 3;
constexpr int kDotH = 5;
constexpr int kColumn0 = 48;
constexpr int kPica = 36;

// A screen picture of 640 x 16 whose printable pixels follow a pattern.
bool Printable(int x, int y) {
    return (x * 7 + y * 13) % 5 == 0 || (x == 639) || (y == 0 && x < 20);
}

// Two bands of the picture as the program sends them: ten spaces, ESC L 640, the columns.
Bytes PictureStream() {
    Bytes s = Of("\r\n");
    Append(s, {27, 'A', 8});
    for (int band = 0; band < 2; ++band) {
        if (band > 0)
            Append(s, Of("\r\n"));
        Append(s, Of("          "));
        Append(s, {27, 'L', 128, 2});
        for (int x = 0; x < 640; ++x) {
            std::uint8_t dots = 0;
            for (int k = 0; k < 8; ++k)
                dots |= Printable(x, 8 * band + k) ? static_cast<std::uint8_t>(0x80 >> k) : 0;
            s.push_back(dots);
        }
    }
    return s;
}

// Whether every pixel of the rectangle has the ink value.
bool AllAre(const PaperBitmap& b, int x0, int y0, int w, int h, std::uint8_t ink) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (b.At(x, y) != ink)
                return false;
        }
    }
    return true;
}

int InkCount(const PaperBitmap& b) {
    return static_cast<int>(std::count(b.ink.begin(), b.ink.end(), 1));
}

TEST(PrinterPaperTest, APictureStreamReproducesThePrintablePixelsAtDotSizeAndPlace) {
    const PrintedPaper paper = LayOutPaper(PictureStream());
    const PaperBitmap b = DrawWholePaper(paper);
    ASSERT_EQ(b.width, 2976);
    // The empty first line is a text line (1/6 inch); the bands follow 8/72 inch apart, the
    // image after the ten pica spaces of the margin.
    const int firstBandTop = 60;
    const int imageLeft = kColumn0 + 10 * kPica;
    EXPECT_EQ(paper.length, firstBandTop + 2 * 8 * kDotH);
    int mismatches = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t ink = Printable(x, y) ? 1 : 0;
            mismatches +=
                !AllAre(b, imageLeft + kDotW * x, firstBandTop + kDotH * y, kDotW, kDotH, ink);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Nothing else is on the paper.
    int expectedInk = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 640; ++x)
            expectedInk += Printable(x, y) ? kDotW * kDotH : 0;
    }
    EXPECT_EQ(InkCount(b), expectedInk);
}

// The ink of one glyph of the program's 8 x 14 font at a cell's top-left corner, each glyph dot
// 4 x 3 pixels, 2 pixels in from the cell's left edge.
bool GlyphDrawnAt(const PaperBitmap& b, std::uint8_t c, int cellX, int top) {
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 8; ++col) {
            const bool on = kRomFont8x14[static_cast<std::size_t>(c * 14 + row)] & (0x80 >> col);
            if (!AllAre(b, cellX + 2 + 4 * col, top + 3 * row, 4, 3, on ? 1 : 0))
                return false;
        }
    }
    return true;
}

TEST(PrinterPaperTest, TextLinesAreOneSixthInchApartInPicaCellsWhateverTheBandSpacing) {
    Bytes s = {27, 'A', 8};
    // 0xA0 is the Cyrillic small a of code page 866.
    Append(s, Of("A\xA0\r\n  7"));
    const PrintedPaper paper = LayOutPaper(s);
    const PaperBitmap b = DrawWholePaper(paper);
    EXPECT_TRUE(GlyphDrawnAt(b, 'A', kColumn0, 0));
    EXPECT_TRUE(GlyphDrawnAt(b, 0xA0, kColumn0 + kPica, 0));
    // The unfinished last line is drawn, one sixth of an inch lower, in its third cell.
    EXPECT_TRUE(GlyphDrawnAt(b, '7', kColumn0 + 2 * kPica, 60));
    EXPECT_EQ(paper.length, 60 + 42);
}

TEST(PrinterPaperTest, ACutOffJobDrawsWhatItHolds) {
    // A band cut off after 100 of its 640 columns, all dots set.
    Bytes s = {27, 'L', 128, 2};
    s.insert(s.end(), 100, 0xFF);
    const PaperBitmap b = DrawWholePaper(LayOutPaper(s));
    EXPECT_TRUE(AllAre(b, kColumn0, 0, 100 * kDotW, 8 * kDotH, 1));
    EXPECT_EQ(InkCount(b), 100 * kDotW * 8 * kDotH);
    // Sequences cut off before their arguments end the stream quietly.
    for (const Bytes& tail :
         {Bytes{27}, Bytes{27, 'A'}, Bytes{27, 'L'}, Bytes{27, 'L', 5}, Bytes{27, '!'}}) {
        Bytes cut = Of("X");
        Append(cut, tail);
        const PaperBitmap c = DrawWholePaper(LayOutPaper(cut));
        EXPECT_TRUE(GlyphDrawnAt(c, 'X', kColumn0, 0));
        EXPECT_EQ(InkCount(c), InkCount(DrawWholePaper(LayOutPaper(Of("X")))));
    }
}

TEST(PrinterPaperTest, UnknownControlBytesAndSequencesAreSkipped) {
    const PaperBitmap plain = DrawWholePaper(LayOutPaper(Of("AB\r\nC")));
    Bytes noisy = Of("A\x01\x07\x7F\x0C");
    Append(noisy, {27, '@', 'B', 9, 27, '!', 24, '\r', '\n', 27, '2', 'C'});
    const PaperBitmap b = DrawWholePaper(LayOutPaper(noisy));
    ASSERT_EQ(b.height, plain.height);
    EXPECT_EQ(b.ink, plain.ink);
}

TEST(PrinterPaperTest, RandomBytesPrintWithoutFault) {
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int run = 0; run < 8; ++run) {
        Bytes s(1 << 15);
        for (auto& b : s)
            b = static_cast<std::uint8_t>(byte(random));
        // Escapes and line ends made common, so the sequences are exercised.
        for (std::size_t i = 0; i < s.size(); i += 37)
            s[i] = (i / 37) % 3 == 0 ? 27 : 10;
        const PrintedPaper paper = LayOutPaper(s);
        EXPECT_TRUE(
            std::is_sorted(paper.marks.begin(), paper.marks.end(),
                           [](const PaperMark& a, const PaperMark& b) { return a.y < b.y; }));
        for (const PaperMark& m : paper.marks) {
            EXPECT_GE(m.x, 0);
            EXPECT_LT(m.x, kPaperWidth);
            EXPECT_LE(m.y + m.Height(), paper.length);
        }
        for (const PaperSlice& slice : CutIntoSheets(paper))
            DrawSheet(paper, slice);
    }
}

TEST(PrinterPaperTest, SheetsAreCutBetweenLinesAndTakeEveryLineOnce) {
    // 150 numbered text lines: a sheet holds 3849 px between its margins, 64 lines of 60 px.
    Bytes s;
    for (int i = 0; i < 150; ++i)
        Append(s, Of("line " + std::to_string(i) + "\r\n"));
    const PrintedPaper paper = LayOutPaper(s);
    const std::vector<PaperSlice> sheets = CutIntoSheets(paper);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].from, 0);
    EXPECT_EQ(sheets[0].to, 64 * 60);
    EXPECT_EQ(sheets[1].from, 64 * 60);
    EXPECT_EQ(sheets[1].to, 128 * 60);
    EXPECT_EQ(sheets[2].to, paper.length);
    // Drawn on its sheet, the first line of the second sheet stands below the top margin.
    const PaperBitmap second = DrawSheet(paper, sheets[1]);
    EXPECT_EQ(second.height, kA4Height);
    EXPECT_TRUE(GlyphDrawnAt(second, 'l', kColumn0, 180));
    EXPECT_TRUE(GlyphDrawnAt(second, '6', kColumn0 + 5 * kPica, 180));
    EXPECT_TRUE(GlyphDrawnAt(second, '4', kColumn0 + 6 * kPica, 180));
    // An empty stream is one blank sheet.
    const PrintedPaper empty = LayOutPaper({});
    ASSERT_EQ(CutIntoSheets(empty).size(), 1u);
    EXPECT_EQ(InkCount(DrawSheet(empty, CutIntoSheets(empty)[0])), 0);
}

}  // namespace
}  // namespace vorelin
