#pragma once

// The four analysis screens: frame, menu, settings forms and the checks before computing.

#include "screens/screen_context.h"
#include "screens/widgets/menu_table.h"

namespace vorelin {

enum class AnalysisScreen { Frequency = 1, Transient = 2, RootDistribution = 3, Stability = 4 };

// Opens the screen, runs its menu until "Глав.меню" and returns with the main menu on the
// screen.
void RunAnalysisScreen(ScreenContext& ctx, AnalysisScreen screen);
// The screen's menu: per item its text, help record and handler; its help group.
const MenuTable& AnalysisMenu(AnalysisScreen screen);

void DrawAnalysisFrame(ScreenContext& ctx, AnalysisScreen screen);
void ChooseFrequencyKind(ScreenContext& ctx);
// Form 0 frequency range, 1 root distribution limits, 2 and 3 the stability limits.
void RangeForm(ScreenContext& ctx, int form);

}  // namespace vorelin
