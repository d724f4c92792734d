// The English interface end to end: vorelin-replay --lang en through every screen, each picture
// looked at for its English texts and for any Cyrillic letter left on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp866.h"
#include "core/help_file.h"
#include "graphics/kernel.h"
#include "host/printer_paper.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;
using e2e::Workspace;

// A glyph of the kernel font: its 8 x 14 pixels and the first of them that is set.
struct Glyph {
    std::array<bool, 8 * 14> on{};
    int first = -1;
    friend bool operator==(const Glyph& a, const Glyph& b) { return a.on == b.on; }
};

// Every code page 866 byte's glyph, drawn white on black by a kernel of our own.
const std::array<Glyph, 256>& Font() {
    static const std::array<Glyph, 256> kFont = [] {
        std::array<Glyph, 256> font{};
        GraphicsKernel kernel;
        OpenGraphics(kernel, 1);
        SetBackground(kernel, 0);
        SetColor(kernel, 15);
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            MoveTo(kernel, 0, 0);
            OutText(kernel, std::string_view(&byte, 1));
            Glyph& glyph = font[static_cast<std::size_t>(b)];
            for (int i = 0; i < 8 * 14; ++i) {
                glyph.on[static_cast<std::size_t>(i)] = kernel.PagePixel(0, i % 8, i / 8) == 15;
                if (glyph.on[static_cast<std::size_t>(i)] && glyph.first < 0)
                    glyph.first = i;
            }
        }
        return font;
    }();
    return kFont;
}

const Glyph& GlyphOf(char byte) {
    return Font()[static_cast<unsigned char>(byte)];
}

int PixelAt(const DisplayFrame& frame, int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
}

// Whether the glyph stands at (x, y) in the colour: its pixels have it, no other pixel of its
// cell does.
// Raw pointers: every picture is searched for every telling letter at every pixel.
bool GlyphAt(const DisplayFrame& frame, int x, int y, const Glyph& glyph, int colour) {
    const std::uint8_t* cell = frame.pixels.data() + y * frame.width + x;
    const bool* on = glyph.on.data();
    for (int row = 0; row < 14; ++row, cell += frame.width, on += 8) {
        for (int column = 0; column < 8; ++column) {
            if (on[column] != (cell[column] == colour))
                return false;
        }
    }
    return true;
}

// The colour a glyph at (x, y) would have, from its first pixel; -1 for a blank glyph.
int ColourUnder(const DisplayFrame& frame, int x, int y, const Glyph& glyph) {
    return glyph.first < 0 ? -1 : PixelAt(frame, x + glyph.first % 8, y + glyph.first / 8);
}

// Whether the glyphs stand side by side from (x, y) in one colour.
bool GlyphsAt(const DisplayFrame& frame, int x, int y, const std::vector<const Glyph*>& glyphs) {
    int colour = -1;
    for (std::size_t g = 0; g < glyphs.size() && colour < 0; ++g)
        colour = ColourUnder(frame, x + 8 * static_cast<int>(g), y, *glyphs[g]);
    if (colour < 0)
        return false;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        if (!GlyphAt(frame, x + 8 * static_cast<int>(g), y, *glyphs[g], colour))
            return false;
    }
    return true;
}

// Whether the text stands anywhere on the picture, in any colour.
bool ShownAnywhere(const DisplayFrame& frame, std::string_view cp866Text) {
    std::vector<const Glyph*> glyphs;
    for (const char c : cp866Text)
        glyphs.push_back(&GlyphOf(c));
    const int width = 8 * static_cast<int>(glyphs.size());
    for (int y = 0; y + 14 <= frame.height; ++y) {
        for (int x = 0; x + width <= frame.width; ++x) {
            if (GlyphsAt(frame, x, y, glyphs))
                return true;
        }
    }
    return false;
}

// The Cyrillic letters whose glyphs look like no Latin letter, digit or sign.
std::vector<char> TellingCyrillicLetters() {
    std::vector<char> telling;
    for (int b = 0x80; b <= 0xF1; ++b) {
        if (b > 0xAF && b < 0xE0)
            continue;  // the box-drawing characters
        const Glyph& glyph = GlyphOf(static_cast<char>(b));
        bool likeLatin = false;
        for (int l = 0x21; l < 0x7F; ++l)
            likeLatin = likeLatin || GlyphOf(static_cast<char>(l)) == glyph;
        if (!likeLatin)
            telling.push_back(static_cast<char>(b));
    }
    return telling;
}

