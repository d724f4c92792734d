/*
 * Turns a printer byte stream into positioned marks, then draws those marks as pixels. PaperFeed
 * walks the stream once, keeping a pen position, and records glyphs and dot columns with the line
 * tops between them. The drawing functions work on that list alone, so a picture strip or an A4
 * sheet is drawn without reading the stream again. They all go through DrawPaperSlice, which finds
 * its marks by binary search and so needs them sorted by y; that holds because the pen never moves
 * up.
 */
#include "host/printer_paper.h"

#include <algorithm>

#include "graphics/rom_fonts.h"

namespace vorelin {

namespace {

inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kDelete = 127;
inline constexpr int kBandRows = 8;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeightPx = kTallGlyphHeight * kGlyphDotHeight;
// The header spells the glyph height as 14, so this catches a font of another height;
// DrawPaperRows looks back by kTallestMark and would lose the bottoms of taller glyphs.
static_assert(kGlyphHeightPx == kTallestMark);
inline constexpr int kDotColumnHeightPx = kBandRows * kDotHeight;

class PaperFeed {
  public:
    explicit PaperFeed(std::span<const std::uint8_t> stream) : stream_(stream) {}

    PrintedPaper Run() {
        while (at_ < stream_.size()) {
            const std::uint8_t byte = stream_[at_++];
            if (byte == kEscape)
                Escape();
            else if (byte == kCarriageReturn)
                column_ = 0;
            else if (byte == kLineFeed)
                LineFeed();
            else if (byte >= 0x20 && byte != kDelete)
                Character(byte);
        }
        // Line feeds after the last mark still lengthen the paper. The result is moved out, so an
        // object serves one Run.
        paper_.length = std::max(paper_.length, y_);
        return std::move(paper_);
    }

  private:
    bool Take(std::uint8_t& byte) {
        if (at_ >= stream_.size())
            return false;
        byte = stream_[at_++];
        return true;
    }

    void Escape() {
        std::uint8_t command = 0;
        if (!Take(command))
            return;
        std::uint8_t n = 0;
        switch (command) {
            case 'A':
                // ESC A 8 gives 8 * 5 = 40 px, exactly one band of dots, so consecutive image
                // bands join without a gap.
                if (Take(n))
                    lineSpacing_ = n * kDotHeight;
                break;
            case '2':
                lineSpacing_ = kTextLineAdvance;
                break;
            case '!':
                // The print mode (emphasized, double-strike, ...) keeps the glyphs as they are,
                // so a job looks the same alone and within the stream.
                Take(n);
                break;
            case 'K':
                BitImage(kSingleDensityDotWidth);
                break;
            case 'L':
                BitImage(kDoubleDensityDotWidth);
                break;
            default:
                break;
        }
    }

    void BitImage(int dotWidth) {
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        if (!Take(low) || !Take(high))
            return;
        // The count is little-endian: bytes 224 and 1 mean 224 + 256 = 480 columns.
        const int count = low + 256 * high;
        // Set before any data is read, so even an image of zero columns makes the next line feed
        // use lineSpacing_.
        lineHasImage_ = true;
        for (int i = 0; i < count; ++i) {
            std::uint8_t dots = 0;
            if (!Take(dots))
                return;
            const std::int64_t x = LineX();
            column_ += dotWidth;
            // Blank and off-sheet columns still consume a byte and advance the pen; they just
            // leave no mark. The check against kPaperWidth also makes the cast to 32 bits
            // lossless.
            if (dots != 0 && x < kPaperWidth) {
                Mark(PaperMark{y_, static_cast<std::int32_t>(x), PaperMark::Kind::DotColumn, dots,
                               static_cast<std::uint8_t>(dotWidth)});
            }
        }
    }

    void Character(std::uint8_t byte) {
        const std::int64_t x = LineX();
        column_ += kCharacterPitch;
        if (byte != ' ' && x < kPaperWidth)
            Mark(PaperMark{y_, static_cast<std::int32_t>(x), PaperMark::Kind::Glyph, byte, 0});
    }

    void LineFeed() {
        y_ += lineHasImage_ ? lineSpacing_ : kTextLineAdvance;
        lineHasImage_ = false;
        paper_.lineTops.push_back(y_);
    }

    std::int64_t LineX() const { return kPaperLeftMargin + column_; }

    void Mark(const PaperMark& mark) {
        paper_.marks.push_back(mark);
        paper_.length = std::max(paper_.length, mark.y + mark.Height());
    }

