// The printer reports byte for byte, written out here from the description of what the
// printer receives: the prompt and its Esc, the picture's line ends, margins, row numbers and
// bands, the coefficient listing, the tables, the Esc tests while printing, the keys kept for
// the screen, and the messages when prn cannot take the report.

#include "screens/report/print_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/cp866.h"
#include "core/messages.h"
#include "tests/screens/model_editor/model_editor_fixture.h"
#include "tests/screens/watching_host.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

using editor_test::TextPicture;
using screen_test::WatchingHost;

const std::string kEnd = "\r\n";
const std::string kEscA8 =
    "\x1b"
    "A\x08";
const std::string kEscBang24 = "\x1b!\x18";
const std::string kBitImage640 = std::string("\x1bL\x80\x02", 4);

// Where two byte strings first differ (npos when equal), so that a failure does not print
// tens of kilobytes.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return i;
    }
    return a.size() == b.size() ? std::string::npos : n;
}

class PrintReportTest : public ::testing::Test, public screen_test::KeyTyping {
  protected:
    PrintReportTest() : KeyTyping(host), dir(testing::FreshScratchDir("vorelin_report_")) {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
    }
    ~PrintReportTest() override { testing::RemoveScratchDir(dir); }

    std::string Prn() const { return testing::FileContents(dir / "prn"); }
    bool Run(ReportSource source) {
        return screen_test::ReturnsByItself([&] { PrintReport(ctx, source, table); });
    }
    // The result the analysis screen's table report lists.
    ResultTable table = ResultTable::None;

    // The bits of one band of page 0 as the description has them: bit 7 - k set when pixel
    // (x, 8g + k) has a colour above 7; six rows in the last band.
    std::string BandBytes(int g) const {
        std::string bytes;
        for (int x = 0; x < 640; ++x) {
            int b = 0;
            for (int k = 0; k < (g == 43 ? 6 : 8); ++k) {
                if (gfx.PagePixel(0, x, 8 * g + k) > 7)
                    b |= 1 << (7 - k);
            }
            bytes.push_back(static_cast<char>(b));
        }
        return bytes;
    }

    std::filesystem::path dir;
    State state;
    GraphicsKernel gfx;
    WatchingHost host{gfx};
    ScreenContext ctx{state, gfx, host, dir};
};

// A page with printable and unprintable colours side by side, and a band 43 fully white.
void PaintTestPicture(GraphicsKernel& k) {
    SetPages(k, 0, 0);
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, 1);
    FillRect(k, 0, 0, 639, 349);
    for (int c = 0; c < 16; ++c) {
        SetColor(k, c);
        FillRect(k, 40 * c, 20 + c, 40 * c + 30, 60 + 3 * c);
    }
    SetColor(k, 15);
    FillRect(k, 0, 344, 639, 349);
    MoveTo(k, 0, 0);
    DrawLine(k, 639, 343);
}

std::string ExpectedEditorPicture(const std::function<std::string(int)>& band) {
    std::string s =
        kEnd + kEscA8 + kEscBang24 + "            A   B   C   D   E   F   G   H   I   K" + kEnd;
    for (int g = 0; g < 44; ++g) {
        s += kEnd;
        if (g >= 2 && g <= 38 && (g - 2) % 4 == 0)
            s += "        " + std::to_string((g - 2) / 4) + " ";
        else
            s += "          ";
        s += kBitImage640 + band(g);
    }
    return s;
}

TEST_F(PrintReportTest, TheSchemePictureHasColumnLettersRowNumbersAndTheListing) {
    // One linear block from node 1 to node 2, numerator 1, denominator 1 + 2p.
    SchemeModel& m = state.model;
    m.BlockCount = 1;
    m.Blocks[1] = Block{1, 2, BlockKind::Linear};
    m.Coef[NumeratorRow(1)][1] = 1;
    m.Coef[DenominatorRow(1)][1] = 1;
    m.Coef[DenominatorRow(1)][2] = 2;
    // The editor prints the scheme even after a table was chosen and printed elsewhere.
    state.settings.OutputForm = OutputForm::Table;
    table = ResultTable::Frequency;
    PaintTestPicture(gfx);
    Byte(' ');
    ASSERT_TRUE(Run(ReportSource::ModelEditor));

    const std::string expected =
        ExpectedEditorPicture([this](int g) { return BandBytes(g); }) + kEnd + kEnd +
        "******************************** PARAMETRY ***********************************" + kEnd +
        kEnd + "Blok:### A0-B0 ###" + kEnd +
        "Cislitell  :  1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00" + kEnd +
        "Znamenatell:  1.000E+00  2.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00" + kEnd;
    const std::string prn = Prn();
    EXPECT_EQ(prn.size(), expected.size());
    EXPECT_EQ(FirstDifference(prn, expected), std::string::npos);
    // The last band: rows 344..349 white give bits 7..2, bits 1 and 0 stay clear.
    EXPECT_EQ(BandBytes(43), std::string(640, '\xFC'));
    // Light colours print and dark ones do not, dark grey included.
    const std::string band4 = BandBytes(4);
    EXPECT_EQ(band4[40 * 7 + 5], '\0');
    EXPECT_EQ(band4[40 * 8 + 5], '\xFF');
    EXPECT_TRUE(std::filesystem::exists(dir / "prn-001.png"));
}

