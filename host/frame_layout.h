#pragma once

// Where the picture goes in the window: the display's 4:3 picture, as large as the window
// allows, centred, with black bars on the sides that are left over.

#include <optional>

namespace vorelin {

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The picture's shape on a monitor: 4:3 whatever the number of lines (350 lines are stretched).
inline constexpr PixelSize kDisplayRatio{4, 3};

// The largest rectangle of the given ratio inside an output of outW x outH, centred.
PixelRect LetterboxRect(int outW, int outH, PixelSize ratio = kDisplayRatio);

struct FramePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const FramePoint&, const FramePoint&) = default;
};

// The picture's pixel under a point of the window: (wx, wy) in window coordinates of a window
// of `window` size whose renderer draws `output` pixels (larger on a high-density screen), the
// picture (`frame` pixels, 640 x 350) letterboxed into the output as LetterboxRect places it.
// Nothing on the black bars or outside the window.
std::optional<FramePoint> FramePointAt(double wx, double wy, PixelSize window, PixelSize output,
                                       PixelSize frame);

// The window's first size for a picture shown at logical size `logical` (640 x 480 for the
// 640 x 350 page): twice that when it fits into `area`, else the largest of its shape that does.
PixelSize InitialWindowSize(PixelSize logical, PixelSize area);

}  // namespace vorelin
