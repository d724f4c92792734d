#pragma once

// A panel composed on page 1 rising into view on page 0 out of its own bottom edge, one pixel
// row per step: first the panel's bottom row shows at the bottom, last the whole panel.

#include "screens/screen_context.h"

namespace vorelin {

// Saves the panel of `rows` rows at (x, top) of the read page into the off-screen store and
// brings it onto page 0 row by row. Leaves page 0 as the read and write page.
void RisePanelIntoView(ScreenContext& ctx, int x, int top, int width, int rows);

}  // namespace vorelin
