#pragma once

// What the transient screen adds over the drawn response: the exact response beside Euler's
// (F2, again to take it away), read by the locator and listed by the table in a column of its
// own, and the panel of the step-response figures with the 2 % band (F3).

#include "screens/graph/graph.h"
#include "screens/screen_context.h"

namespace vorelin {

void ToggleExactTransient(ScreenContext& ctx);
void ShowStepFigures(ScreenContext& ctx);

// While the exact curve is shown, the locator reads Euler's and the exact response at the
// cursor's time beside its own read-out.
LocatorExtras TransientLocatorExtras(const ScreenContext& ctx);

// After the tuning drew its own curve: the exact one of the new coefficients beside it again,
// when it was shown.
void RedrawExactTransient(ScreenContext& ctx);

}  // namespace vorelin