TEST_F(PrintReportTest, TheGraphPictureBeginsWithThreeLineEndsAndPrintsTheDottedGrid) {
    PaintTestPicture(gfx);
    state.settings.OutputForm = OutputForm::Picture;
    table = ResultTable::Frequency;
    Byte(' ');
    ASSERT_TRUE(Run(ReportSource::AnalysisScreen));
    std::string expected = kEnd + kEscA8 + kEscBang24 + kEnd;
    for (int g = 0; g < 44; ++g)
        expected += kEnd + "          " + kBitImage640 + BandBytes(g);
    EXPECT_EQ(FirstDifference(Prn(), expected), std::string::npos);
    // The grid stays on the screen in dark grey, dotted, along x = 113 and y = 58.
    int gridDots = 0;
    for (int y = 16; y <= 314; ++y)
        gridDots += gfx.PagePixel(0, 113, y) == 8;
    EXPECT_GT(gridDots, 10);
    EXPECT_LT(gridDots, 299 - 10);
    EXPECT_EQ(gfx.PagePixel(0, 113, 15), 1) << "the grid starts at row 16";
}

TEST_F(PrintReportTest, EscAtThePromptPrintsNothingAndGivesTheAreaBack) {
    PaintTestPicture(gfx);
    const auto before = [this] {
        std::string p;
        for (int y = 95; y < 155; ++y)
            for (int x = 70; x < 450; ++x)
                p.push_back(static_cast<char>(gfx.PagePixel(0, x, y)));
        return p;
    };
    const std::string picture = before();
    const TextPicture prompt(145, 110, "    ПОДГОТОВТЕ ПРИНТЕР К РАБОТЕ"_cp866, 11, 8);
    bool promptShown = false;
    host.onWait = [&] { promptShown = promptShown || prompt.DifferencesOn(gfx, 0) == 0; };
    Esc();
    ASSERT_TRUE(Run(ReportSource::AnalysisScreen));
    EXPECT_TRUE(promptShown);
    EXPECT_FALSE(std::filesystem::exists(dir / "prn"));
    EXPECT_EQ(before(), picture);
}

TEST_F(PrintReportTest, EscWhileThePictureGoesOutEndsItAfterTheBandAndSkipsTheListing) {
    state.model.BlockCount = 1;
    state.model.Blocks[1] = Block{1, 2, BlockKind::Linear};
    PaintTestPicture(gfx);
    Byte(' ');
    host.QueueBusyKey({27});
    ASSERT_TRUE(Run(ReportSource::ModelEditor));
    const std::string expected = ExpectedEditorPicture([this](int g) {
                                     return BandBytes(g);
                                 }).substr(0, 2 + 3 + 3 + 49 + 2 + 2 + 10 + 4 + 640);
    EXPECT_EQ(FirstDifference(Prn(), expected), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "prn-001.png"));
}

TEST_F(PrintReportTest, KeysOtherThanEscTypedWhilePrintingAreKeptForTheScreen) {
    PaintTestPicture(gfx);
    Byte(' ');
    host.QueueBusyKey({'x'});
    host.QueueBusyKey({0, static_cast<std::uint8_t>(ScanCode::Down)});
    host.QueueBusyKey({27});
    host.QueueBusyKey({'y'});
    ASSERT_TRUE(Run(ReportSource::AnalysisScreen));
    // Esc ended the report after its first band; the other keys wait in the order typed.
    EXPECT_EQ(Prn().size(), 2u + 6 + 2 + 2 + 10 + 4 + 640);
    EXPECT_EQ(host.ReadKey(), 'x');
    EXPECT_EQ(host.ReadKey(), 0);
    EXPECT_EQ(host.ReadKey(), static_cast<int>(ScanCode::Down));
    EXPECT_EQ(host.ReadKey(), 'y');
}

TEST_F(PrintReportTest, TheLogarithmicFrequencyTableListsTheStoredLogarithm) {
    table = ResultTable::Frequency;
    state.settings.OutputForm = OutputForm::Table;
    state.settings.FreqKind = FrequencyKind::LogAmplitudeFrequency;
    // 101 frequencies from 0.1 to 100, stored as lg w, with 20 lg|W| beside them.
    for (int i = 1; i <= 101; ++i) {
        const double w = 0.1 * std::pow(1000.0, (i - 1) / 100.0);
        state.results.curve[i] = CurveRow{std::log10(w), (1 - i) * 0.2, 0};
    }
    Byte(' ');
    ASSERT_TRUE(Run(ReportSource::AnalysisScreen));
    const std::string prn = Prn();
    const std::string head = kEnd + "    Частота        Real"_cp866.str() + kEnd;
    ASSERT_EQ(prn.substr(0, head.size()), head);
    // 101 rows of two numbers of width 12 with three spaces between: from about -1 to about 2,
    // where the screen's table lists 0.1 to 100.
    EXPECT_EQ(prn.size(), head.size() + 101 * (12 + 3 + 12 + 2));
    // lg 0.1 is -1 to the last digit (-9.99990E-01 before the lg factor was made exact).
    EXPECT_EQ(prn.substr(head.size(), 29), "-1.00000E+00    0.00000E+00\r\n");
    EXPECT_EQ(prn.substr(prn.size() - 29, 29), " 2.00000E+00   -2.00000E+01\r\n");
}