    std::span<const std::uint8_t> stream_;
    std::size_t at_ = 0;
    PrintedPaper paper_;
    std::int64_t y_ = 0;
    std::int64_t column_ = 0;  // pixels from column 0
    int lineSpacing_ = kTextLineAdvance;
    bool lineHasImage_ = false;
};

// Clips to the bitmap on all four sides, so callers may pass marks that start above row 0 or run
// off the right edge.
void Fill(PaperBitmap& into, std::int64_t x0, std::int64_t y0, int w, int h) {
    const std::int64_t x1 = std::min<std::int64_t>(x0 + w, into.width);
    const std::int64_t y1 = std::min<std::int64_t>(y0 + h, into.height);
    for (std::int64_t y = std::max<std::int64_t>(y0, 0); y < y1; ++y) {
        std::uint8_t* row =
            into.ink.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(into.width);
        for (std::int64_t x = std::max<std::int64_t>(x0, 0); x < x1; ++x)
            row[x] = 1;
    }
}

void DrawMark(const PaperMark& mark, std::int64_t top, PaperBitmap& into) {
    if (mark.kind == PaperMark::Kind::DotColumn) {
        for (int k = 0; k < kBandRows; ++k) {
            // Bit 7 is the top dot: 0x81 inks pixel rows 0 to 4 and 35 to 39 of the band.
            if (mark.value & (0x80 >> k))
                Fill(into, mark.x, top + k * kDotHeight, mark.width, kDotHeight);
        }
        return;
    }
    // Glyphs lie 14 bytes apart, one byte per row, so 'A' (65) starts at byte 910.
    const std::uint8_t* glyph = kRomFont8x14.data() + mark.value * kTallGlyphHeight;
    for (int row = 0; row < kTallGlyphHeight; ++row) {
        for (int col = 0; col < kGlyphWidth; ++col) {
            if (glyph[row] & (0x80 >> col)) {
                Fill(into, mark.x + kGlyphLeftInset + col * kGlyphDotWidth,
                     top + row * kGlyphDotHeight, kGlyphDotWidth, kGlyphDotHeight);
            }
        }
    }
}

PaperBitmap BlankBitmap(int width, int height) {
    PaperBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.ink.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return bitmap;
}

}  // namespace

int PaperMark::Height() const {
    return kind == Kind::Glyph ? kGlyphHeightPx : kDotColumnHeightPx;
}

PrintedPaper LayOutPaper(std::span<const std::uint8_t> stream) {
    return PaperFeed(stream).Run();
}

void DrawPaperSlice(const PrintedPaper& paper, std::int64_t from, std::int64_t to, int top,
                    PaperBitmap& into) {
    auto first = std::lower_bound(paper.marks.begin(), paper.marks.end(), from,
                                  [](const PaperMark& m, std::int64_t y) { return m.y < y; });
    // The end is exclusive, so a line that starts on a cut is drawn in the later slice only.
    for (auto it = first; it != paper.marks.end() && it->y < to; ++it)
        DrawMark(*it, top + (it->y - from), into);
}

// With first = 100 the slice starts at paper row 58, drawn at bitmap row -42; a glyph at y 90
// lands at row -10 and its lower 32 rows show.
void DrawPaperRows(const PrintedPaper& paper, std::int64_t first, PaperBitmap& into) {
    std::fill(into.ink.begin(), into.ink.end(), 0);
    // Marks of lines that start a little above still reach into these rows.
    DrawPaperSlice(paper, first - kTallestMark, first + into.height, -kTallestMark, into);
}

PaperBitmap DrawWholePaper(const PrintedPaper& paper) {
    const auto height =
        static_cast<int>(std::clamp<std::int64_t>(paper.length, 1, kMaxWholePaperRows));
    PaperBitmap bitmap = BlankBitmap(kPaperWidth, height);
    DrawPaperRows(paper, 0, bitmap);
    return bitmap;
}

std::vector<PaperSlice> CutIntoSheets(const PrintedPaper& paper) {
    constexpr std::int64_t kSliceLength = kA4Height - 2 * kSheetMargin;
    std::vector<PaperSlice> slices;
    std::int64_t from = 0;
    auto nextTop = paper.lineTops.begin();
    while (from < paper.length) {
        const std::int64_t limit = from + kSliceLength;
        if (limit >= paper.length) {
            slices.push_back({from, paper.length});
            break;
        }
        // The last place between lines within the slice, if there is one after its start.
        while (nextTop != paper.lineTops.end() && *nextTop <= from)
            ++nextTop;
        // Lines of 60 px with a 3849 px slice cut at 3840, the last top not beyond the limit.
        // Without a top in the slice the cut stays at the limit. Either way it is above from, so
        // the loop ends.
        std::int64_t cut = limit;
        auto probe = std::upper_bound(nextTop, paper.lineTops.end(), limit);
        if (probe != nextTop)
            cut = *std::prev(probe);
        slices.push_back({from, cut});
        from = cut;
    }
    if (slices.empty())
        slices.push_back({0, 0});
    return slices;
}

PaperBitmap DrawSheet(const PrintedPaper& paper, PaperSlice slice) {
    PaperBitmap sheet = BlankBitmap(kPaperWidth, kA4Height);
    DrawPaperSlice(paper, slice.from, slice.to, kSheetMargin, sheet);
    return sheet;
}

}  // namespace vorelin
