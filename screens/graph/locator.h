#pragma once

// The locator's cursor and its keys, apart from drawing: where the cursor stands, which curve
// point it is on, and how each key moves it.

#include "host/host.h"
#include "screens/graph/graph.h"

namespace vorelin {

// The arrows' step in pixels: coarse, and fine after F1.
inline constexpr int kLocatorCoarseStep = 10;
inline constexpr int kLocatorFineStep = 1;

struct LocatorCursor {
    int px = 55;
    int py = 15;
    int index = 1;  // the curve point, in point stepping
    bool fine = false;
};

// Moves the cursor for an arrow key or toggles the fine flag for F1; false for any other key.
// In point stepping, Left and Right step the point index over 1..101 (wrapping) and leave px
// to the caller, which maps the point's abscissa.
bool MoveLocatorCursor(LocatorCursor& cursor, LocatorMode mode, ScanCode key);

}  // namespace vorelin
