#pragma once

// The paper that comes out of the printer for a byte stream: where every character and every
// column of bit-image dots lands, and the paper drawn from that as black-and-white pixels.
//
// The paper is drawn at 360 pixels per inch on sheets 8.27 inches (A4) wide, with column 0 of
// every line 48 px from the left edge; characters are pica, ten to the inch (36 px); bit-image
// columns of ESC L are double density, 120 to the inch (3 px), those of ESC K single density
// (6 px); a dot row is 1/72 inch (5 px), so a band of eight rows is 8/72 inch. A line feed
// moves the paper by the spacing that ESC A set (n/72 inch) when the line held bit-image data,
// and by 1/6 inch when it held text only or nothing. Carriage return goes back to column 0;
// every other control byte, and any escape sequence not listed here, is skipped; a sequence or
// bit image cut off by the end of the stream draws what it holds.

#include <cstdint>
#include <span>
#include <vector>

namespace vorelin {

inline constexpr int kPaperDpi = 360;
// A4, 210 x 297 mm.
inline constexpr int kPaperWidth = 2976;
inline constexpr int kA4Height = 4209;
// Column 0 of a line: 80 pica columns (8 inches) centred on the sheet.
inline constexpr int kPaperLeftMargin = 48;
inline constexpr int kCharacterPitch = kPaperDpi / 10;
inline constexpr int kTextLineAdvance = kPaperDpi / 6;
inline constexpr int kDotHeight = kPaperDpi / 72;
inline constexpr int kDoubleDensityDotWidth = kPaperDpi / 120;
inline constexpr int kSingleDensityDotWidth = kPaperDpi / 60;
// The printer's characters are the program's 8 x 14 code page 866 glyphs, each glyph dot 4 x 3
// px, so a glyph covers 32 x 42 px of a 36 px wide cell.
inline constexpr int kGlyphDotWidth = 4;
inline constexpr int kGlyphDotHeight = 3;
inline constexpr int kGlyphLeftInset = 2;

// One thing printed: a character of the printer font, or one column of eight bit-image dots
// (bit 7 the top dot).
struct PaperMark {
    enum class Kind : std::uint8_t { Glyph, DotColumn };
    std::int64_t y = 0;  // top of the line it was printed on, paper pixels from the top
    std::int32_t x = 0;  // left edge, paper pixels from the sheet's left edge
    Kind kind = Kind::Glyph;
    std::uint8_t value = 0;  // the character byte, or the column's dots
    std::uint8_t width = 0;  // a dot column's width in pixels
    int Height() const;
};
// The tallest mark: a glyph reaches this far below the top of its line.
inline constexpr int kTallestMark = 14 * kGlyphDotHeight;

struct PrintedPaper {
    std::vector<PaperMark> marks;  // in the order printed, so y never decreases
    // Where each line after the first starts: the places between lines.
    std::vector<std::int64_t> lineTops;
    // From the top to the lowest thing printed or the last line feed, whichever is lower.
    std::int64_t length = 0;
};

// Follows the stream as the printer does. Any bytes at all are accepted.
PrintedPaper LayOutPaper(std::span<const std::uint8_t> stream);

// Black-and-white pixels, one byte each: 1 ink, 0 paper.
struct PaperBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;
    std::uint8_t At(int x, int y) const {
        return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// Draws the marks of the lines that start in paper rows [from, to) into the bitmap, with paper
// row `from` at bitmap row `top`; marks are drawn whole, even where they reach below `to`.
void DrawPaperSlice(const PrintedPaper& paper, std::int64_t from, std::int64_t to, int top,
                    PaperBitmap& into);

// The whole paper as one picture, kPaperWidth wide and as long as the paper (at least one row,
// at most kMaxWholePaperRows: longer paper is drawn in strips, see paper_png.h).
inline constexpr int kMaxWholePaperRows = 1 << 16;
PaperBitmap DrawWholePaper(const PrintedPaper& paper);
// Rows [first, first + into.height) of the whole paper.
void DrawPaperRows(const PrintedPaper& paper, std::int64_t first, PaperBitmap& into);

// The continuous paper cut into A4 sheets: each sheet takes the lines that start in its slice,
// kA4Height less the top and bottom margins long and cut between lines where there are any.
inline constexpr int kSheetMargin = kPaperDpi / 2;
struct PaperSlice {
    std::int64_t from = 0;
    std::int64_t to = 0;
};
std::vector<PaperSlice> CutIntoSheets(const PrintedPaper& paper);
// One A4 sheet with its slice drawn below the top margin.
PaperBitmap DrawSheet(const PrintedPaper& paper, PaperSlice slice);

}  // namespace vorelin
