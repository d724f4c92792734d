// The tables of results on a real kernel: header and foot, the rows of each page as the user
// turns them, the frequencies of the logarithmic kinds, the roots, and the graph given back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/cp866.h"
#include "core/number_format.h"
#include "screens/graph/graph.h"
#include "screens/graph/result_table.h"
#include "tests/screens/graph/graph_fixture.h"
#include "tests/screens/model_editor/model_editor_fixture.h"

namespace vorelin {
namespace {

using editor_test::TextPicture;
using graph_test::GraphSession;

// Pixels of a text, as the kernel draws it, that differ on a picture within the window's
// columns 137..438 (the window's white frame runs down column 136 and 439).
int TextDifferences(const DisplayFrame& frame, int x, int y, const std::string& text, int fg,
                    int bg) {
    // The expected text is drawn on a picture of its own and compared pixel by pixel, background
    // included, so 0 means an exact match within the clipped columns.
    const TextPicture picture(x, y, text, fg, bg);
    int n = 0;
    for (int yy = y; yy < y + 14; ++yy) {
        // Clipping keeps the window's frame out of the count. The header and foot start at column
        // 136, which is the frame's left side, so their first column is skipped.
        for (int xx = std::max(x, 137); xx < std::min(x + picture.width, 439); ++xx) {
            n += frame.pixels[static_cast<std::size_t>(yy * frame.width + xx)] !=
                 picture.gfx.PagePixel(0, xx, yy);
        }
    }
    return n;
}

bool SlotHasText(const DisplayFrame& frame, int slot) {
    // Slots count from 1 and are 12 rows high: slot 1 covers rows 15 to 26, slot 26 starts at 315.
    // Yellow, colour 14, is the colour of the table's rows, and one such pixel marks the slot as
    // used.
    const int top = 15 + 12 * (slot - 1);
    for (int yy = top; yy < top + 12; ++yy) {
        for (int xx = 137; xx <= 438; ++xx) {
            if (frame.pixels[static_cast<std::size_t>(yy * frame.width + xx)] == 14)
                return true;
        }
    }
    return false;
}

int FilledSlots(const DisplayFrame& frame) {
    int n = 0;
    // Counting stops at the first empty slot, so a gap ends it. That is why the parameter line
    // below the roots, at row 300, does not add to their number. The bound of 27 keeps the search
    // from running on below the table.
    while (n < 27 && SlotHasText(frame, n + 1))
        ++n;
    return n;
}

std::string FrequencyRow(double a, double b) {
    // Two fields of 10 characters with three spaces between them; the tests look for such rows
    // from column 144.
    return FormatScientific(a, 10) + "   " + FormatScientific(b, 10);
}
std::string WideRow(double a, double b) {
    // The roots and the transient response use fields of 12 characters, seven spaces apart, from
    // column 160.
    return FormatScientific(a, 12) + "       " + FormatScientific(b, 12);
}

// A graph on page 0 for the table to cover, and a curve of 101 rows X = i, Y = -i / 4.
void PrepareCurve(GraphSession& g) {
    g.FillCurve(
        101, [](int i) { return i; }, [](double x) { return -x / 4; });
    // The frequencies 1001 to 1101 differ from the X values 1 to 101, so a row that printed the
    // wrong field would be noticed.
    for (int i = 1; i <= 101; ++i)
        g.state.results.curve[i].Freq = 1000 + i;
    PlotField(g.ctx);
    PlotCurve(g.ctx, kPlainGraph, 101);
}

TEST(ResultTableTest, PagesOfTheFrequencyTable) {
    using enum ScanCode;
    GraphSession g;
    PrepareCurve(g);
    const std::vector<ScanCode> keys = {PgUp, PgDn, PgDn, PgDn, PgDn, PgUp};
    for (const ScanCode key : keys)
        g.Press(key);
    g.Esc();
    ASSERT_TRUE(g.Run([&] { ShowTable(g.ctx, 2); }));

    struct Shown {
        int page;
        int rows;
    };
    // One entry per wait, the first before any key. The 101 rows make pages of 25, and the one
    // left over joins page 4, which holds rows 76 to 101 instead of a fifth page being opened.
    const Shown shown[] = {{1, 25}, {1, 25}, {2, 25}, {3, 25}, {4, 26}, {4, 26}, {3, 25}};
    ASSERT_EQ(g.host.waitPictures.size(), std::size(shown));
    // PgUp on the first page and PgDn on the last draw nothing at all.
    const auto& revisions = g.host.waitRevisions;
    // Waits 1 and 2 lie on either side of the PgUp on page 1, waits 5 and 6 on either side of the
    // PgDn on page 4. An unchanged revision means the picture was not even redrawn with the same
    // content.
    EXPECT_EQ(revisions[0], revisions[1]);
    EXPECT_EQ(revisions[4], revisions[5]);
    EXPECT_NE(revisions[1], revisions[2]);
    for (std::size_t w = 0; w < std::size(shown); ++w) {
        SCOPED_TRACE(::testing::Message() << "wait " << w + 1);
        const DisplayFrame& frame = g.host.waitPictures[w];
        const int first = (shown[w].page - 1) * 25 + 1;
        const int last = first + shown[w].rows - 1;
        EXPECT_EQ(FilledSlots(frame), shown[w].rows);
        EXPECT_EQ(TextDifferences(frame, 144, 15, FrequencyRow(first, -first / 4.0), 14, 0), 0);
        // The last row of a page stands 12 rows lower per line: on page 4 that is 15 + 12 * 25 =
        // 315.
        EXPECT_EQ(TextDifferences(frame, 144, 15 + 12 * (last - first),
                                  FrequencyRow(last, -last / 4.0), 14, 0),
                  0);
    }
}

TEST(ResultTableTest, HeadersAndFeet) {
    struct HeaderCase {
        int kind;
        std::string header;
    };
    const HeaderCase cases[] = {
        {1, "    Real         Imag        Частота  "_cp866.str()},
        {2, "   Частота       Real                 "_cp866.str()},
        {3, "   Частота       Фаза                 "_cp866.str()},
        {4, "   Частота       Модуль               "_cp866.str()},
        {5, "   Частота       Real                 "_cp866.str()},
        {6, "   Частота       Фаза                 "_cp866.str()},
        {7, "  Действительная          Мнимая      "_cp866.str()},
        {8, "     Время                Выход       "_cp866.str()},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.kind);
        GraphSession g;
        PrepareCurve(g);
        g.Esc();
        ASSERT_TRUE(g.Run([&] { ShowTable(g.ctx, c.kind); }));
        const DisplayFrame& frame = g.host.waitPictures.at(0);
        EXPECT_EQ(TextDifferences(frame, 136, 1, c.header, 0, 7), 0);
        // The roots fit on one page, so the foot of kind 7 leaves out the paging keys.
        const std::string foot = c.kind == 7 ? "                           Esc: Выход "_cp866.str()
                                             : " PgUp/PgDn: Страница       Esc: Выход "_cp866.str();
        EXPECT_EQ(TextDifferences(frame, 136, 335, foot, 0, 7), 0);
        // The white frame around the window.
        for (const auto& [x, y] : {std::pair{136, 100}, {439, 200}, {300, 0}, {300, 349}})
            EXPECT_EQ(frame.pixels[static_cast<std::size_t>(y * 640 + x)], 15) << x << "," << y;
    }
}

TEST(ResultTableTest, AmplitudePhaseRowsCarryTheFrequency) {
    GraphSession g;
    PrepareCurve(g);
    g.Esc();
    ASSERT_TRUE(g.Run([&] { ShowTable(g.ctx, 1); }));
    // Row 3 holds X = 3, Y = -3 / 4 and the frequency 1003, and stands in slot 3, at 15 + 2 * 12 =
    // 39.
    const std::string row3 = FrequencyRow(3, -0.75) + "   " + FormatScientific(1003, 10);
    EXPECT_EQ(TextDifferences(g.host.waitPictures.at(0), 144, 39, row3, 14, 0), 0);
}

TEST(ResultTableTest, LogarithmicKindsListTheFrequency) {
    for (const int kind : {5, 6}) {
        SCOPED_TRACE(kind);
        GraphSession g;
        // 0.1 .. 100 in equal steps of the logarithm, stored as the computation stores them.
        auto omega = [](int i) { return std::pow(10.0, -1 + 3.0 * (i - 1) / 100); };
        // The curve stores lg of the frequency in X, and the table has to raise ten to it again:
        // row 1 stores -1 and reads 0.1.
        g.FillCurve(
            101, [&](int i) { return std::log10(omega(i)); }, [](double) { return 2.0; });
        // Two presses queued here and one below turn to page 4, which makes four waits with the
        // one for Esc.
        g.Press(ScanCode::PgDn, 2);
        g.Press(ScanCode::PgDn);
        g.Esc();
        ASSERT_TRUE(g.Run([&] { ShowTable(g.ctx, kind); }));
        const auto& waits = g.host.waitPictures;
        ASSERT_EQ(waits.size(), 4u);
        EXPECT_EQ(TextDifferences(waits[0], 144, 15, FrequencyRow(0.1, 2), 14, 0), 0);
        // Row 51 opens page 3: 10^0.5.
        EXPECT_EQ(TextDifferences(waits[2], 144, 15, FrequencyRow(3.162, 2), 14, 0), 0);
        // Page 4 has 26 rows, so row 101 stands at 315 and reads 10^2 = 100.
        EXPECT_EQ(TextDifferences(waits[3], 144, 315, FrequencyRow(100, 2), 14, 0), 0);
    }
}

TEST(ResultTableTest, TransientTableListsTheStoredRowsOnly) {
    // t = 0.5 (i - 1), y = t^2. Pages of 25, a single row left over on the last page.
    const struct {
        int points;
        std::vector<int> filledPerPage;  // as PgDn turns them, the last one pressed twice more
    } cases[] = {
        {30, {25, 5}},
        {101, {25, 25, 25, 26}},
        {150, {25, 25, 25, 25, 25, 25}},
        {200, {25, 25, 25, 25, 25, 25, 25, 25}},
        {1, {1}},
        {0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        GraphSession g;
        g.FillCurve(
            c.points, [](int i) { return 0.5 * (i - 1); }, [](double t) { return t * t; });
        const int pages = static_cast<int>(c.filledPerPage.size());
        // From the first page, pages - 1 presses reach the last one. An empty table still has one
        // page, with no rows on it.
        g.Press(ScanCode::PgDn, pages - 1 + 2);  // two more on the last page redraw nothing
        g.Esc();
        ASSERT_TRUE(g.Run([&] { ShowTable(g.ctx, 8); }));
        const auto& waits = g.host.waitPictures;
        // There are pages + 1 presses of PgDn and one Esc, and each of them ends one wait.
        ASSERT_EQ(waits.size(), static_cast<std::size_t>(pages + 2));
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(page + 1);
            EXPECT_EQ(FilledSlots(waits[static_cast<std::size_t>(page)]),
                      c.filledPerPage[static_cast<std::size_t>(page)]);
        }
        EXPECT_EQ(waits[static_cast<std::size_t>(pages + 1)].pixels,
                  waits[static_cast<std::size_t>(pages - 1)].pixels);
        // The first and third rows are compared where they exist: t = 0 gives 0, t = 1 gives 1.
        // The cases of one point and of none are covered by the count of filled slots.
        if (c.points >= 2) {
            EXPECT_EQ(TextDifferences(waits[0], 160, 15, WideRow(0, 0), 14, 0), 0);
            EXPECT_EQ(TextDifferences(waits[0], 160, 39, WideRow(1, 1), 14, 0), 0);
            // The last stored row ends the last page.
            const double last = 0.5 * (c.points - 1);
            // With 30 points the last page has 5 rows, so its last row is at 15 + 4 * 12 = 63 and
            // shows t = 14.5 and y = 210.25.
            const int slot = c.filledPerPage.back();
            EXPECT_EQ(TextDifferences(waits[static_cast<std::size_t>(pages - 1)], 160,
                                      15 + 12 * (slot - 1), WideRow(last, last * last), 14, 0),
                      0);
        }
    }
}

TEST(ResultTableTest, RootsOfTheCurrentStep) {
    GraphSession g;
    PrepareCurve(g);
    RootLocus& locus = g.state.results.locus;
    // The equivalent function's degree belongs to another step; the step's own count decides.
    g.state.tf.DenDeg = 2;
    // The other steps get 2 roots, the same as the degree above, and step 3 gets 20, so a table
    // that took its count from the wrong place would show 2 rows.
    locus.RootCount.Fill(2);
    locus.RootCount[3] = 20;
    locus.RootStep = 3;
    locus.RootParamValue = 2.75;
    // The values carry their origin: the real part -3.01 is root 1 of step 3. A root 21 is stored
    // as well, one more than step 3 counts, and must not appear.
    for (int step = 1; step <= 25; ++step) {
        for (int j = 1; j <= 21; ++j) {
            locus.RootLocusTable[step].RootRe[j] = -step - 0.01 * j;
            locus.RootLocusTable[step].RootIm[j] = j % 2 == 0 ? step * 0.5 : -step * 0.5;
        }
    }
    g.Press(ScanCode::PgDn);  // any key leaves, an extended one too
    ASSERT_TRUE(g.Run([&] { ShowTable(g.ctx, 7); }));
    // The single key has been consumed, so the table closed on PgDn without needing Esc.
    EXPECT_EQ(g.host.ScriptLeft(), 0u);

    const DisplayFrame& frame = g.host.waitPictures.at(0);
    EXPECT_EQ(FilledSlots(frame), 20);
    EXPECT_EQ(TextDifferences(frame, 160, 15, WideRow(-3.01, -1.5), 14, 0), 0);
    // Root 20 stands at 15 + 19 * 12 = 243. Its real part is -3 - 0.2, and its imaginary part is
    // positive because the number is even.
    EXPECT_EQ(TextDifferences(frame, 160, 243, WideRow(-3.2, 1.5), 14, 0), 0);
    const std::string parameter = "Параметр = "_cp866.str() + " 2.75000E+00";
    EXPECT_EQ(TextDifferences(frame, 200, 300, parameter, 14, 0), 0);
}

TEST(ResultTableTest, TheGraphComesBack) {
    GraphSession g;
    PrepareCurve(g);
    // The panel is drawn too, so that the page to be restored holds more than the plot area.
    DrawInfoPanel(g.ctx, InfoPanel::Locator);
    const auto before = g.Page(0);
    g.Press(ScanCode::PgDn, 3);
    g.Esc();
    ASSERT_TRUE(g.Run([&] { ShowTable(g.ctx, 4); }));
    // The table must really have changed the page, or finding the old picture afterwards would say
    // nothing about restoring it.
    EXPECT_NE(g.host.waitPictures.at(0).pixels, before);
    EXPECT_EQ(g.Page(0), before);
    g.ExpectExclusiveOrWhiteLeft();
}

}  // namespace
}  // namespace vorelin
