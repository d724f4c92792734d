#pragma once

// The printer reports: the picture of the screen (an analysis screen's graph, or the model
// editor's scheme followed by the listing of its coefficients) or the table of the last result,
// sent to the printer device after the person confirms that the printer is ready.

#include "screens/report/report_texts.h"
#include "screens/screen_context.h"

namespace vorelin {

enum class ReportSource {
    AnalysisScreen = 0,  // the graph or the table, as OutputForm says
    ModelEditor = 1,     // always the scheme picture and its coefficient listing
};

// Returns when the report is sent, or at once when the person declines with Esc. A key other
// than Esc typed while it prints is kept for the screen. `table` is the result an analysis
// screen's table report lists.
void PrintReport(ScreenContext& ctx, ReportSource source, ResultTable table = ResultTable::None);

}  // namespace vorelin