// The Cyrillic letters found on the picture (UTF-8), empty when there is none.
std::string CyrillicShown(const DisplayFrame& frame) {
    static const std::vector<char> kTelling = TellingCyrillicLetters();
    std::string found;
    for (const char byte : kTelling) {
        const Glyph& glyph = GlyphOf(byte);
        // The glyph's first pixel gives the colour; the cell's top left pixel turns most places
        // down before the whole cell is compared.
        const int firstOffset = glyph.first / 8 * frame.width + glyph.first % 8;
        bool shown = false;
        for (int y = 0; !shown && y + 14 <= frame.height; ++y) {
            const std::uint8_t* row = frame.pixels.data() + y * frame.width;
            for (int x = 0; !shown && x + 8 <= frame.width; ++x) {
                const std::uint8_t colour = row[x + firstOffset];
                if ((row[x] == colour) == glyph.on[0])
                    shown = GlyphAt(frame, x, y, glyph, colour);
            }
        }
        if (shown)
            found += Cp866ToUtf8(std::string(1, byte));
    }
    return found;
}

// The characters the printer put on paper, line by line from column 0 (bit images left out).
std::vector<std::string> PrintedLines(const std::string& stream) {
    const std::vector<std::uint8_t> bytes(stream.begin(), stream.end());
    const PrintedPaper paper = LayOutPaper(bytes);
    std::vector<std::string> lines;
    std::int64_t lineTop = -1;
    for (const PaperMark& mark : paper.marks) {
        if (mark.kind != PaperMark::Kind::Glyph)
            continue;
        if (lines.empty() || mark.y != lineTop) {
            lines.emplace_back();
            lineTop = mark.y;
        }
        const auto column = static_cast<std::size_t>((mark.x - kPaperLeftMargin) / kCharacterPitch);
        std::string& line = lines.back();
        if (line.size() < column)
            line.resize(column, ' ');
        line += static_cast<char>(mark.value);
    }
    for (std::string& line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

fs::path EnglishHelpFile() {
    return fs::path(VORELIN_HELP_FILE).parent_path() / "vorelin-en.hlp";
}

class EnglishE2E : public ::testing::Test {
  protected:
    EnglishE2E() {
        fs::copy_file(EnglishHelpFile(), ws.PathOf("vorelin-en.hlp"));
        fs::copy_file(fs::path(VORELIN_EXAMPLES_DIR) / "feedback.mod", ws.PathOf("feedback.mod"));
    }

    // Runs the script in English, chosen by the option or by the environment.
    e2e::RunResult RunInEnglish(const std::string& script, bool byEnvironment = false) const {
        const fs::path keys = ws.Dir().parent_path() / "english.keys";
        std::ofstream(keys, std::ios::binary) << script;
        if (byEnvironment) {
            return e2e::RunBinary("/usr/bin/env", {"VORELIN_LANG=en", VORELIN_REPLAY_BINARY,
                                                   "--dir", ws.Dir().string(), keys.string()});
        }
        return e2e::RunReplay({"--dir", ws.Dir().string(), "--lang", "en", keys.string()});
    }

    Workspace ws;
};

struct ScreenCase {
    const char* shot;
    const char* text;  // an English text the screen shows (UTF-8)
};

// Every screen and pop-up, in the order the script reaches them.
constexpr ScreenCase kScreens[] = {
    {"title.png", "<< V O R E L I N >>"},
    {"refused.png", "The model is not transformed"},
    {"editor.png", "Abort"},
    {"library.png", "Model library"},
    {"scheme.png", "Line (short)"},
    {"schemehelp.png", "Back - press any key"},
    {"select.png", "Pick_block"},
    {"entry.png", "End_entry"},
    {"save.png", "Model name = "},
    {"editorprompt.png", "GET THE PRINTER READY"},
    {"result.png", "Equivalent transfer function"},
    {"macroname.png", "Macro name = "},
    {"frequency.png", "Diagram__"},
    {"kinds.png", "Log. Amplitude-Frequency"},
    {"range.png", "Start ="},
    {"curve.png", "X axis scale"},
    {"locator.png", "Esc-Exit"},
    {"table.png", "PgUp/PgDn: Page"},
    {"printer.png", "Graph"},
    {"prompt.png", "GET THE PRINTER READY"},
    {"menuhelp.png", "the next field, ↑ - the previous one, Esc - end of entry."},
    {"transient.png", "Transient response"},
    {"inputs.png", "X = d(t)"},
    {"time.png", "Time  ="},
    {"step.png", "Step ="},
    {"response.png", "Main menu"},
    {"tuning.png", "Optimise"},
    {"methods.png", "Rosenbrock"},
    {"nolimits.png", "Step/Smp"},
    {"plotlimits.png", "Maximum"},
    {"desired.png", "F3: Delete"},
    {"steps.png", "Steps ="},
    {"requirements.png", "Enter:Type F2:Minimise F3:Clear Esc:Exit"},
    {"tuned.png", "Search ended"},
    {"roots.png", "Root distribution"},
    {"bound.png", "Bound params"},
    {"rootlimits.png", "Pmin ="},
    {"rootcalc.png", "Space:All"},
    {"allsteps.png", "Space:Step"},
    {"roottable.png", "Imaginary"},
    {"stability.png", "Stability region"},
    {"region.png", "Stable"},
    {"regionlocator.png", "Locator"},
    {"end.png", "Exit"},
    {"macros.png", "Macro-block library"},
    {"macroscheme.png", "Params"},
    {"macroprinted.png", "Scheme"},
};

// The keys through every screen of kScreens. The menus are named by their Russian items: the
// English ones stand at the same places.
std::string EveryScreenScript() {
    e2e::Menu main = e2e::MainMenu();
    e2e::Menu frequency = e2e::FrequencyMenu();
    e2e::Menu transient = e2e::TransientMenu();
    e2e::Menu tuning = e2e::TuningMenu();
    e2e::Menu root = e2e::RootMenu();
    e2e::Menu stability = e2e::StabilityMenu();
    return e2e::Script()
           << "shot title.png\n"
           << main.Choose("Частотные характеристики") << "shot refused.png Esc\n"
           << main.Choose("Редактор модели") << "shot editor.png\n"
           << "F3 shot library.png Enter\n"
           << "F1 shot scheme.png F10 shot schemehelp.png Esc Esc\n"
           << "F2 shot select.png Enter shot entry.png Esc F2\n"
           << "F4 shot save.png Esc\n"
           << "F5 shot editorprompt.png Space\n"  // the scheme's picture and its coefficients
           << "F6 shot result.png F1 shot macroname.png \"loop\" Enter Esc\n"
           // The frequency screen: the log amplitude over 0.1..100, the curve, the locator, the
           // table, the table printed, the help of an item.
           << main.Choose("Частотные характеристики") << "shot frequency.png\n"
           << frequency.Choose("Диаграммa") << "shot kinds.png "
           << e2e::FrequencyKindList().Choose("Логарифм. Амплитудно-Частотная") << "\n"
           << frequency.Choose("Частота__") << "shot range.png \"0.1\" Enter \"100\" Enter\n"
           << frequency.Choose("Расчет___") << "shot curve.png\n"
           << frequency.Choose("Локатор__") << "shot locator.png Esc\n"
           << frequency.Choose("Таблица__") << "shot table.png Esc\n"
           << frequency.Choose("Принтер__") << "shot printer.png "
           << e2e::OutputFormList().Choose("Таблица") << "shot prompt.png Space\n"
           << frequency.MoveTo("Частота__") << "F10 shot menuhelp.png Esc\n"
           << frequency.Choose("Глав.меню")
           << "\n"
           // The transient screen and its tuning screen: each item looked at with nothing
           // bound, then the second block's gain bound, its limits, a desired point and a
           // budget, the requirements' form (→ on the desired points' item) and the run.
           << main.Choose("Переходные процессы") << "shot transient.png\n"
           << transient.Choose("Вход_____") << "shot inputs.png Esc\n"
           << transient.Choose("Время____") << "shot time.png \"5\" Enter\n"
           << transient.Choose("Шаг______") << "shot step.png \"0.01\" Enter\n"
           << transient.Choose("Расчет___") << "shot response.png\n"
           << transient.Choose("Оптима___") << "shot tuning.png\n"
           << tuning.Choose("Метод____") << "shot methods.png Esc\n"
           << tuning.Choose("Пределы__") << "shot nolimits.png Esc\n"
           << tuning.Choose("Желаемая_") << "shot plotlimits.png Esc shot desired.png Esc\n"
           << tuning.Choose("Кол.шагов") << "shot steps.png Esc\n"
           << tuning.Choose("Параметры") << "Right Enter F1 F2\n"
           << tuning.Choose("Пределы__") << "\"0.1\" Right \"10\" Right \"0.5\" Esc\n"
           << tuning.Choose("Желаемая_") << "Esc repeat 20 Right F2 Esc\n"
           << "Right shot requirements.png Esc\n"
           << tuning.Choose("Кол.шагов") << "\"50\" Enter\n"
           << tuning.Choose("Расчет___") << "shot tuned.png Esc\n"
           << tuning.Choose("Возврат__") << "\n"
           << transient.Choose("Глав.меню")
           << "\n"
           // The root distribution: the denominator's constant of the first block bound, 0..24.
           << main.Choose("Распределение корней") << "shot roots.png\n"
           << root.Choose("Параметр_") << "Enter repeat 6 Down F1 shot bound.png F2\n"
           << root.Choose("Пределы__") << "shot rootlimits.png \"0\" Enter \"24\" Enter\n"
           << root.Choose("Расчет___") << "shot rootcalc.png Space shot allsteps.png Esc\n"
           << root.Choose("Таблица__") << "shot roottable.png Esc\n"
           << root.Choose("Глав.меню")
           << "\n"
           // The stability region of both denominators' constants, and its locator.
           << main.Choose("Области устойчивости") << "shot stability.png\n"
           << stability.Choose("Параметры")
           << "Enter repeat 6 Down F1 Right Enter repeat 6 Down F1 F2\n"
           << stability.Choose("Пределы__") << "\"-1\" Enter \"3\" Enter \"-4\" Enter \"2\" Enter\n"
           << stability.Choose("Шаг______") << "\"0.1\" Enter\n"
           << stability.Choose("Расчет___") << "shot region.png\n"
           << stability.Choose("Локатор__") << "shot regionlocator.png Esc\n"
           << stability.Choose("Глав.меню")
           << "shot end.png\n"
           // A scheme of one macro-block whose rows come from the macro library, printed.
           << main.Choose("Редактор модели") << "F1 F9 Right F5 Left F7 Right F8 Esc\n"
           << "F2 Enter \"nomacro\" Enter shot macros.png Enter F2 shot macroscheme.png\n"
           << "F5 Space shot macroprinted.png\n";
}

TEST_F(EnglishE2E, EveryScreenSpeaksEnglishAndShowsNoCyrillicLetter) {
    const e2e::RunResult run = RunInEnglish(EveryScreenScript());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.shot);
        const DisplayFrame frame = ws.Shot(c.shot);
        EXPECT_TRUE(ShownAnywhere(frame, Utf8ToCp866(c.text))) << c.text;
        EXPECT_EQ(CyrillicShown(frame), "");
    }
    // The scheme's picture with its coefficients, the table, and the macro-block's scheme went
    // to the printer under their English headings, and no character printed is Cyrillic.
    const std::vector<std::string> lines = PrintedLines(ws.ReadFile("prn").value_or(""));
    for (const std::string heading :
         {"            A   B   C   D   E   F   G   H   I   K",
          "******************************** PARAMETERS **********************************",
          "Block:### A0-B0 ###",
          "Numerator  :  1.000E+00  0.000E+00  0.000E+00  0.000E+00  "
          "0.000E+00  0.000E+00",
          "Denominator:  3.000E+00  1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
          "    Frequency      Real", "Block: ### A0-B0 ###",
          "Power      Numerator     Denominator"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
    }
    for (const std::string& line : lines) {
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_FALSE((byte >= 0x80 && byte <= 0xAF) || (byte >= 0xE0 && byte <= 0xF7))
                << Cp866ToUtf8(line);
        }
        // The Russian headings the printer spells in Latin letters.
        for (const char* russian :
             {"Blok", "Nomer", "Cislitell", "Znamenatell", "Stepenn", "PARAMETRY"})
            EXPECT_EQ(line.find(russian), std::string::npos) << line;
    }
}

