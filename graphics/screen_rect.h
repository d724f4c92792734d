#pragma once

namespace vorelin {

// A rectangle of the screen, its edges included.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

inline constexpr ScreenRect kFullScreen{0, 0, 639, 349};

}  // namespace vorelin
