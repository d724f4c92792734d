#pragma once

// The one-value settings form.

#include "screens/screen_context.h"

namespace vorelin {

// The one-value settings form beside the menu item that opened it: form 0 SimTime, 1 SimStep,
// 2 StabStep, 3 OptSteps.
void ValueForm(ScreenContext& ctx, int form);

}  // namespace vorelin
