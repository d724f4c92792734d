// Pictures of printed paper in the browser build: the page has no libpng, so the paper is
// drawn here and the browser's own image encoder writes the PNG file (page.js).

#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "host/paper_png.h"

// Encodes width x height ink bytes (1 ink, 0 paper) as a black-on-white PNG at `path`;
// 1 when the file was written.
EM_ASYNC_JS(int, vorelin_page_write_paper_png,
            (const std::uint8_t* ink, int width, int height, const char* path),
            { return await VorelinPage.writePaperPng(ink, width, height, UTF8ToString(path)); });

namespace vorelin {

namespace {

// The browser's canvas holds at most this many rows.
constexpr std::int64_t kCanvasRows = 32767;

bool Encode(const PaperBitmap& bitmap, const std::filesystem::path& path) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.ink.size() !=
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
        return false;
    }
    return vorelin_page_write_paper_png(bitmap.ink.data(), bitmap.width, bitmap.height,
                                        path.c_str()) != 0;
}

}  // namespace

bool WritePaperPng(const PrintedPaper& paper, const std::filesystem::path& path) {
    if (paper.length > kCanvasRows)
        return false;
    PaperBitmap bitmap;
    bitmap.width = kPaperWidth;
    bitmap.height = static_cast<int>(std::max<std::int64_t>(paper.length, 1));
    bitmap.ink.assign(
        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    DrawPaperRows(paper, 0, bitmap);
    return Encode(bitmap, path);
}

bool WriteBitmapPng(const PaperBitmap& bitmap, const std::filesystem::path& path) {
    return Encode(bitmap, path);
}

}  // namespace vorelin
