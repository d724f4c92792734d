/*
 * Swaps a rectangle between the two pages in an animation, two rows at a time. RunCurtain picks
 * the row pairs and ExchangeRows swaps each between the pages. As every row is swapped once in a
 * run, a second run over the same rectangle undoes the first, which is how a covered picture comes
 * back.
 */
#include "screens/widgets/curtain.h"
#include "graphics/screen_rect.h"
#include "screens/widgets/pace.h"
#include "screens/widgets/store_areas.h"

namespace vorelin {

namespace {

// Exchanges rows a and b of the rectangle's columns between page 0 and page 1 through the
// off-screen store areas; leaves page 0 read and written.
void ExchangeRows(GraphicsKernel& k, int x1, int width, int a, int b) {
    // All four rows are saved before the first is written back, since each restore overwrites a
    // row the other page still needs. Whatever the four store areas held before is lost.
    SetPages(k, 0, 0);
    MoveTo(k, x1, a);
    BlockStore(k, width, 1, kStoreArea, BlockDirection::Save);
    MoveTo(k, x1, b);
    BlockStore(k, width, 1, kStoreArea2, BlockDirection::Save);
    SetPages(k, 1, 1);
    MoveTo(k, x1, a);
    BlockStore(k, width, 1, kStoreArea3, BlockDirection::Save);
    MoveTo(k, x1, b);
    BlockStore(k, width, 1, kStoreArea4, BlockDirection::Save);
    MoveTo(k, x1, a);
    BlockStore(k, width, 1, kStoreArea, BlockDirection::Restore);
    MoveTo(k, x1, b);
    BlockStore(k, width, 1, kStoreArea2, BlockDirection::Restore);
    SetPages(k, 0, 0);
    MoveTo(k, x1, a);
    BlockStore(k, width, 1, kStoreArea3, BlockDirection::Restore);
    MoveTo(k, x1, b);
    BlockStore(k, width, 1, kStoreArea4, BlockDirection::Restore);
}

enum class CurtainOrder { FromMiddle, FromEdges };

// Step e (1..h+1) exchanges the rows m + 1 - e and m + e, with h = (y2 - y1) div 2, m = y1 + h.
void RunCurtain(ScreenContext& ctx, int x1, int y1, int x2, int y2, CurtainOrder order) {
    // With y1 = 10 and y2 = 21, half is 5, middle 15 and steps 6: the pairs run from 15 and 16 out
    // to 10 and 21.
    const int half = (y2 - y1) / 2;
    const int middle = y1 + half;
    const int steps = half + 1;
    AnimationPace pace(ctx.host, kCurtainMs, steps);
    for (int done = 1; done <= steps; ++done) {
        const int e = order == CurtainOrder::FromMiddle ? done : steps + 1 - done;
        // The width leaves out column x2, so callers pass one more than the last column they want.
        ExchangeRows(ctx.gfx, x1, x2 - x1, middle + 1 - e, middle + e);
        // Progress counts upwards in both orders, even when e runs down.
        pace.StepDone(done);
    }
    SetPages(ctx.gfx, 0, 0);
}

}  // namespace

void CurtainOpen(ScreenContext& ctx, int x1, int y1, int x2, int y2) {
    RunCurtain(ctx, x1, y1, x2, y2, CurtainOrder::FromMiddle);
}

void CurtainClose(ScreenContext& ctx, int x1, int y1, int x2, int y2) {
    RunCurtain(ctx, x1, y1, x2, y2, CurtainOrder::FromEdges);
}

void CurtainOpen(ScreenContext& ctx, const ScreenRect& area) {
    CurtainOpen(ctx, area.left, area.top, area.right, area.bottom);
}

void CurtainClose(ScreenContext& ctx, const ScreenRect& area) {
    CurtainClose(ctx, area.left, area.top, area.right, area.bottom);
}

// Clearing page 1 also wipes any picture an open curtain has put there for its closing.
void BeginComposedPicture(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    SetPages(k, 1, 1);
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Black);
    FillRect(k, kFullScreen);
}

void OpenComposedPicture(ScreenContext& ctx, const ScreenRect& area) {
    SetPages(ctx.gfx, 0, 0);
    CurtainOpen(ctx, area);
}

}  // namespace vorelin
