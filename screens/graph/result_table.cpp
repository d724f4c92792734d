/*
 * Shows a window of result rows over the graph and lets the user page through it. The window is
 * composed on page 1 and brought onto page 0 by the curtain; from then on page turns repaint the
 * rows directly on page 0, until a key closes the table and the curtain is run back. The kind
 * decides the heading, the row count and the row text. Each page is formatted afresh from the
 * stored results, so a turn needs nothing but the page number.
 */
#include "screens/graph/result_table.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/frequency_response.h"
#include "core/number_format.h"
#include "screens/graph/graph.h"
#include "screens/graph/scale.h"
#include "screens/widgets/curtain.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kRootsKind = 7;
inline constexpr int kTransientKind = 8;
// The transient process with the exact response in a third column.
inline constexpr int kTransientWithExactKind = 9;
inline constexpr int kRowsPerPage = 25;
inline constexpr int kFrequencyRows = 101;
inline constexpr Colour kRowColour = Colour::Yellow;

inline constexpr int kWindowLeft = 136;
inline constexpr int kWindowRight = 439;
inline constexpr int kWindowBottom = 349;
// The curtain's rectangle, rounded out to whole bytes, covers the window to column 439.
inline constexpr int kCurtainRight = 432;

// The window begins at row 0, so there is no test for the top edge.
bool OutsideTable(const PointerEvent& event) {
    return event.x < kWindowLeft || event.x > kWindowRight || event.y > kWindowBottom;
}

// Slots count from 1: slot 1 is at y = 15, slot 25 at 303. The extra slot 26 of a last page is at
// 315, still inside the area TurnPages clears and above the foot at 335.
int RowY(int slot) {
    return 15 + 12 * (slot - 1);
}

// Any kind without a case of its own, kind 8 included, gets the plain transient heading.
void WriteHeader(ScreenContext& ctx, int kind) {
    switch (kind) {
        case 1:
            TextAt(ctx, kWindowLeft, 1, TextName::TableHeadAmplitudePhase);
            break;
        case 2:
        case 5:
            TextAt(ctx, kWindowLeft, 1, TextName::TableHeadReal);
            break;
        case 3:
        case 6:
            TextAt(ctx, kWindowLeft, 1, TextName::TableHeadPhase);
            break;
        case 4:
            TextAt(ctx, kWindowLeft, 1, TextName::TableHeadModulus);
            break;
        case kRootsKind:
            TextAt(ctx, kWindowLeft, 1, TextName::TableHeadRoots);
            break;
        case kTransientWithExactKind:
            TextAt(ctx, kWindowLeft, 1, TextName::TableHeadTransientExact);
            break;
        default:
            TextAt(ctx, kWindowLeft, 1, TextName::TableHeadTransient);
            break;
    }
}

void WriteFoot(ScreenContext& ctx, int kind) {
    if (kind == kRootsKind)
        TextAt(ctx, kWindowLeft, 335, TextName::TableFootRoots);
    else
        TextAt(ctx, kWindowLeft, 335, TextName::TableFootPages);
}

std::string CurveRowText(int kind, const CurveRow& row) {
    if (kind == kTransientKind)
        return FormatScientific(row.X, 12) + "       " + FormatScientific(row.Y, 12);
    // The logarithmic kinds list the frequency itself.
    const double first = HasLogarithmicFrequencyAxis(kind) ? FrequencyOfLogAxis(row.X) : row.X;
    std::string text = FormatScientific(first, 10) + "   " + FormatScientific(row.Y, 10);
    // Only the amplitude-phase kind has a third column here, the row's Freq.
    if (kind == GraphKindOf(FrequencyKind::AmplitudePhase))
        text += "   " + FormatScientific(row.Freq, 10);
    return text;
}

// The rows a table lists: the 101 points of a frequency characteristic, the rows a transient
// process stored.
int TableRows(const ScreenContext& ctx, int kind) {
    // The longer of the two runs sets the length, so every listed row exists in at least one of
    // them. The clamp keeps row numbers within the stored curve.
    if (kind == kTransientWithExactKind)
        return std::clamp<int>(
            std::max(ctx.state.results.CurvePointCount, ctx.screen.exactTransient.pointCount), 0,
            kCurveRows);
    if (kind == kTransientKind)
        return std::clamp<int>(ctx.state.results.CurvePointCount, 0, kCurveRows);
    return kFrequencyRows;
}

// Pages of 25 rows; a single row left over joins the last full page (101 rows: 25, 25, 25, 26).
int PageCount(int rows) {
    // The division rounds up, and the minimum of 1 gives an empty result one blank page. For 101
    // rows it yields 5, and the remainder of 1 brings that down to 4; a single row in all stays on
    // its one page.
    const int pages = std::max(1, (rows + kRowsPerPage - 1) / kRowsPerPage);
    return pages > 1 && rows % kRowsPerPage == 1 ? pages - 1 : pages;
}

