#pragma once

#include "screens/screen_context.h"

namespace vorelin {

// Runs the scheme editor on the model editor's grid until the person leaves it with Esc and
// the scheme passes the exit checks. It first raises the key-list panel into the upper right
// panel, writes its status line over the command bar and draws the marker at MarkerPos.
//
// On return the marker box is still drawn and the key list still shown: the caller removes the
// marker with EraseMarker and clears the key-list panel itself (write mode 0, colour 7
// FillRect (488, 18, 637, 129)). SchemeEditor leaves write mode 3 (exclusive-or) and colour 15.
void SchemeEditor(ScreenContext& ctx);

// Draws the marker box at MarkerPos in exclusive-or mode with colour 15; called once after
// SchemeEditor returns, it removes the marker. Leaves write mode 3 and colour 15.
void EraseMarker(ScreenContext& ctx);

// Draws the figure of every block 1..BlockCount in exclusive-or with colour 15, so a second call
// erases them; leaves write mode 3 and colour 15. The editor's marker state is not changed.
void DrawAllBlocks(ScreenContext& ctx);

enum class NodeMark { Input = 1, Output = 2 };
// Draws the mark of InputNode or OutputNode in exclusive-or (colour 14); nothing when that node
// is not set. Leaves write mode 3 and colour 15.
void DrawNodeMark(ScreenContext& ctx, NodeMark which);

}  // namespace vorelin
