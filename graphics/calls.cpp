// The application's calls: each fills a command and runs it through the entry point.

#include <algorithm>
#include <initializer_list>

#include "graphics/kernel.h"

namespace vorelin {

namespace {

constexpr std::size_t kMaxTextLength = 255;

// The values land in consecutive parameter words from p[0] on, each narrowed to 16 bits, so the
// order of a caller's list is part of the command. The command is a local and is dropped on
// return; a call that needs a result has to build its own, as GetPixel does.
void Run(GraphicsKernel& k, KernelOp op, std::initializer_list<int> params = {}) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(op);
    std::size_t i = 0;
    for (const int v : params)
        c.p[i++] = static_cast<std::int16_t>(v);
    k.Execute(c);
}

// The first word chooses the pointer function: 0 shows, 1 hides, 2 sets the colours and 3 sets the
// shape.
void PointerFunction(GraphicsKernel& k, std::initializer_list<int> params) {
    Run(k, KernelOp::Pointer, params);
}

}  // namespace

void OpenGraphics(GraphicsKernel& k, int mode) {
    Run(k, KernelOp::SetMode, {mode});
}
// Mode 0 hands the display back instead of opening a graphics mode.
void CloseGraphics(GraphicsKernel& k) {
    Run(k, KernelOp::SetMode, {0});
}
void SetWriteMode(GraphicsKernel& k, WriteMode mode) {
    Run(k, KernelOp::SetWriteMode, {static_cast<int>(mode)});
}
void SetColor(GraphicsKernel& k, int colour) {
    Run(k, KernelOp::SetColor, {colour});
}
void MoveTo(GraphicsKernel& k, int x, int y) {
    Run(k, KernelOp::MoveTo, {x, y});
}
void DrawLine(GraphicsKernel& k, int x, int y) {
    Run(k, KernelOp::DrawLine, {x, y});
}
void LineTo(GraphicsKernel& k, int x, int y) {
    // DrawLine passes just the far end, so the position has to move afterwards; moving first would
    // start the line at its own end.
    DrawLine(k, x, y);
    MoveTo(k, x, y);
}
void Rectangle(GraphicsKernel& k, int x0, int y0, int x1, int y1, bool filled) {
    Run(k, filled ? KernelOp::FillRect : KernelOp::FrameRect, {x0, y0, x1, y1});
}
void FillRect(GraphicsKernel& k, int x0, int y0, int x1, int y1) {
    Run(k, KernelOp::FillRect, {x0, y0, x1, y1});
}
void FrameRect(GraphicsKernel& k, int x0, int y0, int x1, int y1) {
    Run(k, KernelOp::FrameRect, {x0, y0, x1, y1});
}
void FloodFill(GraphicsKernel& k, int x, int y) {
    Run(k, KernelOp::FloodFill, {x, y});
}
void SetLineStyle(GraphicsKernel& k, int pattern) {
    Run(k, KernelOp::SetLineStyle, {pattern});
}
// A colour of -1 asks for a transparent background.
void SetBackground(GraphicsKernel& k, int colour) {
    Run(k, KernelOp::SetBackground, {colour});
}

// Code page 866 uses one byte per character, so longer text is cut to its first 255 characters.
// The bytes overlay the parameter words and count carries their number; no terminator is added.
void OutText(GraphicsKernel& k, std::string_view cp866Text) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::OutText);
    const std::size_t n = std::min(cp866Text.size(), kMaxTextLength);
    c.count = static_cast<std::int16_t>(n);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(cp866Text.data()), n, c.ParamBytes());
    k.Execute(c);
}

void SetPages(GraphicsKernel& k, int readPage, int writePage) {
    Run(k, KernelOp::SetPages, {readPage, writePage});
}
void ShowPage(GraphicsKernel& k, int page) {
    Run(k, KernelOp::ShowPage, {page});
}
void SelectRomFont(GraphicsKernel& k, int glyphHeight, int makeCurrent) {
    Run(k, KernelOp::SelectRomFont, {glyphHeight, makeCurrent});
}
void BlockStore(GraphicsKernel& k, int width, int rows, int offset, BlockDirection direction) {
    Run(k, KernelOp::BlockStore, {width, rows, offset, direction == BlockDirection::Save ? 1 : 0});
}
void ShowPointer(GraphicsKernel& k, int x, int y) {
    PointerFunction(k, {0, x, y});
}
void HidePointer(GraphicsKernel& k) {
    PointerFunction(k, {1});
}
void SetPointerColours(GraphicsKernel& k, int inner, int outline) {
    PointerFunction(k, {2, inner, outline});
}
// The 35 words are laid out by hand: function 3, the outline rows in p[1] to p[16], the inner rows
// in p[17] to p[32], then the hot spot in p[33] and p[34].
void SetPointerShape(GraphicsKernel& k, const std::array<std::uint16_t, 16>& outline,
                     const std::array<std::uint16_t, 16>& inner, int hotX, int hotY) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::Pointer);
    c.p[0] = 3;
    for (std::size_t r = 0; r < 16; ++r) {
        c.p[1 + r] = static_cast<std::int16_t>(outline[r]);
        c.p[17 + r] = static_cast<std::int16_t>(inner[r]);
    }
    c.p[33] = static_cast<std::int16_t>(hotX);
    c.p[34] = static_cast<std::int16_t>(hotY);
    k.Execute(c);
}

int GetPixel(GraphicsKernel& k, int x, int y) {
    KernelCommand c;
    c.op = static_cast<std::int16_t>(KernelOp::GetPixel);
    c.p[0] = static_cast<std::int16_t>(x);
    c.p[1] = static_cast<std::int16_t>(y);
    k.Execute(c);
    // Execute leaves the answer in this same command, in the word after the coordinates.
    return c.p[2];
}

}  // namespace vorelin