TEST_F(PrintReportTest, TheTransientTableStopsAtEscAfterARow) {
    table = ResultTable::Transient;
    state.settings.OutputForm = OutputForm::Table;
    state.results.CurvePointCount = 150;
    for (int i = 1; i <= 150; ++i)
        state.results.curve[i] = CurveRow{0.5 * i, 1.0 / i, 0};
    Byte(' ');
    host.QueueBusyKey({27});
    ASSERT_TRUE(Run(ReportSource::AnalysisScreen));
    EXPECT_EQ(Prn(), kEnd + "    Время         Выход"_cp866.str() + kEnd +
                         " 5.00000E-01    1.00000E+00" + kEnd);
}

TEST_F(PrintReportTest, TheRootTableListsTheRootsStoredForTheCurrentStep) {
    table = ResultTable::Roots;
    state.settings.OutputForm = OutputForm::Table;
    RootLocus& locus = state.results.locus;
    // The nominal function is of degree 3; at step 2 the distribution stored two roots.
    state.tf.DenDeg = 3;
    locus.RootStep = 2;
    locus.RootCount[1] = 3;
    locus.RootCount[2] = 2;
    locus.RootLocusTable[1].RootRe[1] = -9;
    locus.RootLocusTable[2].RootRe[1] = -1;
    locus.RootLocusTable[2].RootRe[2] = -2;
    locus.RootLocusTable[2].RootIm[2] = 0.5;
    locus.RootLocusTable[2].RootRe[3] = -7;
    state.roots.RootRe[1] = -5;
    locus.RootParamValue = 1.5;
    Byte(' ');
    ASSERT_TRUE(Run(ReportSource::AnalysisScreen));
    EXPECT_EQ(Prn(), kEnd + "Действительн.     Мнимая"_cp866.str() + kEnd +
                         "-1.00000E+00    0.00000E+00" + kEnd + "-2.00000E+00    5.00000E-01" +
                         kEnd + kEnd + "Параметр =  1.50000E+00"_cp866.str() + kEnd);
}

TEST_F(PrintReportTest, TheStabilityTableIsOneEmptyLine) {
    table = ResultTable::None;
    state.settings.OutputForm = OutputForm::Table;
    Byte(' ');
    ASSERT_TRUE(Run(ReportSource::AnalysisScreen));
    EXPECT_EQ(Prn(), kEnd);
}

TEST_F(PrintReportTest, APrnThatIsNotAFileIsReportedAndTheScreenGoesOn) {
    std::filesystem::create_directory(dir / "prn");
    PaintTestPicture(gfx);
    const MessageEntry* entry = FindMessage(MessageId::PrinterNotAFile);
    ASSERT_NE(entry, nullptr);
    const TextPicture message(48 + entry->column, 145, entry->text, 15, 0);
    int shownAtWait = -1;
    int wait = 0;
    host.onWait = [&] {
        if (message.DifferencesOn(gfx, 0) == 0)
            shownAtWait = wait;
        ++wait;
    };
    Byte(' ');
    host.QueueBusyKey({'k'});
    Byte('m');  // takes the message away
    ASSERT_TRUE(Run(ReportSource::AnalysisScreen));
    EXPECT_GE(shownAtWait, 1) << "the message comes after the prompt";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prn"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prn-001.png"));
    // The message waited for a key of its own; the key typed while printing is still there
    // for the screen.
    EXPECT_EQ(host.ReadKey(), 'k');
}

// A window closed while a picture goes out: the desktop host then reports a key waiting and
// throws the quit request when it is read.
class ClosingHost : public HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    bool closed = false;
    bool KeyWaiting() override { return closed || HeadlessHost::KeyWaiting(); }
    int ReadKey() override {
        if (closed)
            throw QuitRequest{};
        const int key = HeadlessHost::ReadKey();
        closed = true;  // right after the prompt's key
        return key;
    }
};

TEST(PrintReportQuitTest, LeavingWhileThePictureGoesOutKeepsThePartSent) {
    const std::filesystem::path dir = testing::FreshScratchDir("vorelin_report_quit_");
    State state;
    InitialiseState(state);
    GraphicsKernel gfx;
    OpenGraphics(gfx, 1);
    ClosingHost host(gfx);
    ScreenContext ctx{state, gfx, host, dir};
    host.QueueKey({' '});
    EXPECT_THROW(PrintReport(ctx, ReportSource::AnalysisScreen), QuitRequest);
    EXPECT_EQ(std::filesystem::file_size(dir / "prn"), 2u + 6 + 2 + 2 + 10 + 4 + 640);
    EXPECT_TRUE(std::filesystem::exists(dir / "prn-001.png"));
    testing::RemoveScratchDir(dir);
}

}  // namespace
}  // namespace vorelin
