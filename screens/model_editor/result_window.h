#pragma once

// The model editor's transformation (F6) and the window that shows the equivalent transfer
// function's coefficients.

#include "core/messages.h"
#include "screens/screen_context.h"
#include "transform/transform_scheme.h"

namespace vorelin {

// Takes a transformation's outcome into the state. On success the common factors p are
// cancelled, the function is stored and Transformed is set; returns MessageId::None. On failure
// returns the message to show (order above 20, not transformable) and keeps the last good
// function.
MessageId AcceptTransformResult(State& state, const TransformResult& result);

// Transforms the scheme; a failure is shown with its message. Returns whether it succeeded.
bool TransformForEditor(ScreenContext& ctx);

enum class ResultChoice { SaveMacro, Return, MainMenu };

// Composes the result window on page 1, brings it in with the curtain and waits for F1, F2 or
// Esc. F2 takes the window away again; after F1 and Esc it stays for the caller.
ResultChoice ResultWindow(ScreenContext& ctx);

// Takes the result window away (the curtain closes over it).
void CloseResultWindow(ScreenContext& ctx);

}  // namespace vorelin
