/*
 * Defines ModelEditor as a function that leaves its context untouched.
 */
#include "screens/model_editor.h"

namespace vorelin {

void ModelEditor(ScreenContext& ctx) {
    (void)ctx;
}

}  // namespace vorelin
