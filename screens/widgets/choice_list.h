#pragma once

// The pop-up choice lists of the settings.

#include "screens/screen_context.h"

namespace vorelin {

// Kind 1 InputKind, 2 OptMethod, 3 OutputForm.
void ChoiceList(ScreenContext& ctx, int kind, int yShift);

}  // namespace vorelin
