#pragma once

// The text parts of the printer reports: the coefficient listing that follows the scheme
// picture, and the table of the last result of an analysis screen.

#include <functional>

#include "core/state.h"
#include "core/texts.h"
#include "screens/report/printer_job.h"

namespace vorelin {

// "### A0-B0 ###": the block's line in the listing.
std::string BlockLine(const SchemeModel& model, int block);

// Two empty lines, the heading and every linear and macro block with its coefficients, with the
// headings in the language given.
void AppendCoefficientListing(PrinterJob& job, const SchemeModel& model,
                              Language language = Language::Russian);

// The result an analysis screen's table report lists: the frequency characteristic, the
// transient process, the roots of the browsed step, or nothing (the stability region).
enum class ResultTable { None, Frequency, Transient, Roots };

// The table of the result, after an empty line. `stopRequested` is asked after each row of the
// frequency and transient tables; true ends the table there. The headings are in the language
// given.
void AppendResultTable(PrinterJob& job, const State& state, ResultTable table,
                       const std::function<bool()>& stopRequested,
                       Language language = Language::Russian);

}  // namespace vorelin
