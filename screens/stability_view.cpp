#include "screens/stability_view.h"

#include "screens/elements.h"

namespace vorelin {

// Not built yet: the item refuses.
void StabilityRegion(ScreenContext& ctx) {
    Beep(ctx, BeepKind::NoHelp);
}

}  // namespace vorelin
