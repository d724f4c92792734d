/*
 * Stands in for a real display in the host tests: a test draws with Fill or SetPixel, and the host
 * under test notices the new revision and copies the frame with Capture. The capture count shows
 * whether a host copies more often than the picture changes.
 */
#pragma once

// A display with a picture the test sets directly.

#include <cstdint>

#include "graphics/display.h"

namespace vorelin::testing {

// The position in the list is the colour index, so pixel value 4 shows as {170, 0, 0}.
inline std::array<Rgb, 16> StandardPalette() {
    return {{{0, 0, 0},
             {0, 0, 170},
             {0, 170, 0},
             {0, 170, 170},
             {170, 0, 0},
             {170, 0, 170},
             {170, 85, 0},
             {170, 170, 170},
             {85, 85, 85},
             {85, 85, 255},
             {85, 255, 85},
             {85, 255, 255},
             {255, 85, 85},
             {255, 85, 255},
             {255, 255, 85},
             {255, 255, 255}}};
}

class FakeDisplay : public Display {
  public:
    FakeDisplay(int width = 640, int height = 350) {
        frame_.width = width;
        frame_.height = height;
        frame_.pixels.assign(static_cast<std::size_t>(width * height), 0);
        frame_.palette = StandardPalette();
    }
    // Fills the picture with one colour and counts it as a change.
    void Fill(std::uint8_t colour) {
        frame_.pixels.assign(frame_.pixels.size(), colour);
        ++revision_;
    }
    // The point must lie inside the frame, as nothing checks it. Rows follow one another: (5, 6)
    // at width 640 is element 6 * 640 + 5 = 3845.
    void SetPixel(int x, int y, std::uint8_t colour) {
        frame_.pixels[static_cast<std::size_t>(y * frame_.width + x)] = colour;
        ++revision_;
    }
    std::uint64_t Revision() const override { return revision_; }
    void Capture(DisplayFrame& frame) const override {
        frame = frame_;
        ++captures_;
    }
    int Captures() const { return captures_; }

  private:
    DisplayFrame frame_;
    std::uint64_t revision_ = 1;
    // Mutable because Capture is const and still has to count.
    mutable int captures_ = 0;
};

}  // namespace vorelin::testing
