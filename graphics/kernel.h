#pragma once

// The graphics kernel: a 16-colour, 4-plane framebuffer with pages, reached through one entry
// point that takes a KernelCommand. The application draws only through the thin calls at the
// end of this file, each of which fills a command and runs it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "graphics/colours.h"
#include "graphics/display.h"
#include "graphics/screen_rect.h"

namespace vorelin {

inline constexpr int kKernelParamWords = 264;

struct KernelCommand {
    std::int16_t op = 0;
    std::int16_t count = 0;
    // Parameter words p0..p263; results come back in the same words. OutText keeps its
    // character bytes here instead (ParamBytes()).
    std::array<std::int16_t, kKernelParamWords> p{};

    std::uint8_t* ParamBytes() { return reinterpret_cast<std::uint8_t*>(p.data()); }
    const std::uint8_t* ParamBytes() const {
        return reinterpret_cast<const std::uint8_t*>(p.data());
    }
};

enum class KernelOp : std::int16_t {
    SetMode = 0,
    ClearPage = 1,
    SetPaletteEntry = 2,
    GetPaletteEntry = 3,
    SetWriteMode = 4,
    SetColor = 5,
    MoveTo = 6,
    DrawLine = 7,
    DrawPolyline = 8,
    FillPolygon = 9,
    FrameRect = 10,
    FillRect = 11,
    FloodFill = 12,
    DrawRun = 13,
    SetLineStyle = 14,
    SetFillPattern = 15,
    SetBackground = 16,
    OutText = 17,
    SelectFont = 18,
    GetImage = 19,
    PutImage = 20,
    GetPackedImage = 21,
    PutPackedImage = 22,
    CopyBlock = 23,
    SetPlaneEnable = 24,
    SetPlaneMask = 25,
    SetPages = 26,
    ShowPage = 27,
    PanTo = 28,
    WaitRetrace = 29,
    GetVideoMemory = 30,
    SetSplitLine = 31,
    SetLineWidth = 32,
    SelectRomFont = 33,
    BlockStore = 34,
    ReadLightPen = 35,
    Pointer = 36,
    SetSpriteClip = 37,
    MakeShadedDisc = 38,
    DrawSprite = 39,
    GetPixel = 40,
    PutPixel = 41,
    GetPosition = 42,
    GetModeInfo = 43,
    WaitScanLines = 44,
};

enum class WriteMode : std::int16_t { Replace = 0, And = 1, Or = 2, Xor = 3 };

// What the drawing calls leave set for the ones after them: the write mode, the colour, the
// text background and the read and write pages.
struct DrawingState {
    WriteMode writeMode = WriteMode::Replace;
    int colour = 15;
    int background = 0;        // the opaque one, kept while the background is transparent
    bool transparent = false;  // SetBackground with a negative colour
    int readPage = 0;
    int writePage = 0;
    friend bool operator==(const DrawingState&, const DrawingState&) = default;
};

inline constexpr int kVideoPlaneBytes = 65536;
using VideoPlane = std::array<std::uint8_t, kVideoPlaneBytes>;

// A handle occupies two parameter words, low word first.
inline void PutHandle(KernelCommand& command, int word, std::uint32_t handle) {
    command.p[static_cast<std::size_t>(word)] = static_cast<std::int16_t>(handle & 0xFFFF);
    command.p[static_cast<std::size_t>(word) + 1] = static_cast<std::int16_t>(handle >> 16);
}
inline std::uint32_t HandleAt(const KernelCommand& command, int word) {
    const auto low = static_cast<std::uint16_t>(command.p[static_cast<std::size_t>(word)]);
    const auto high = static_cast<std::uint16_t>(command.p[static_cast<std::size_t>(word) + 1]);
    return static_cast<std::uint32_t>(low) | static_cast<std::uint32_t>(high) << 16;
}

class KernelImpl;

class GraphicsKernel final : public Display {
  public:
    GraphicsKernel();
    ~GraphicsKernel() override;
    GraphicsKernel(const GraphicsKernel&) = delete;
    GraphicsKernel& operator=(const GraphicsKernel&) = delete;

