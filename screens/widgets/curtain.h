#pragma once

// The curtain between the pages, and pictures composed away from the eye on page 1.

#include "graphics/screen_rect.h"
#include "screens/screen_context.h"

namespace vorelin {

// Exchange a rectangle between page 1 and page 0 row by row, from the middle outwards (open)
// or from the edges inwards (close). Both leave page 0 as the write page.
void CurtainOpen(ScreenContext& ctx, int x1, int y1, int x2, int y2);
void CurtainClose(ScreenContext& ctx, int x1, int y1, int x2, int y2);
void CurtainOpen(ScreenContext& ctx, const ScreenRect& area);
void CurtainClose(ScreenContext& ctx, const ScreenRect& area);

// A picture composed away from the eye: BeginComposedPicture clears page 1 and leaves it read
// and written in replace mode; OpenComposedPicture brings it in over page 0 with the curtain.
void BeginComposedPicture(ScreenContext& ctx);
void OpenComposedPicture(ScreenContext& ctx, const ScreenRect& area = kFullScreen);

}  // namespace vorelin
