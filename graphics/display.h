#pragma once

// What a host needs to put the kernel's shown page on the person's screen.

#include <array>
#include <cstdint>
#include <vector>

namespace vorelin {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The displayed picture: one colour index per pixel, row by row, and the colours they show.
struct DisplayFrame {
    int width = 0;
    int height = 0;
    bool textMode = false;  // the kernel handed the display back (SetMode 0)
    std::vector<std::uint8_t> pixels;
    std::array<Rgb, 16> palette{};
};

class Display {
  public:
    virtual ~Display() = default;
    // Grows whenever anything that is or may become visible changes.
    virtual std::uint64_t Revision() const = 0;
    virtual void Capture(DisplayFrame& frame) const = 0;
};

}  // namespace vorelin
