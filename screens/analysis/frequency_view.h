#pragma once

// What the frequency screen adds over the drawn characteristic: the panel of the margins of W
// taken as an open loop, with the crossings marked on the curve while it shows (F2), and the
// crossings as the points the locator's F4 moves to.

#include "screens/graph/graph.h"
#include "screens/screen_context.h"

namespace vorelin {

void ShowMargins(ScreenContext& ctx);

// The crossings of the characteristic the shown curve was computed for, for the locator.
LocatorExtras FrequencyLocatorExtras(const ScreenContext& ctx);

}  // namespace vorelin
