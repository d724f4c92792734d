// The transient screen from the person's side where a new user stumbled: numbers typed with a
// comma or an exponent and refused when they are none, a run that reaches its final time, a
// table of the stored rows only, a step too large for Euler's method, a diverging run, a run
// interrupted with Esc, a run too long to start unasked and a step lost against the time.

#include <gtest/gtest.h>

#include <string>

#include "core/cp866.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/structure_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"
#include "tests/support/text_models.h"

namespace vorelin {
namespace {

using e2e::ColourAt;
using e2e::CountColour;
using e2e::CountDifferences;
using e2e::TextShownAt;

// The library's one model loaded and transformed, then the transient screen.
const std::string kLoadTransformAndOpen = e2e::Script()
                                          << e2e::kLoadAndTransform
                                          << e2e::MainMenu().Choose("Переходные процессы") << "\n";
// The time, the step (each typed and ended with Enter), then "Расчет___" (the bar stays on it).
std::string Settings(e2e::Menu& transient, const std::string& time, const std::string& step) {
    return std::string(e2e::Script() << transient.Choose("Время____") << "\"" << time << "\" Enter "
                                     << transient.Choose("Шаг______") << "\"" << step << "\" Enter "
                                     << transient.Choose("Расчет___") << "\n");
}

constexpr int kNoticeShift = 48;

bool MessageShown(const DisplayFrame& frame, MessageId id, int row) {
    return TextShownAt(frame, kNoticeShift + FindMessage(id)->column, row, MessageText(id), 15);
}
bool DetailShown(const DisplayFrame& frame, const std::string& detail) {
    const int column = 240 - 4 * static_cast<int>(detail.size());
    return TextShownAt(frame, kNoticeShift + column, 152, detail, 15);
}

class TransientE2E : public ::testing::Test {
  protected:
    void Install(const char* textModel) {
        ws.InstallHelpFile();
        ws.InstallTextModel(textModel);
    }
    e2e::Workspace ws;
};

using testing::kFeedback;

TEST_F(TransientE2E, TypedNumbersReachTheFinalTimeAndTheTableListsTheStoredRows) {
    Install(kFeedback);
    // "1.2.3" is refused with a beep and corrected in place; "2,5" is 2.5 and "1e-2" 0.01:
    // 250 steps, every second stored, 126 rows from 0 to 2.5.
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script =
        e2e::Script() << kLoadTransformAndOpen << transient.Choose("Время____")
                      << "\"1.2.3\" Enter shot refused.png\n"
                         "Backspace Backspace Backspace Backspace Backspace \"2,5\" Enter\n"
                      << transient.Choose("Шаг______") << "\"1e-2\" Enter "
                      << transient.Choose("Расчет___") << "\n"
                      << transient.Choose("Таблица__") << "PgDn PgDn PgDn PgDn shot last.png Esc\n"
                      << transient.Choose("Глав.меню");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The refused text stays in the field.
    const DisplayFrame refused = ws.Shot("refused.png");
    EXPECT_TRUE(TextShownAt(refused, 496, 72, "1.2.3", 1));

    // Page 5 holds rows 101..126: the last one at t = 2.5 itself, nothing below it.
    const DisplayFrame last = ws.Shot("last.png");
    EXPECT_TRUE(TextShownAt(last, 160, 15 + 12 * 25, FormatScientific(2.5, 12), 14));
    EXPECT_TRUE(TextShownAt(last, 160, 15, FormatScientific(2.0, 12), 14));
    EXPECT_EQ(CountColour(last, {137, 15 + 12 * 26, 438, 330}, 14), 0);
}

// 5 / (1 + 1e-8 p) with unit feedback: W = 5 / (1e-8 p + 6), its root at -6e8.
constexpr char kFast[] =
    "input A0\noutput C0\n"
    "block A0 B0 linear num 1 den 1\nblock B0 C0 linear num 5 den 1 1e-8\n"
    "block C0 C1 inverter\nblock C1 B1 shortline\nblock B1 B0 shortline\n";

TEST_F(TransientE2E, AStepTooLargeForEulerIsWarnedAndTheDivergenceSaid) {
    Install(kFast);
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script = e2e::Script()
                               << kLoadTransformAndOpen << Settings(transient, "1", "0.01")
                               << "shot warned.png Esc shot cancelled.png\n"
                               << transient.Choose("Расчет___")
                               << "Space shot diverged.png Space shot drawn.png\n"
                               << transient.Choose("Глав.меню");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DisplayFrame warned = ws.Shot("warned.png");
    EXPECT_TRUE(MessageShown(warned, MessageId::StepTooLargeForEuler, 136));
    // The largest stable step is 2 / 6e8; the warning names F2, the exact curve, as the way
    // round Euler's limit.
    EXPECT_TRUE(DetailShown(warned, "Нужен шаг меньше"_cp866.str() + FormatScientific(2 / 6e8, 11) +
                                        "; точно - F2. Esc - отмена"_cp866.str()));
    // Esc gives the screen back with nothing computed.
    const DisplayFrame cancelled = ws.Shot("cancelled.png");
    EXPECT_EQ(CountColour(cancelled, {56, 16, 519, 314}, 14), 0);

    const DisplayFrame diverged = ws.Shot("diverged.png");
    EXPECT_TRUE(MessageShown(diverged, MessageId::ResponseDiverged, 145));
    // Under the message the curve up to its last finite point is drawn.
    const DisplayFrame drawn = ws.Shot("drawn.png");
    EXPECT_GT(
        CountColour(drawn, {56, 16, 519, 314}, 14) + CountColour(drawn, {56, 16, 519, 314}, 10),
        20);
}

TEST_F(TransientE2E, EscKeepsThePartComputedAndSaysSo) {
    Install(kFeedback);
    // 10^8 steps; Esc while it runs.
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script = e2e::Script()
                               << kLoadTransformAndOpen << Settings(transient, "1000", "1e-5")
                               << "busy Esc shot interrupted.png Space shot drawn.png\n"
                               << transient.Choose("Таблица__") << "shot table.png Esc\n"
                               << transient.Choose("Глав.меню");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DisplayFrame interrupted = ws.Shot("interrupted.png");
    EXPECT_TRUE(MessageShown(interrupted, MessageId::CalculationInterrupted, 145));
    // The table lists the first row and the point the run reached, after 128 steps.
    const DisplayFrame table = ws.Shot("table.png");
    EXPECT_TRUE(TextShownAt(table, 160, 15, FormatScientific(0, 12), 14));
    EXPECT_TRUE(TextShownAt(table, 160, 27, FormatScientific(128 * 1e-5, 12), 14));
    EXPECT_EQ(CountColour(table, {137, 39, 438, 330}, 14), 0);
}

TEST_F(TransientE2E, AVeryLongRunIsAnnouncedWithItsDuration) {
    Install(kFeedback);
    // 10^11 steps; the headless host's clock stands still, so the duration is that of 5e7 steps
    // a second: 2000 s.
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script = e2e::Script()
                               << kLoadTransformAndOpen << Settings(transient, "1e6", "1e-5")
                               << "shot announced.png Esc shot cancelled.png\n"
                               << transient.Choose("Расчет___")
                               << "Space busy Esc shot interrupted.png Space\n"
                               << transient.Choose("Глав.меню");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DisplayFrame announced = ws.Shot("announced.png");
    EXPECT_TRUE(MessageShown(announced, MessageId::LongCalculation, 136));
    EXPECT_TRUE(
        DetailShown(announced, "около 33 мин. Esc - отмена, другая клавиша - пуск"_cp866.str()));
    const DisplayFrame cancelled = ws.Shot("cancelled.png");
    EXPECT_EQ(CountColour(cancelled, {56, 16, 519, 314}, 14), 0);
    // Any other key starts it; Esc then stops it as ever.
    EXPECT_TRUE(MessageShown(ws.Shot("interrupted.png"), MessageId::CalculationInterrupted, 145));
}

// The script ends while the confirmed long run computes: the run stops at its next look at the
// keys, as when the window is closed, and the model is saved.
TEST_F(TransientE2E, AScriptThatEndsDuringALongRunEndsTheProgram) {
    Install(kFeedback);
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script = e2e::Script() << kLoadTransformAndOpen
                                             << Settings(transient, "1e6", "1e-5") << "Enter\n";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SchemeModel saved;
    EXPECT_EQ(LoadStructure(saved, ws.PathOf("vorelin.str")), LoadStatus::Loaded);
    EXPECT_GT(saved.BlockCount, 0);
}

TEST_F(TransientE2E, AStepLostAgainstTheTimeIsRefused) {
    Install(kFeedback);
    e2e::Menu transient = e2e::TransientMenu();
    const std::string script = e2e::Script()
                               << kLoadTransformAndOpen << Settings(transient, "1e20", "1")
                               << "shot refused.png Space\n"
                               << transient.Choose("Глав.меню");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(MessageShown(ws.Shot("refused.png"), MessageId::WrongIntegrationStep, 145));
}

}  // namespace
}  // namespace vorelin
