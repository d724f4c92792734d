#pragma once

// The root distribution on its screen: the 25 root sets drawn on one scale and browsed.

#include "screens/screen_context.h"

namespace vorelin {

enum class RootDistributionMode { Compute, Continue };

// Compute: called with RootParam bound and RootPmin < RootPmax. Both modes end on Esc in the
// browse loop, with the picture left on the screen.
void RootDistribution(ScreenContext& ctx, RootDistributionMode mode);

}  // namespace vorelin
