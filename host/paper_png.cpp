#include "host/paper_png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <system_error>
#include <vector>

namespace vorelin {

namespace {

inline constexpr int kStripRows = 512;
// 360 pixels per inch in the PNG's unit, pixels per metre.
inline constexpr png_uint_32 kPixelsPerMetre = 14173;

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Fills `strip` with the rows starting at `first`.
using RowSource = std::function<void(std::int64_t first, PaperBitmap& strip)>;

// Everything the libpng calls touch lives outside the function that holds the jump buffer, so
// an error jump skips no destructor.
struct WriteJob {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    const RowSource* source = nullptr;
    PaperBitmap* strip = nullptr;
    std::vector<png_byte>* packed = nullptr;
};

bool EncodeInto(WriteJob& job) {
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_init_io(job.png, job.file);
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(job.width),
                 static_cast<png_uint_32>(job.height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(job.png, job.info, kPixelsPerMetre, kPixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(job.png, job.info);
    std::vector<png_byte>& packed = *job.packed;
    for (int first = 0; first < job.height; first += kStripRows) {
        PaperBitmap& strip = *job.strip;
        strip.height = std::min(kStripRows, job.height - first);
        strip.ink.assign(
            static_cast<std::size_t>(strip.width) * static_cast<std::size_t>(strip.height), 0);
        (*job.source)(first, strip);
        for (int y = 0; y < strip.height; ++y) {
            std::fill(packed.begin(), packed.end(), 0xFF);
            for (int x = 0; x < job.width; ++x) {
                if (strip.At(x, y))
                    packed[static_cast<std::size_t>(x / 8)] &=
                        static_cast<png_byte>(~(0x80 >> (x % 8)));
            }
            png_write_row(job.png, packed.data());
        }
    }
    png_write_end(job.png, nullptr);
    return true;
}

bool Write(int width, int height, const RowSource& source, const std::filesystem::path& path) {
    if (width <= 0 || height <= 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    PaperBitmap strip;
    strip.width = width;
    std::vector<png_byte> packed(static_cast<std::size_t>((width + 7) / 8));
    WriteJob job;
    job.file = file;
    job.width = width;
    job.height = height;
    job.source = &source;
    job.strip = &strip;
    job.packed = &packed;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (job.png != nullptr)
        job.info = png_create_info_struct(job.png);
    bool ok = job.info != nullptr && EncodeInto(job);
    png_destroy_write_struct(&job.png, job.info != nullptr ? &job.info : nullptr);
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return ok;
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
