#pragma once

#include "screens/screen_context.h"

namespace vorelin {

// Runs the scheme editor on the model editor's grid until the person leaves it with Esc and
// the scheme passes the exit checks.
void SchemeEditor(ScreenContext& ctx);

// Draws the figure of every block 1..BlockCount (exclusive-or, so a second call erases them).
void DrawAllBlocks(ScreenContext& ctx);

enum class NodeMark { Input = 1, Output = 2 };
// Draws the mark of InputNode or OutputNode in exclusive-or and leaves colour 15.
void DrawNodeMark(ScreenContext& ctx, NodeMark which);

}  // namespace vorelin
