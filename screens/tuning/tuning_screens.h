#pragma once

// The tuning: the optimisation screen that the frequency and transient screens open from their
// "Оптима___", its limits tables, the editor of the desired characteristic and the run of the
// search with its progress panel.

#include <span>

#include "screens/screen_context.h"
#include "screens/widgets/menu_table.h"

namespace vorelin {

// ctx.state.OptTarget says what is tuned (the frequency characteristic or the transient). The menu
// replaces the analysis menu in the right-hand panel and runs until "Возврат__", which puts the
// analysis menu (analysisItems) back with its bar on the item that opened the screen.
void OptimisationScreen(ScreenContext& ctx, std::span<const MenuEntry> analysisItems);
// Its menu: per item its text, help record and handler; help group 7.
const MenuTable& OptimisationMenu();

enum class LimitsKind { Parameters = 0, Plot = 1 };
// The limits of the bound parameters (minimum, maximum, step) or of the plot, in a window over
// the graph.
void LimitsTable(ScreenContext& ctx, LimitsKind kind);

// The plot limits, then the present characteristic with the desired points marked on it in
// the locator's point stepping; every visit starts from an empty desired characteristic.
void DesiredEditor(ScreenContext& ctx);

// The requirements the tuning goes by (ctx.state.results.requirements), opened by → on
// "Желаемая_": per figure a bound at most and at least, and the figure to minimise, in a
// window over the graph.
void RequirementsForm(ScreenContext& ctx);

// "Расчет___" once its checks have passed: the search with its progress panel, the best point
// left in the scheme, the tuned characteristic drawn with the desired points.
void RunOptimisation(ScreenContext& ctx);

}  // namespace vorelin