// Pages and rows count from 1. The last page runs to the final row instead of a fixed length,
// which is how it takes in the odd row: page 4 of 101 rows covers 76 to 101. With no rows, last is
// 0 and the loops do not run.
void WritePage(ScreenContext& ctx, int kind, int page) {
    const int rows = TableRows(ctx, kind);
    const int first = (page - 1) * kRowsPerPage + 1;
    const int last = page == PageCount(rows) ? rows : first + kRowsPerPage - 1;
    if (kind == kTransientWithExactKind) {
        // The exact run can hold rows past the end of an Euler run that diverged or was stopped:
        // their Euler column stays empty.
        const ExactTransientView& exact = ctx.screen.exactTransient;
        const int eulerRows = ctx.state.results.CurvePointCount;
        for (int row = first; row <= last; ++row) {
            const bool exactRow = row <= exact.pointCount;
            // The time comes from the exact run while it lasts and from the Euler run after that,
            // so it is never read past the end of the run that supplies it.
            const double t = exactRow ? exact.curve[row].X : ctx.state.results.curve[row].X;
            std::string text = FormatScientific(t, 11) + "  ";
            // Eleven blanks stand in for a missing Euler value, to keep the exact value in the
            // third column.
            text += row <= eulerRows ? FormatScientific(ctx.state.results.curve[row].Y, 11)
                                     : std::string(11, ' ');
            text += "  " + (exactRow ? FormatScientific(exact.curve[row].Y, 11) : "");
            TextAt(ctx, 140, RowY(row - first + 1), text);
        }
        return;
    }
    const int x = kind == kTransientKind ? 160 : 144;
    for (int row = first; row <= last; ++row)
        TextAt(ctx, x, RowY(row - first + 1), CurveRowText(kind, ctx.state.results.curve[row]));
}

void WriteRoots(ScreenContext& ctx) {
    const RootLocus& locus = ctx.state.results.locus;
    // A step outside the locus table lists no roots, but the parameter value below is still
    // written.
    if (decltype(locus.RootLocusTable)::Contains(locus.RootStep)) {
        const RootSet& roots = locus.RootLocusTable[locus.RootStep];
        // The stored count is limited to kMaxDegree before it is used to index the root arrays.
        const int count = std::clamp<int>(locus.RootCount[locus.RootStep], 0, kMaxDegree);
        for (int j = 1; j <= count; ++j) {
            TextAt(ctx, 160, RowY(j),
                   FormatScientific(roots.RootRe[j], 12) + "       " +
                       FormatScientific(roots.RootIm[j], 12));
        }
    }
    TextAt(ctx, 200, 300,
           std::string(Text(ctx, TextName::TableParameter)) +
               FormatScientific(locus.RootParamValue, 12));
}

void TurnPages(ScreenContext& ctx, int kind) {
    const int pageCount = PageCount(TableRows(ctx, kind));
    int page = 1;
    // The wheel turns the pages, a click outside the table is Esc.
    PointerKeys pointer([](const PointerEvent& event) {
        std::vector<std::uint8_t> keys;
        // Each wheel notch counts as one key press: a turn of 3 notches away from zero upwards
        // asks for PgUp three times.
        if (event.action == PointerAction::Wheel)
            AppendKey(keys, event.notches > 0 ? ScanCode::PgUp : ScanCode::PgDn,
                      std::abs(event.notches));
        else if (event.action == PointerAction::Click && OutsideTable(event))
            AppendKey(keys, KeyByte::Esc);
        return keys;
    });
    // The scope lasts as long as the key loop, and `pointer` is declared before it so that it is
    // destroyed after it.
    const PointerScope pointerScope(ctx.host, pointer);
    for (;;) {
        const Key key = ReadKey(ctx.host);
        if (key.Is(KeyByte::Esc))
            return;
        int next = page;
        if (key.Is(ScanCode::PgUp))
            next = std::max(page - 1, 1);
        else if (key.Is(ScanCode::PgDn))
            next = std::min(page + 1, pageCount);
        // At the first or last page the clamped number does not change, so the key causes no
        // repaint.
        if (next == page)
            continue;
        page = next;
        SetColor(ctx.gfx, Colour::Black);
        // The cleared area stays one column inside the frame at 136 and 439 and leaves the heading
        // and the foot standing, as they are the same for all pages.
        FillRect(ctx.gfx, 137, 14, 438, 330);
        SetColor(ctx.gfx, kRowColour);
        WritePage(ctx, kind, page);
    }
}

}  // namespace

// The drawing state on entry is not saved: on return the write mode is Xor, the colour white, the
// background transparent and the pages 0, 0, whatever they were before.
void ShowTable(ScreenContext& ctx, int kind) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    SetPages(k, 1, 1);
    SetColor(k, Colour::Black);
    FillRect(k, kWindowLeft, 0, kWindowRight, kWindowBottom);
    SetBackground(k, Colour::LightGrey);
    WriteHeader(ctx, kind);
    WriteFoot(ctx, kind);
    SetColor(k, Colour::White);
    // The frame follows the heading and the foot because their text starts in the frame's own left
    // column and would otherwise overwrite it.
    FrameRect(k, kWindowLeft, 0, kWindowRight, kWindowBottom);
    SetBackground(k, Colour::Black);
    SetColor(k, kRowColour);
    if (kind == kRootsKind)
        WriteRoots(ctx);
    else
        WritePage(ctx, kind, 1);

    // From here on drawing goes to page 0, which TurnPages relies on when it repaints rows in the
    // open window.
    SetPages(k, 0, 0);
    CurtainOpen(ctx, kWindowLeft, 0, kCurtainRight, kWindowBottom);
    if (kind == kRootsKind)
        WaitForAnyKeyOrClick(ctx.host);
    else
        TurnPages(ctx, kind);
    CurtainClose(ctx, kWindowLeft, 0, kCurtainRight, kWindowBottom);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

}  // namespace vorelin
