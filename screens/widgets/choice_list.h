#pragma once

// The pop-up choice lists of the settings.

#include "screens/screen_context.h"

namespace vorelin {

// The pop-up list of one setting; the choice under the bar is stored on Enter and on Esc, and
// the output form's list says in OutputCancelled whether it was left with Esc.
enum class ChoiceListKind { InputKind, SearchMethod, OutputForm };
void ChoiceList(ScreenContext& ctx, ChoiceListKind kind, int yShift);

}  // namespace vorelin
