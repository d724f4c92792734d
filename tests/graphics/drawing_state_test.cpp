// The drawing state a scope gives back.

#include "graphics/drawing_state.h"

#include <gtest/gtest.h>

namespace vorelin {
namespace {

void Set(GraphicsKernel& k, const DrawingState& s) {
    SetWriteMode(k, s.writeMode);
    SetColor(k, s.colour);
    SetBackground(k, s.background);
    // The colour is set first and -1 after it: -1 turns transparency on, and the state must then
    // still hold the background colour given before.
    if (s.transparent)
        SetBackground(k, -1);
    SetPages(k, s.readPage, s.writePage);
}

// What a caller draws once the scope has ended: lines, a bar and text over both pages.
void DrawAfter(GraphicsKernel& k) {
    MoveTo(k, 10, 10);
    DrawLine(k, 300, 120);
    FillRect(k, 40, 60, 200, 90);
    MoveTo(k, 50, 70);
    OutText(k, "Menu 12");
}

// Two kernels get the same starting state and the same drawing. In one the guard gives the state
// back, in the other it is set back by hand. The reported state must match, and so must the pixels
// of whatever is drawn afterwards.
TEST(DrawingStateGuard, GivesBackWhatTheScopeChanged) {
    // Each of the four raster operations occurs once, together with each pairing of read and write
    // page.
    const DrawingState starts[] = {
        {WriteMode::Xor, 12, 3, true, 1, 0},
        {WriteMode::Replace, 0, 7, false, 0, 0},
        {WriteMode::Or, 15, 9, true, 0, 1},
        {WriteMode::And, 5, 1, false, 1, 1},
    };
    for (const DrawingState& start : starts) {
        SCOPED_TRACE(static_cast<int>(start.writeMode));
        GraphicsKernel guarded;
        GraphicsKernel plain;
        for (GraphicsKernel* k : {&guarded, &plain}) {
            OpenGraphics(*k, 1);
            SetPages(*k, 1, 1);
            SetColor(*k, 6);
            FillRect(*k, 0, 0, 639, 349);  // page 1 differs from page 0
            Set(*k, start);
        }
        EXPECT_EQ(guarded.CurrentDrawingState(), start);
        {
            DrawingStateGuard guard(guarded);
            EXPECT_EQ(guard.Saved(), start);
            SetWriteMode(guarded, WriteMode::Replace);
            SetColor(guarded, 2);
            SetBackground(guarded, 5);
            SetPages(guarded, 0, 1);
            FillRect(guarded, 400, 200, 410, 210);
        }
        EXPECT_EQ(guarded.CurrentDrawingState(), start);
        // The one drawing done inside the scope, without it.
        {
            // Taken before the changes, because the plain kernel has no guard to remember the
            // state.
            const DrawingState before = plain.CurrentDrawingState();
            SetWriteMode(plain, WriteMode::Replace);
            SetColor(plain, 2);
            SetPages(plain, 0, 1);
            FillRect(plain, 400, 200, 410, 210);
            Set(plain, before);
        }
        DrawAfter(guarded);
        DrawAfter(plain);
        for (int page : {0, 1}) {
            // Differences are counted per page, so a failure prints one number and not up to
            // 224000 messages.
            int differing = 0;
            for (int y = 0; y < 350; ++y) {
                for (int x = 0; x < 640; ++x)
                    differing += guarded.PagePixel(page, x, y) != plain.PagePixel(page, x, y);
            }
            EXPECT_EQ(differing, 0) << "page " << page;
        }
    }
}

}  // namespace
}  // namespace vorelin
