#include "graphics/drawing_state.h"

namespace vorelin {

void RestoreDrawingState(GraphicsKernel& k, const DrawingState& state) {
    SetWriteMode(k, state.writeMode);
    SetColor(k, state.colour);
    // The opaque colour first: a transparent background keeps it for the next opaque one.
    SetBackground(k, state.background);
    if (state.transparent)
        SetBackground(k, -1);
    SetPages(k, state.readPage, state.writePage);
}

}  // namespace vorelin
