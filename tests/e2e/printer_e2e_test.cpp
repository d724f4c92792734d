// Printing from the person's side: the feedback example's amplitude-phase characteristic
// printed as a picture and as a table, the printout declined at the choice list and at the
// prompt, a picture stopped with Esc while it goes out, and the scheme printed from the model
// editor with F5. The printer file prn must hold exactly those four jobs in order, each with its
// picture beside it; the table is checked against the closed form of 2 / ((s + 1)(s + 5)).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/cp866.h"
#include "host/png_reader.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

const std::string kEnd = "\r\n";
const std::string kPictureStart = kEnd +
                                  "\x1b"
                                  "A\x08" +
                                  "\x1b!\x18";
const std::string kBandStart = kEnd + "          " + std::string("\x1bL\x80\x02", 4);
constexpr std::size_t kBandLength = 2 + 10 + 4 + 640;
// The analysis picture: three line ends and the two control sequences before the bands.
constexpr std::size_t kGraphHead = 2 + 6 + 2;
constexpr std::size_t kGraphJob = kGraphHead + 44 * kBandLength;

std::complex<double> Feedback(double w) {
    return 2.0 / (std::complex<double>(5 - w * w, 6 * w));
}

// The bits of band g of a shot: bit 7 - k for pixel (x, 8g + k) in a colour above 7.
std::string BandOf(const DisplayFrame& shot, int g) {
    std::string bytes;
    for (int x = 0; x < 640; ++x) {
        int b = 0;
        for (int k = 0; k < (g == 43 ? 6 : 8); ++k)
            b |= e2e::ColourAt(shot, x, 8 * g + k) > 7 ? 1 << (7 - k) : 0;
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

TEST(PrinterE2E, GraphTableAndSchemeArePrintedInOrderAndDeclinedPrintoutsLeaveNothing) {
    e2e::Workspace ws;
    ws.InstallHelpFile();
    std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                               ws.PathOf("feedback.mod"));
    e2e::Menu main = e2e::MainMenu();
    e2e::Menu frequency = e2e::FrequencyMenu();
    // The list opens on the form chosen last, where its bar was left.
    e2e::Menu form = e2e::OutputFormList();
    const std::string script =
        e2e::Script() << e2e::kLoadAndTransform                           // the example
                      << main.Choose("Частотные характеристики") << "\n"  // the frequency screen
                      << frequency.Choose("Частота__")
                      << "\"0\" Enter \"10\" Enter\n"  // range 0..10
                      << frequency.Choose("Расчет___") << "\n"
                      << frequency.Choose("Принтер__") << "shot choice.png\n"  // the choice list
                      << form.Choose("График") << "shot prompt.png Space shot after.png\n"  // job 1
                      << frequency.Choose("Принтер__") << form.Choose("Таблица")
                      << "Space\n"                                 // job 2
                      << frequency.Choose("Принтер__") << "Esc\n"  // declined in the choice list
                      << frequency.Choose("Принтер__") << form.Choose("График")
                      << "Esc\n"  // at the prompt
                      << frequency.Choose("Принтер__") << form.Choose("График")
                      << "Space busy Esc\n"  // job 3, stopped after its first band
                      << frequency.Choose("Принтер__") << form.Choose("Таблица")
                      << "Esc\n"  // declined at the prompt: "Таблица" stays chosen
                      << frequency.Choose("Глав.меню") << "\n"
                      << main.Choose("Редактор модели")
                      << "F5 Space shot editor.png F7\n";  // job 4: the scheme and its listing
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DisplayFrame choice = ws.Shot("choice.png");
    EXPECT_TRUE(e2e::TextShownAt(choice, 500, 90 + 55 + 15, "Таблица"_cp866, 1));
    const DisplayFrame prompt = ws.Shot("prompt.png");
    EXPECT_TRUE(e2e::TextShownAt(prompt, 145, 110, "    ПОДГОТОВТЕ ПРИНТЕР К РАБОТЕ"_cp866, 11));
    EXPECT_TRUE(
        e2e::TextShownAt(prompt, 145, 130, "Нажмите:    Esc-Выход  Любая-Печать"_cp866, 11));

    const auto prn = ws.ReadFile("prn");
    ASSERT_TRUE(prn);
    const std::string& p = *prn;

    // Job 1: the graph with its dotted grid, as the screen shows it after printing (but for
    // the menu's help key, which comes back only when the menu waits again).
    const DisplayFrame after = ws.Shot("after.png");
    ASSERT_GE(p.size(), kGraphJob);
    EXPECT_EQ(p.substr(0, kGraphHead), kPictureStart + kEnd);
    int differingBands = 0;
    for (int g = 0; g < 44; ++g) {
        const std::size_t at = kGraphHead + static_cast<std::size_t>(g) * kBandLength;
        ASSERT_EQ(p.substr(at, 16), kBandStart) << g;
        std::string printed = p.substr(at + 16, 640);
        std::string shown = BandOf(after, g);
        for (int x = 525; x <= 635; ++x)
            printed[static_cast<std::size_t>(x)] = shown[static_cast<std::size_t>(x)] = 0;
        differingBands += printed != shown;
    }
    EXPECT_EQ(differingBands, 0);
    EXPECT_GT(e2e::CountColour(after, {113, 16, 113, 314}, 8), 10) << "the grid stays on the graph";

    // Job 2: the table, 101 rows of the closed form's real and imaginary parts and frequency.
    std::size_t at = kGraphJob;
    const std::string header = kEnd + "     Real          Imag          Частота"_cp866.str() + kEnd;
    ASSERT_EQ(p.substr(at, header.size()), header);
    at += header.size();
    constexpr std::size_t kRow = 12 + 3 + 12 + 3 + 12 + 2;
    double lastW = -1;
    for (int i = 1; i <= 101; ++i, at += kRow) {
        const std::string row = p.substr(at, kRow);
        ASSERT_EQ(row.substr(kRow - 2), kEnd) << i;
        const double re = std::atof(row.substr(0, 12).c_str());
        const double im = std::atof(row.substr(15, 12).c_str());
        const double w = std::atof(row.substr(30, 12).c_str());
        EXPECT_GT(w, lastW) << i;
        lastW = w;
        EXPECT_NEAR(re, Feedback(w).real(), 2e-5 * std::abs(Feedback(w)) + 1e-12) << i;
        EXPECT_NEAR(im, Feedback(w).imag(), 2e-5 * std::abs(Feedback(w)) + 1e-12) << i;
    }
    EXPECT_NEAR(lastW, 10, 1e-4);

    // Job 3: the picture stopped by Esc after band 0.
    ASSERT_EQ(p.substr(at, kGraphHead + 16), kPictureStart + kEnd + kBandStart);
    at += kGraphHead + kBandLength;

    // Job 4: the scheme with its column letters, row numbers and the listing of the two
    // linear blocks (the inverter and the lines have no coefficients), although the table
    // was the last choice on the analysis screen.
    const std::string letters = "            A   B   C   D   E   F   G   H   I   K";
    ASSERT_EQ(p.substr(at, 8 + letters.size() + 2), kPictureStart + letters + kEnd);
    EXPECT_EQ(p.substr(at + 8 + letters.size() + 2 + 2 * kBandLength, 12), kEnd + "        0 ");
    const std::string listing =
        kEnd + kEnd +
        "******************************** PARAMETRY ***********************************" + kEnd +
        kEnd + "Blok:### A0-B0 ###" + kEnd +
        "Cislitell  :  1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00" + kEnd +
        "Znamenatell:  1.000E+00  1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00" + kEnd +
        kEnd + "Blok:### B0-C0 ###" + kEnd +
        "Cislitell  :  2.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00" + kEnd +
        "Znamenatell:  3.000E+00  1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00" + kEnd;
    const std::size_t schemeJob = 8 + letters.size() + 2 + 44 * kBandLength + listing.size();
    EXPECT_EQ(p.size(), at + schemeJob) << "prn holds the four jobs and nothing else";
    EXPECT_EQ(p.substr(p.size() - listing.size()), listing);

    // A picture of every job, and none for the printouts declined.
    for (const char* name : {"prn-001.png", "prn-002.png", "prn-003.png", "prn-004.png"})
        EXPECT_TRUE(ws.Exists(name)) << name;
    EXPECT_FALSE(ws.Exists("prn-005.png"));
    // The first job's picture is the screen at the printer's scale: three text lines of 1/6
    // inch (60 px at 360 dpi) above the bands, each screen pixel a dot 1/120 x 1/72 inch
    // (3 x 5 px) after the ten-character margin (48 + 360 px), black where its colour is above 7.
    const auto graph = ReadPngRgb(ws.PathOf("prn-001.png"));
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->height,
              3 * 60 + 44 * 40);  // the last band a full 8/72 inch, its two low dots clear
    int wrongDots = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (x >= 525 && x <= 635 && y >= 332)
                continue;  // the menu's help key, back only in the shot
            const bool ink = graph->At(48 + 360 + 3 * x + 1, 180 + 5 * y + 2).r == 0;
            wrongDots += ink != (e2e::ColourAt(after, x, y) > 7);
        }
    }
    EXPECT_EQ(wrongDots, 0);
    // The stopped job: three text lines of 1/6 inch and one band of 8/72 inch at 360 dpi.
    const auto stopped = ReadPngRgb(ws.PathOf("prn-003.png"));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->width, 2976);
    EXPECT_EQ(stopped->height, 3 * 60 + 40);
}

constexpr auto kPrnRefused = "Принтер недоступен: prn - не обычный файл или ссылка"_cp866;

TEST(PrinterE2E, APrnDirectoryIsReportedAndTheScreenGoesOn) {
    e2e::Workspace ws;
    ws.InstallHelpFile();
    std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                               ws.PathOf("feedback.mod"));
    std::filesystem::create_directory(ws.PathOf("prn"));
    const e2e::RunResult run =
        ws.Run("Enter F3 Enter F5 Space shot message.png Enter shot back.png F7\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DisplayFrame message = ws.Shot("message.png");
    EXPECT_TRUE(e2e::TextShownAt(message, 32, 145, kPrnRefused, 15));
    const DisplayFrame back = ws.Shot("back.png");
    EXPECT_FALSE(e2e::TextShownAt(back, 32, 145, kPrnRefused, 15));
    EXPECT_TRUE(std::filesystem::is_directory(ws.PathOf("prn")));
    EXPECT_FALSE(ws.Exists("prn-001.png"));
}

}  // namespace
}  // namespace vorelin
