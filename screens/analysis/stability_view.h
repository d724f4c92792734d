#pragma once

// The stability region on its screen: the border traced in yellow and one region filled.

#include <string>

#include "screens/screen_context.h"

namespace vorelin {

// Called with both bindings set, StabPmin1 < StabPmax1, StabPmin2 < StabPmax2, StabStep > 0.
void StabilityRegion(ScreenContext& ctx);

// Draws the exact boundary of the region's rectangle over the picture, in a colour of its own,
// with the number of unstable roots in each region that holds it; when it is shown, takes it
// away again. False (nothing drawn) when the characteristic polynomial is no bilinear form of
// the two coefficients.
bool ToggleExactBoundary(ScreenContext& ctx);

// "W:" and the frequency of the exact boundary's point at (or next to) the pixel, while the
// boundary is shown; empty elsewhere and on the curve where the leading coefficient vanishes.
std::string ExactBoundaryNote(const ScreenContext& ctx, int x, int y);

}  // namespace vorelin
