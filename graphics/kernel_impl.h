#pragma once

// The kernel's state and operations. One KernelImpl sits behind each GraphicsKernel; its
// operations are spread over files by kind (lines, fills, flood fill, text, images, sprites,
// display); the pointer is a class of its own (pointer.h).

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/buffer_registry.h"
#include "graphics/display.h"
#include "graphics/kernel.h"
#include "graphics/modes.h"
#include "graphics/page_window.h"
#include "graphics/planar_memory.h"
#include "graphics/pointer.h"

namespace vorelin {

// The current position is a pair of 16-bit words; moving it past their range wraps around.
constexpr int Wrap16(int v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

inline constexpr int kSpanTableRows = 1024;
inline constexpr std::uint16_t kSolidPattern = 0xFFFF;
inline constexpr int kFillCell = 8;

// The sprite layout MakeShadedDisc builds and DrawSprite reads: (2r) x (2r) bytes row by row,
// 0 outside the disc, 1..3 the shade (1 darkest).
inline constexpr int kSpriteShades = 3;

class KernelImpl {
  public:
    KernelImpl();

    void Execute(KernelCommand& command);

    std::uint64_t Revision() const { return revision_; }
    void Capture(DisplayFrame& frame) const;
    const std::array<VideoPlane, 4>& VideoMemory() const { return vram_.Planes(); }
    int PagePixel(int page, int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    DrawingState CurrentDrawingState() const {
        return {static_cast<WriteMode>(rasterOp_),
                colour_,
                background_,
                transparent_,
                readPageNumber_,
                writePageNumber_};
    }
    BufferRegistry& Buffers() { return buffers_; }
    const BufferRegistry& Buffers() const { return buffers_; }

  private:
    class PointerShield;

    void Run(KernelOp op, KernelCommand& c);

    // Modes, pages, palette, display (kernel.cpp, display.cpp).
    void SetMode(int mode);
    void SetPages(int readPage, int writePage);
    PageWindow PageOf(int page) const;
    void ShowPage(int page);
    void SetPaletteEntry(const KernelCommand& c);
    void GetPaletteEntry(KernelCommand& c) const;
    void PanTo(int x, int y);
    void SetSplitLine(int line);
    void SetLineWidth(int words);
    void GetModeInfo(KernelCommand& c) const;
    void Touch(std::uint32_t start, std::uint32_t length);
    void TouchWritePage() { Touch(write_.start, PageBytes(write_)); }
    std::uint32_t PageBytes(const PageWindow& page) const {
        return static_cast<std::uint32_t>(page.lines) * static_cast<std::uint32_t>(bpl_);
    }

    // Pixels.
    bool InPage(const PageWindow& page, int x, int y) const {
        return x >= 0 && x < width_ && y >= 0 && y < page.lines;
    }
    std::uint32_t ByteAddress(const PageWindow& page, int x, int y) const {
        return page.start + static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(bpl_) +
               static_cast<std::uint32_t>(x >> 3);
    }
    int ReadPixel(const PageWindow& page, int x, int y) const {
        return vram_.Pixel(ByteAddress(page, x, y), 7 - (x & 7));
    }
    WriteMode RasterOp() const { return static_cast<WriteMode>(rasterOp_ & 3); }
    // One pixel of the write page under op; pixels outside it are not drawn.
    void WritePixel(int x, int y, int colour, WriteMode op) {
        if (!InPage(write_, x, y))
            return;
        vram_.Write(ByteAddress(write_, x, y), static_cast<std::uint8_t>(0x80 >> (x & 7)),
                    SpreadColour(colour), op, planeMask_);
    }

    // Lines (lines.cpp).
    void PlotLinePixel(int x, int y);
    void LineSegment(int x0, int y0, int x1, int y1);
    void DrawPolyline(const KernelCommand& c);
    void FrameRect(int x0, int y0, int x1, int y1);
    void DrawRun(int colour, int length, int direction);

    // Fills (fills.cpp, flood_fill.cpp).
    // Fills x0..x1 of row y of the write page with the fill style; skipTransparent drops the
    // pattern cells of the drawing colour when the background is transparent.
    void FillSpan(int y, int x0, int x1, WriteMode op, std::uint8_t planeMask,
                  bool skipTransparent);
    void FillRect(int x0, int y0, int x1, int y1);
    void FillPolygon(const KernelCommand& c);
    void ClearPage();
    void SetFillPattern(const KernelCommand& c);
    void FloodFill(int x, int y);
    void ResetSpanTables(int rows);

    // Text (text.cpp).
    void OutText(const KernelCommand& c);
    void SelectFont(const KernelCommand& c);
    void SelectRomFont(KernelCommand& c);

    // Images and blocks (images.cpp).
    void BlockStore(int width, int rows, int offset, bool save);
    void GetImage(const KernelCommand& c, bool packed);
    void PutImage(const KernelCommand& c, bool packed);
    void CopyBlock(int sx, int sy, int tx, int ty, int w, int h);

    // The pointer: the page it draws on and the ranges it changed.
    PointerPage PointerWritePage() const { return {write_, bpl_, width_}; }
    void TouchPointerChanges(const PointerChanges& changes);

    // Sprites (sprites.cpp).
    void SetSpriteClip(int x0, int y0, int x1, int y1);
    void MakeShadedDisc(std::uint32_t handle, int radius);
    void DrawSprite(const KernelCommand& c);

    PlanarMemory vram_;
    BufferRegistry buffers_;
    std::uint32_t tallFontHandle_ = 0;
    std::uint32_t smallFontHandle_ = 0;
    std::uint32_t modeNamesHandle_ = 0;

    // Mode and pages.
    int mode_ = kDefaultGraphicsMode;
    int modeClass_ = 1;
    int width_ = 640;
    int height_ = 350;
    int bpl_ = 80;
    PageLayout layout_ = LayoutOfClass(1);
    PageWindow write_{0, 350, 14000};
    PageWindow read_{0, 350, 14000};
    int readPageNumber_ = 0;
    int writePageNumber_ = 0;
    bool textMode_ = true;  // the display is the host's until a graphics mode is set

    // Display.
    std::uint32_t displayStart_ = 0;
    int finePan_ = 0;
    int splitLine_ = -1;  // scan line where the display restarts at offset 0; -1 none
    std::array<std::uint8_t, 16> paletteCopy_{};
    std::array<Rgb, 16> shownColours_{};
    std::uint8_t planeEnable_ = kAllPlanes;
    std::uint8_t planeMask_ = kAllPlanes;
    std::uint64_t revision_ = 1;

    // Drawing state.
    int curX_ = 0;
    int curY_ = 0;
    int colour_ = 15;
    std::uint8_t rasterOp_ = 0;
    int background_ = 0;
    bool transparent_ = false;
    std::uint16_t linePattern_ = kSolidPattern;
    std::uint16_t lineReset_ = kSolidPattern;
    bool dashed_ = false;
    std::array<std::uint8_t, kFillCell * kFillCell> fillPattern_{};
    bool patterned_ = false;

    // Text font.
    std::uint32_t fontHandle_ = 0;
    int glyphHeight_ = 14;
    bool softFont_ = false;

    Pointer pointer_{vram_};
    std::vector<std::int16_t> spanLeft_;
    std::vector<std::int16_t> spanRight_;
    std::array<int, 4> spriteClip_ = {0, 0, 639, 349};
};

}  // namespace vorelin