    // The entry point. An operation code outside 0..44 does nothing.
    void Execute(KernelCommand& command);

    // Display (for the host).
    std::uint64_t Revision() const override;
    void Capture(DisplayFrame& frame) const override;

    // Inspection, for tests and tools; no drawing state changes.
    const std::array<VideoPlane, 4>& VideoMemory() const;
    // Colour of pixel (x, y) of a page of the current mode, ignoring the pointer; -1 outside.
    // A page number the mode does not have means the whole window, as for SetPages.
    int PagePixel(int page, int x, int y) const;
    int Width() const;
    int Height() const;
    // The state SetWriteMode, SetColor, SetBackground and SetPages set (DrawingStateGuard).
    DrawingState CurrentDrawingState() const;

    // Images, fonts and sprites live in the caller's memory; commands name them by a handle
    // (see PutHandle). The memory must outlive the handle's registration.
    std::uint32_t RegisterBuffer(std::span<std::uint8_t> bytes);
    void ReleaseBuffer(std::uint32_t handle);
    // The bytes behind a handle, including the ones the kernel hands out (character sets, mode
    // names); empty when the handle is unknown.
    std::span<const std::uint8_t> BufferBytes(std::uint32_t handle) const;

  private:
    std::unique_ptr<KernelImpl> impl_;
};

// The application's calls.
void OpenGraphics(GraphicsKernel& k, int mode);
void CloseGraphics(GraphicsKernel& k);
void SetWriteMode(GraphicsKernel& k, WriteMode mode);
void SetColor(GraphicsKernel& k, int colour);
inline void SetColor(GraphicsKernel& k, Colour colour) {
    SetColor(k, ColourIndex(colour));
}
void MoveTo(GraphicsKernel& k, int x, int y);
void DrawLine(GraphicsKernel& k, int x, int y);
void LineTo(GraphicsKernel& k, int x, int y);
void Rectangle(GraphicsKernel& k, int x0, int y0, int x1, int y1, bool filled);
void FillRect(GraphicsKernel& k, int x0, int y0, int x1, int y1);
void FrameRect(GraphicsKernel& k, int x0, int y0, int x1, int y1);
inline void FillRect(GraphicsKernel& k, const ScreenRect& r) {
    FillRect(k, r.left, r.top, r.right, r.bottom);
}
inline void FrameRect(GraphicsKernel& k, const ScreenRect& r) {
    FrameRect(k, r.left, r.top, r.right, r.bottom);
}
void FloodFill(GraphicsKernel& k, int x, int y);
void SetLineStyle(GraphicsKernel& k, int pattern);  // -1 solid
void SetBackground(GraphicsKernel& k, int colour);  // negative: transparent
inline void SetBackground(GraphicsKernel& k, Colour colour) {
    SetBackground(k, ColourIndex(colour));
}
// Text and patterns leave the pixels under their background as they are.
inline void SetTransparentBackground(GraphicsKernel& k) {
    SetBackground(k, -1);
}
void OutText(GraphicsKernel& k, std::string_view cp866Text);
void SetPages(GraphicsKernel& k, int readPage, int writePage);
void ShowPage(GraphicsKernel& k, int page);
void SelectRomFont(GraphicsKernel& k, int glyphHeight, int makeCurrent);
enum class BlockDirection { Restore = 0, Save = 1 };
void BlockStore(GraphicsKernel& k, int width, int rows, int offset, BlockDirection direction);
void ShowPointer(GraphicsKernel& k, int x, int y);
void HidePointer(GraphicsKernel& k);
void SetPointerColours(GraphicsKernel& k, int inner, int outline);
// Mask rows are 16-bit words, bit 15 the leftmost pixel; the hot spot is within the 16 x 16 box.
void SetPointerShape(GraphicsKernel& k, const std::array<std::uint16_t, 16>& outline,
                     const std::array<std::uint16_t, 16>& inner, int hotX, int hotY);
int GetPixel(GraphicsKernel& k, int x, int y);

}  // namespace vorelin
