#pragma once

// The paged table of the last result, exchanged with the graph through the hidden page.

#include "screens/screen_context.h"

namespace vorelin {

// Kinds 1..6 the frequency characteristic of that FreqKind, 7 the roots of the current step of
// the root distribution, 8 the transient process (the rows it stored, none beyond), 9 the
// transient process with the exact response shown beside it in a third column. Pages of 25
// rows, a single row left over on the last one. Returns on Esc (kind 7: on any key).
void ShowTable(ScreenContext& ctx, int kind);

}  // namespace vorelin
