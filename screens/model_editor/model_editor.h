#pragma once

#include "screens/screen_context.h"

namespace vorelin {

// What the editor is opened for: the model's own editing (from the main menu), or binding
// coefficients as an analysis's parameters, from the given one on. The editor puts the mode in
// ParamSelectMode and leaves it there as binding stepped it on; the caller ends binding.
struct EditorRequest {
    BindingMode binding = BindingMode::Editing;
};

// How the editor ended: back to the screen that opened it (the parameters bound, or the menu
// left for the caller), or on to the main menu (F7, or after the transformation's result),
// whose title screen then stands where the editor was.
enum class EditorOutcome { BackToCaller, LeftForMainMenu };

EditorOutcome ModelEditor(ScreenContext& ctx, EditorRequest request);

}  // namespace vorelin
