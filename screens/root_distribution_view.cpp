#include "screens/root_distribution_view.h"

#include "screens/elements.h"

namespace vorelin {

// Not built yet: the item refuses.
void RootDistribution(ScreenContext& ctx, RootDistributionMode) {
    Beep(ctx, BeepKind::NoHelp);
}

}  // namespace vorelin