TEST_F(EnglishE2E, TheScannerFindsTheRussianTextsAndTheEnvironmentChoosesEnglish) {
    // The same title in Russian, the default: the scan sees its letters.
    ws.InstallHelpFile();
    ASSERT_EQ(ws.Run("shot russian.png").exitCode, 0);
    const DisplayFrame russian = ws.Shot("russian.png");
    EXPECT_NE(CyrillicShown(russian), "");
    EXPECT_FALSE(ShownAnywhere(russian, "Model editor"));

    // VORELIN_LANG=en: English, with the English help found beside the Russian one.
    const e2e::RunResult run =
        RunInEnglish("shot title.png Enter F1 F10 shot help.png", /*byEnvironment=*/true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ShownAnywhere(ws.Shot("title.png"), "Model editor"));
    const DisplayFrame help = ws.Shot("help.png");
    // The topic's last line: the lines above it share their bottom row with the next one's top.
    EXPECT_TRUE(ShownAnywhere(help, "are set and every node of the scheme is properly connected."));
    EXPECT_EQ(CyrillicShown(help), "");
}

TEST(EnglishHelp, EveryTopicStartsAtTheRecordOfTheRussianOneAndIsNoLonger) {
    const fs::path russian = VORELIN_HELP_FILE;
    const fs::path english = EnglishHelpFile();
    int topics = 0;
    for (int record = 1; record <= 200; ++record) {
        const std::vector<std::string> ru = ReadHelpTopic(russian, record);
        const std::vector<std::string> en = ReadHelpTopic(english, record);
        // A topic's first line is the record after a closing one (or record 1).
        const bool starts = record == 1 || ReadHelpTopic(russian, record - 1).empty();
        if (!starts)
            continue;
        SCOPED_TRACE(record);
        EXPECT_EQ(en.empty(), ru.empty());
        EXPECT_LE(en.size(), ru.size());
        for (const std::string& line : en) {
            for (const char c : line) {
                const auto byte = static_cast<unsigned char>(c);
                EXPECT_FALSE((byte >= 0x80 && byte <= 0xAF) || (byte >= 0xE0 && byte <= 0xF7))
                    << Cp866ToUtf8(line);
            }
        }
        topics += ru.empty() ? 0 : 1;
    }
    EXPECT_GT(topics, 20);
}

