#pragma once

#include <cstdlib>

namespace vorelin {

// Visits the pixels of a line from (x0, y0) to (x1, y1) in drawing order: major + 1 pixels,
// a straight step while the error term is negative, else a diagonal one. Ties of |dx| and |dy|
// step along x. Both the line routine and the polygon outline trace use it.
template <class Visit>
void StepLine(int x0, int y0, int x1, int y1, Visit&& visit) {
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? std::abs(dx) : std::abs(dy);
    const int minor = xMajor ? std::abs(dy) : std::abs(dx);
    const int straightX = xMajor ? sx : 0;
    const int straightY = xMajor ? 0 : sy;
    int e = 2 * minor - major;
    int x = x0;
    int y = y0;
    for (int i = 0; i <= major; ++i) {
        visit(x, y);
        if (e < 0) {
            x += straightX;
            y += straightY;
            e += 2 * minor;
        } else {
            x += sx;
            y += sy;
            e += 2 * (minor - major);
        }
    }
}

}  // namespace vorelin
