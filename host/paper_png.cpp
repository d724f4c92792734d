#include "host/paper_png.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "host/png_file.h"

namespace vorelin {

namespace {

inline constexpr int kStripRows = 512;
// 360 pixels per inch in the PNG's unit, pixels per metre.
inline constexpr png_uint_32 kPixelsPerMetre = 14173;

// Fills `strip` with the rows starting at `first`.
using RowSource = std::function<void(std::int64_t first, PaperBitmap& strip)>;

// Draws the rows strip by strip into `strip` and packs each into `packed` (eight pixels a byte,
// ink black); both live outside the encoder, which a libpng error leaves by a jump.
void EncodeRows(png_structp png, png_infop info, int height, const RowSource& source,
                PaperBitmap& strip, std::vector<png_byte>& packed) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(strip.width), static_cast<png_uint_32>(height),
                 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, kPixelsPerMetre, kPixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int first = 0; first < height; first += kStripRows) {
        strip.height = std::min(kStripRows, height - first);
        strip.ink.assign(
            static_cast<std::size_t>(strip.width) * static_cast<std::size_t>(strip.height), 0);
        source(first, strip);
        for (int y = 0; y < strip.height; ++y) {
            std::fill(packed.begin(), packed.end(), 0xFF);
            for (int x = 0; x < strip.width; ++x) {
                if (strip.At(x, y))
                    packed[static_cast<std::size_t>(x / 8)] &=
                        static_cast<png_byte>(~(0x80 >> (x % 8)));
            }
            png_write_row(png, packed.data());
        }
    }
    png_write_end(png, nullptr);
}

bool Write(int width, int height, const RowSource& source, const std::filesystem::path& path) {
    if (width <= 0 || height <= 0)
        return false;
    PaperBitmap strip;
    strip.width = width;
    std::vector<png_byte> packed(static_cast<std::size_t>((width + 7) / 8));
    return WritePngFile(path, [height, &source, &strip, &packed](png_structp png, png_infop info) {
        EncodeRows(png, info, height, source, strip, packed);
    });
}

}  // namespace

bool WritePaperPng(const PrintedPaper& paper, const std::filesystem::path& path) {
    // A PNG is at most 2^31 - 1 rows; paper that long is drawn up to there.
    constexpr std::int64_t kMaxRows = 0x7FFFFFFF;
    const auto height = static_cast<int>(std::clamp<std::int64_t>(paper.length, 1, kMaxRows));
    return Write(
        kPaperWidth, height,
        [&paper](std::int64_t first, PaperBitmap& strip) { DrawPaperRows(paper, first, strip); },
        path);
}

bool WriteBitmapPng(const PaperBitmap& bitmap, const std::filesystem::path& path) {
    if (bitmap.ink.size() !=
        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
        return false;
    }
    return Write(
        bitmap.width, bitmap.height,
        [&bitmap](std::int64_t first, PaperBitmap& strip) {
            std::copy_n(bitmap.ink.begin() + static_cast<std::ptrdiff_t>(first) * bitmap.width,
                        strip.ink.size(), strip.ink.begin());
        },
        path);
}

}  // namespace vorelin