// What F2, F3 and the locator add over a drawn result, in English: the exact transient, its
// table column, the step figures, the warning that names F2, and the margins panel.
TEST_F(EnglishE2E, TheExactCurveTheFiguresAndTheMarginsSpeakEnglish) {
    const e2e::RunResult transient = RunInEnglish(
        "Enter F3 Enter F6 Esc Down Down Enter\n"
        "Down Enter \"5\" Enter Down Enter \"0.5\" Enter Down Enter shot warned.png Esc\n"
        "Up Enter \"0.25\" Enter Down Enter F2 shot exact.png\n"
        "Down Down Enter shot locator.png Esc\n"
        "Down Enter shot table.png Esc\n"
        "F3 shot figures.png Space\n");
    ASSERT_EQ(transient.exitCode, 0) << transient.err;
    const e2e::RunResult frequency = RunInEnglish(
        "Enter F3 Enter F6 Esc Down Enter\n"
        "Down Enter \"0\" Enter \"10\" Enter Down Enter F2 shot margins.png Space\n");
    ASSERT_EQ(frequency.exitCode, 0) << frequency.err;
    const ScreenCase cases[] = {
        {"warned.png", "; exact: F2. Esc - cancel"},
        {"exact.png", "Main menu"},
        {"locator.png", "X:"},
        {"table.png", "    Time        Output       Exact    "},
        {"figures.png", "Step figures, exact"},
        {"figures.png", "Settling time"},
        {"margins.png", "Margins of open W"},
        {"margins.png", "      none"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.shot);
        const DisplayFrame frame = ws.Shot(c.shot);
        EXPECT_TRUE(ShownAnywhere(frame, Utf8ToCp866(c.text))) << c.text;
        EXPECT_EQ(CyrillicShown(frame), "");
    }
}

TEST_F(EnglishE2E, AnUnknownLanguageIsRefusedBeforeAnythingRuns) {
    const e2e::RunResult run = e2e::RunReplay({"--dir", ws.Dir().string(), "--lang", "xx",
                                               (ws.Dir().parent_path() / "none.keys").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("unknown language 'xx'"), std::string::npos) << run.err;
    EXPECT_FALSE(ws.Exists("vorelin.str"));
}

}  // namespace
}  // namespace vorelin
