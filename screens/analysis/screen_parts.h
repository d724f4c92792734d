#pragma once

// What the four analysis screens share: opening and leaving a screen, the menu loop, the
// refusals, the printer item and the binding of the varied parameters.

#include <string>
#include <string_view>

#include "analysis/transient_response.h"
#include "core/messages.h"
#include "screens/analysis/analysis_screens.h"
#include "screens/report/report_texts.h"
#include "screens/screen_context.h"

namespace vorelin {

// An analysis screen as its frame does not show it: its menu, and what leaving it does before
// the curtain closes (nullptr: nothing). Each screen's file defines its own.
struct AnalysisScreenTable {
    MenuTable menu;
    void (*leave)(ScreenContext& ctx) = nullptr;
};
const AnalysisScreenTable& FrequencyScreenTable();
const AnalysisScreenTable& TransientScreenTable();
const AnalysisScreenTable& RootScreenTable();
const AnalysisScreenTable& StabilityScreenTable();

// The name of a frequency characteristic kind in a language, code page 866.
std::string_view FrequencyKindName(FrequencyKind kind, Language language);
// " " + the name + " хар-ка ": the frequency screen's title.
std::string FrequencyTitle(FrequencyKind kind, Language language);

// Sets ScreenId to the menu's help group and clears ResultsReady, composes the frame on page 1
// and opens it.
void OpenAnalysisScreen(ScreenContext& ctx, AnalysisScreen screen);
// The title screen composed on page 1 and the curtain closed over the analysis screen.
void CloseAnalysisScreen(ScreenContext& ctx);

// A refused computation: the message with its panel beside the menu until a key is pressed.
void RefuseCalculation(ScreenContext& ctx, MessageId message);
// Whether a result of this visit is there; refuses the item with the no-help signal if not.
bool ResultsAvailable(ScreenContext& ctx);
// An item whose screen is not part of the program yet.
void ItemNotAvailable(ScreenContext& ctx);
// "Принтер__": the picture or the table of the screen's result.
void PrinterItem(ScreenContext& ctx, ResultTable table);

// Binds varied parameters in the model editor, from the given binding on, and brings this
// screen back as it was.
void BindParameters(ScreenContext& ctx, AnalysisScreen screen, BindingMode binding);
// The equivalent function of the model with its nominal coefficients again, after the trial
// values of a root or stability computation.
void RetransformScheme(ScreenContext& ctx);

// "Расчет___" of the frequency and transient screens once the checks have passed: the
// computation, drawn on the graph. The transient returns how the run ended and the rows it
// stored (Esc may end it before the first row); the frequency response always gives a result.
void CalculateFrequencyResponse(ScreenContext& ctx);
TransientOutcome CalculateTransient(ScreenContext& ctx);
// The +-5 % band of a step response over the graph just drawn, in exclusive-or; nothing for
// other inputs.
void DrawSettlingBand(ScreenContext& ctx);

}  // namespace vorelin
