#pragma once

#include "screens/screen_context.h"

namespace vorelin {

// The model editor: from the main menu (ParamSelectMode 0) or from an analysis screen in
// binding mode (ParamSelectMode 1, 2 or 6).
void ModelEditor(ScreenContext& ctx);

}  // namespace vorelin
