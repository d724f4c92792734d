/*
 * Turns stored results and scheme coefficients into lines of text appended to a printer job,
 * reading the state without changing it. One entry point lists the coefficients of the scheme's
 * blocks; the other picks a single result table by the value passed in. Stored counts and the root
 * step are checked against their tables before they are used as indexes. The frequency and
 * transient tables can be cut short between rows, while the root table and the coefficient listing
 * run to their end.
 */
#include "screens/report/report_texts.h"

#include <algorithm>
#include <string>

#include "core/number_format.h"
#include "core/texts.h"

namespace vorelin {

namespace {

// A linear block puts a whole coefficient row on one line, so its numbers get a narrower field
// than the two-column tables.
inline constexpr int kListingWidth = 10;
inline constexpr int kTableWidth = 12;

TextName FrequencyHeader(FrequencyKind kind) {
    static constexpr TextName kAmplitudePhase = TextName::ReportHeadAmplitudePhase;
    static constexpr TextName kReal = TextName::ReportHeadReal;
    static constexpr TextName kPhase = TextName::ReportHeadPhase;
    static constexpr TextName kModulus = TextName::ReportHeadModulus;
    switch (kind) {
        case FrequencyKind::AmplitudePhase:
            return kAmplitudePhase;
        case FrequencyKind::PhaseFrequency:
        case FrequencyKind::LogPhaseFrequency:
            return kPhase;
        case FrequencyKind::AmplitudeFrequency:
            return kModulus;
        case FrequencyKind::RealFrequency:
        case FrequencyKind::LogAmplitudeFrequency:
            break;
    }
    return kReal;
}

std::string Pair(double a, double b) {
    return FormatScientific(a, kTableWidth) + "   " + FormatScientific(b, kTableWidth);
}

// The stored rows as they are: the logarithmic kinds keep the logarithm of the frequency.
void FrequencyTable(PrinterJob& job, const State& state, Language language,
                    const std::function<bool()>& stopRequested) {
    const FrequencyKind kind = state.settings.FreqKind;
    job.TextLine(Text(language, FrequencyHeader(kind)));
    // This table has no stored row count: it prints all kFrequencyPoints rows unless it is
    // stopped.
    for (int i = 1; i <= kFrequencyPoints; ++i) {
        const CurveRow& row = state.results.curve[i];
        std::string text = Pair(row.X, row.Y);
        // Only this kind gets a third column, the frequency, which its X and Y pair does not show.
        if (kind == FrequencyKind::AmplitudePhase)
            text += "   " + FormatScientific(row.Freq, kTableWidth);
        job.TextLine(text);
        // Asked after the row is complete, so a stopped table still ends on a full line.
        if (stopRequested())
            return;
    }
}

void TransientTable(PrinterJob& job, const State& state, Language language,
                    const std::function<bool()>& stopRequested) {
    job.TextLine(Text(language, TextName::ReportHeadTransient));
    // A count below zero leaves just the heading, and one beyond the table is cut to kCurveRows,
    // so the loop stays inside the curve.
    const int count = std::clamp<int>(state.results.CurvePointCount, 0, kCurveRows);
    for (int i = 1; i <= count; ++i) {
        const CurveRow& row = state.results.curve[i];
        job.TextLine(Pair(row.X, row.Y));
        if (stopRequested())
            return;
    }
}

// The roots stored for the step being looked at, as the screen's table lists them.
void RootTable(PrinterJob& job, const State& state, Language language) {
    job.TextLine(Text(language, TextName::ReportHeadRoots));
    const RootLocus& locus = state.results.locus;
    // A step outside the table prints no roots, but the empty line and the parameter value below
    // still follow.
    if (decltype(locus.RootLocusTable)::Contains(locus.RootStep)) {
        const RootSet& roots = locus.RootLocusTable[locus.RootStep];
        const int count = std::clamp<int>(locus.RootCount[locus.RootStep], 0, kMaxDegree);
        for (int j = 1; j <= count; ++j)
            job.TextLine(Pair(roots.RootRe[j], roots.RootIm[j]));
    }
    job.EndLine();
    job.TextLine(std::string(Text(language, TextName::ReportParameter)) +
                 FormatScientific(locus.RootParamValue, kTableWidth));
}

void LinearBlock(PrinterJob& job, const SchemeModel& model, int b, Language language) {
    job.EndLine();
    job.TextLine(std::string(Text(language, TextName::ReportBlock)) + BlockLine(model, b));
    job.Text(Text(language, TextName::ReportNumerator));
    // Columns count from 1; the leading space keeps neighbouring numbers apart even when one fills
    // its field.
    for (int k = 1; k <= kCoefsPerRow; ++k)
        job.Text(" " + FormatScientific(model.Coef[NumeratorRow(b)][k], kListingWidth));
    job.EndLine();
    job.Text(Text(language, TextName::ReportDenominator));
    for (int k = 1; k <= kCoefsPerRow; ++k)
        job.Text(" " + FormatScientific(model.Coef[DenominatorRow(b)][k], kListingWidth));
    job.EndLine();
}

void MacroBlock(PrinterJob& job, const SchemeModel& model, int b, Language language) {
    job.EndLine();
    job.TextLine(std::string(Text(language, TextName::ReportNumber)) + BlockLine(model, b));
    job.TextLine(Text(language, TextName::ReportMacroHeads));
    for (int p = 0; p < kCoefsPerRow; ++p) {
        job.TextLine(
            "   " + FormatInteger(p, 2) + "     " +
            Pair(model.Coef[NumeratorRow(b)][p + 1], model.Coef[DenominatorRow(b)][p + 1]));
    }
}

}  // namespace

// Indexes the table without a check of its own, so the caller must pass a valid entry; the listing
// does so by clamping its count.
std::string BlockLine(const SchemeModel& model, int block) {
    const Block& b = model.Blocks[block];
    return "### " + NodeName(b.fromNode) + "-" + NodeName(b.toNode) + " ###";
}

void AppendCoefficientListing(PrinterJob& job, const SchemeModel& model, Language language) {
    job.EndLine();
    job.EndLine();
    job.TextLine(Text(language, TextName::ReportParameters));
    const int count = std::clamp<int>(model.BlockCount, 0, kMaxBlocks);
    for (int b = 1; b <= count; ++b) {
        switch (model.Blocks[b].kind) {
            case BlockKind::Linear:
                LinearBlock(job, model, b, language);
                break;
            case BlockKind::MacroBlock:
                MacroBlock(job, model, b, language);
                break;
            // Other kinds are left out of the listing without a line, so its entries need not
            // match the block numbers.
            default:
                break;
        }
    }
}

// ResultTable::None adds just the empty line. The frequency and transient tables call
// stopRequested after every row, so it must hold a callable for them: an empty std::function would
// throw. The root table never asks it.
void AppendResultTable(PrinterJob& job, const State& state, ResultTable table,
                       const std::function<bool()>& stopRequested, Language language) {
    job.EndLine();
    switch (table) {
        case ResultTable::Frequency:
            FrequencyTable(job, state, language, stopRequested);
            break;
        case ResultTable::Transient:
            TransientTable(job, state, language, stopRequested);
            break;
        case ResultTable::Roots:
            RootTable(job, state, language);
            break;
        case ResultTable::None:
            break;
    }
}

}  // namespace vorelin
