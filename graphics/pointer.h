#pragma once

// The arrow pointer: its shape, colours and place, and the copy of what it covers. It is drawn
// straight into a page of video memory over a saved copy of the pixels under it, and taken off
// while an operation draws or reads pixels. It knows video memory and the page it is given, and
// answers with the ranges it changed; the kernel decides what those mean for the display.

#include <array>
#include <cstdint>

#include "graphics/kernel.h"
#include "graphics/page_window.h"
#include "graphics/planar_memory.h"

namespace vorelin {

inline constexpr int kPointerRows = 16;
// The save area at the top of off-screen memory: 3 bytes for each of the 16 rows.
inline constexpr std::uint32_t kPointerSaveOffset = 65487;
inline constexpr int kPointerSaveBytesPerRow = 3;

// The page the pointer draws on: the write page of the mode, its bytes per line and width.
struct PointerPage {
    PageWindow window;
    int bytesPerLine = 80;
    int width = 640;
};

// A range of video memory the pointer changed (length 0: none).
struct VideoRange {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};
// What one call changed: the page it left and the page it was drawn on.
struct PointerChanges {
    VideoRange restored;
    VideoRange drawn;
};

class Pointer {
  public:
    explicit Pointer(PlanarMemory& vram);
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // The pointer function of the command protocol (show, hide, colours, shape).
    PointerChanges Command(const KernelCommand& c, const PointerPage& page);

    // Taken off before an operation on video memory and put back after the outermost one,
    // on the page that is the write page then.
    PointerChanges Lift();
    PointerChanges Drop(const PointerPage& page);

    // A new mode cleared video memory: the pointer is gone and stands with its hot spot at x, y.
    void Forget(int x, int y);

    bool Visible() const { return visible_; }
    // The colour the pixel had before the pointer covered it, or -1 when it is not covered.
    int Under(std::uint32_t address, int bit) const;

  private:
    VideoRange SaveAndDraw(const PointerPage& page);
    VideoRange Restore();
    // The save area's byte for row r of the box and byte b of that row.
    static std::uint32_t SaveByte(int r, int b) {
        return kPointerSaveOffset + static_cast<std::uint32_t>(r * kPointerSaveBytesPerRow + b);
    }

    PlanarMemory& vram_;
    bool visible_ = false;
    int nesting_ = 0;      // operations in progress that lifted it
    bool lifted_ = false;  // an operation took it off the screen and will put it back
    int left_ = 320;       // top-left corner of the 16 x 16 box
    int top_ = 175;
    int hotX_ = 0;
    int hotY_ = 0;
    int outlineColour_ = 0;
    int innerColour_ = 15;
    std::array<std::uint16_t, kPointerRows> outline_{};
    std::array<std::uint16_t, kPointerRows> inner_{};
    // Where the background in the save area came from.
    PageWindow savedPage_;
    int savedBytesPerLine_ = 0;
    int savedTop_ = 0;
    int savedColumn_ = 0;
    int savedColumns_ = 0;  // the byte columns of that page's rows
};

}  // namespace vorelin
