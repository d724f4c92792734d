/*
 * Draws each slice as a bitmap, turns it into a one-bit mask and paints black through that onto a
 * page of its own in a cairo PDF surface. Pages follow the order of the slices, and the first
 * failure ends the drawing. Success is decided only once the surface is finished; otherwise the
 * file is removed.
 */
#include "host/paper_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <memory>
#include <system_error>

namespace vorelin {

namespace {

// A4 in PDF points (1/72 inch).
inline constexpr double kPageWidthPt = 210 / 25.4 * 72;
inline constexpr double kPageHeightPt = 297 / 25.4 * 72;
// At the paper's 360 pixels per inch, one pixel is 0.2 points wide.
inline constexpr double kPointsPerPixel = 72.0 / kPaperDpi;

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternRelease {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The sheet's ink as a one-bit mask; the first pixel of a 32-bit unit is in its lowest bit on
// little-endian machines and in its highest on big-endian ones, as cairo keeps them.
Surface InkMask(const PaperBitmap& sheet) {
    Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A1, sheet.width, sheet.height));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards.
    cairo_surface_flush(mask.get());
    unsigned char* data = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    const bool littleEndian = [] {
        const std::uint32_t one = 1;
        unsigned char first = 0;
        std::memcpy(&first, &one, 1);
        return first == 1;
    }();
    for (int y = 0; y < sheet.height; ++y) {
        auto* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        // The stride may be longer than the pixels need, so the padding is cleared as well.
        std::memset(row, 0, static_cast<std::size_t>(stride));
        for (int x = 0; x < sheet.width; ++x) {
            if (!sheet.At(x, y))
                continue;
            // Pixel 35 lies in the unit at byte offset 4: bit 3 on a little-endian machine, bit 28
            // on a big-endian one.
            std::uint32_t unit = 0;
            std::memcpy(&unit, row + 4 * (x / 32), 4);
            unit |= littleEndian ? (1u << (x % 32)) : (0x80000000u >> (x % 32));
            std::memcpy(row + 4 * (x / 32), &unit, 4);
        }
    }
    cairo_surface_mark_dirty(mask.get());
    return mask;
}

bool DrawPage(cairo_t* cr, const PaperBitmap& sheet) {
    Surface mask = InkMask(sheet);
    if (!mask)
        return false;
    // Saved and restored around the scaling, which would otherwise multiply up from page to page.
    cairo_save(cr);
    cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);
    cairo_set_source_rgb(cr, 0, 0, 0);
    std::unique_ptr<cairo_pattern_t, PatternRelease> pattern(
        cairo_pattern_create_for_surface(mask.get()));
    // Dots stay sharp squares at any zoom.
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern.get());
    cairo_restore(cr);
    cairo_show_page(cr);
    // A cairo context keeps its first error, so one check at the end covers the calls above.
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WriteSheetsPdf(const PrintedPaper& paper, std::span<const PaperSlice> sheets,
                    const std::filesystem::path& path) {
    bool ok = true;
    {
        // The inner scope releases the surface before the file may be removed below.
        Surface pdf(cairo_pdf_surface_create(path.c_str(), kPageWidthPt, kPageHeightPt));
        ok = cairo_surface_status(pdf.get()) == CAIRO_STATUS_SUCCESS;
        if (ok) {
            std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(pdf.get()));
            for (const PaperSlice& slice : sheets) {
                if (!(ok = DrawPage(cr.get(), DrawSheet(paper, slice))))
                    break;
            }
        }
        // Finishing writes out what is still pending, so some write errors show only in the status
        // read after it.
        cairo_surface_finish(pdf.get());
        ok = ok && cairo_surface_status(pdf.get()) == CAIRO_STATUS_SUCCESS;
    }
    if (!ok) {
        // A failed removal is ignored, as the result is already false.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return ok;
}

}  // namespace vorelin
