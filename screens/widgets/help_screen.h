#pragma once

// The help window.

#include "screens/screen_context.h"

namespace vorelin {

// The first help record of the editors' topics (groups 1 and 2), or 0 when the item has no
// help. The menus' items (the analysis screens', the tuning's) carry theirs in their tables.
int HelpIndex(int group, int item);
void HelpScreen(ScreenContext& ctx, int group, int item);
// The help window with the topic that starts at a record; 0 only plays the no-help signal.
void HelpTopic(ScreenContext& ctx, int record);

}  // namespace vorelin
