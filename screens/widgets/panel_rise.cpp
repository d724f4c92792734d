#include "screens/widgets/panel_rise.h"

#include "screens/widgets/pace.h"
#include "screens/widgets/store_areas.h"

namespace vorelin {

namespace {

// The rise takes about this long on a real display; the headless clock makes it instant. The
// pace is kept every few rows, which is still more often than a display shows frames.
constexpr double kRiseMs = 200.0;
constexpr int kRowsPerPacedStep = 8;

}  // namespace

void RisePanelIntoView(ScreenContext& ctx, int x, int top, int width, int rows) {
    GraphicsKernel& gfx = ctx.gfx;
    MoveTo(gfx, x, top);
    BlockStore(gfx, width, rows, kStoreArea, BlockDirection::Save);
    SetPages(gfx, 0, 0);
    AnimationPace pace(ctx.host, kRiseMs, rows);
    const int bottom = top + rows;
    for (int i = 1; i <= rows; ++i) {
        MoveTo(gfx, x, bottom - i);
        BlockStore(gfx, width, i, kStoreArea, BlockDirection::Restore);
        if (i % kRowsPerPacedStep == 0 || i == rows)
            pace.StepDone(i);
    }
}

}  // namespace vorelin
