#pragma once

// The stability region on its screen: the border traced in yellow and one region filled.

#include "screens/screen_context.h"

namespace vorelin {

// Called with both bindings set, StabPmin1 < StabPmax1, StabPmin2 < StabPmax2, StabStep > 0.
void StabilityRegion(ScreenContext& ctx);

}  // namespace vorelin
