/*
 * Works out where one key takes the cursor, without drawing. A position or index that starts
 * inside its range stays inside it, because a step past one end goes to the other through Wrapped.
 */
#include "core/state.h"
#include "screens/graph/graph.h"
#include "screens/graph/locator.h"
#include "screens/graph/scale.h"

namespace vorelin {

namespace {

// The part of a step beyond the edge is dropped: 515 + 10 = 525 gives column 55, not 60, and one
// step back from there gives 520.
int Wrapped(int value, int low, int high) {
    if (value < low)
        return high;
    if (value > high)
        return low;
    return value;
}

}  // namespace

bool MoveLocatorCursor(LocatorCursor& cursor, LocatorMode mode, ScanCode key) {
    const bool stepping = mode == LocatorMode::PointStepping;
    const int dy = cursor.fine ? kLocatorFineStep : kLocatorCoarseStep;
    // The horizontal step is fine only when moving freely.
    const int dx = cursor.fine && !stepping ? kLocatorFineStep : kLocatorCoarseStep;
    switch (key) {
        case ScanCode::Up:
            cursor.py = Wrapped(cursor.py - dy, kPlotTop, kPlotBottom);
            return true;
        case ScanCode::Down:
            cursor.py = Wrapped(cursor.py + dy, kPlotTop, kPlotBottom);
            return true;
        case ScanCode::Left:
            // Point stepping moves by one point whatever the fine flag says; the flag then affects
            // only Up and Down.
            if (stepping)
                cursor.index = Wrapped(cursor.index - 1, 1, kDesiredPoints);
            else
                cursor.px = Wrapped(cursor.px - dx, kPlotLeft, kPlotRight);
            return true;
        case ScanCode::Right:
            if (stepping)
                cursor.index = Wrapped(cursor.index + 1, 1, kDesiredPoints);
            else
                cursor.px = Wrapped(cursor.px + dx, kPlotLeft, kPlotRight);
            return true;
        case ScanCode::F1:
            cursor.fine = !cursor.fine;
            return true;
        default:
            return false;
    }
}

}  // namespace vorelin
