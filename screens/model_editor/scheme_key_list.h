#pragma once

// The scheme editor's key list in the upper right panel and its status line on the command bar.

#include "screens/screen_context.h"

namespace vorelin {

// Composes the list of F1..F8 on page 1 and lets it rise into view on page 0 out of the
// panel's bottom edge. Leaves page 0 as the read and write page.
void RaiseSchemeKeyList(ScreenContext& ctx);

// Writes the editor's key hints over the red command bar.
void DrawSchemeStatusLine(ScreenContext& ctx);

}  // namespace vorelin
