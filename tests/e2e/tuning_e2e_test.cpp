// The tuning from the person's side: the feedback example's amplitude characteristic on the
// graph, the gain K of its second block bound by keys, desired points marked with F2 (one
// moved, one deleted), limits and steps typed, a run that lowers the deviation, Esc in a long
// run, and the tuned gain in vorelin.str at the end. The scheme is 1/(1+p) before a loop of
// K/(3+p) closed by an inverter: |W(jw)| = K / (sqrt(1 + w^2) sqrt((3 + K)^2 + w^2)).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp866.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

using e2e::ColourAt;
using e2e::CountColour;
using e2e::TextShownAt;

double Amplitude(double k, double w) {
    return k / (std::sqrt(1 + w * w) * std::sqrt((3 + k) * (3 + k) + w * w));
}

// The graph of 0..10 after the plot limits' Ymax is typed as 1: y from the smallest amplitude
// (at w = 10, K = 2) up to 1 on rows 315..15; x 0..10 on columns 55..520.
struct Mapping {
    double scaleX = 465.0 / 10;
    double scaleY = 300 / (1 - Amplitude(2, 10));
    long originX = 55;
    long originY = std::lround(315 + scaleY * Amplitude(2, 10));
    int Column(double w) const { return static_cast<int>(originX + std::lround(w * scaleX)); }
    double Value(int row) const { return (originY - row) / scaleY; }
};

// A desired point: row i of the characteristic (w = 0.1 (i - 1)) at a pixel row of the graph.
struct DesiredPoint {
    int index;
    int row;
};

// From the main menu: the example loaded and transformed, its amplitude over 0..10 computed,
// "Оптима___" chosen, K bound, the method and the limits set, the plot's Ymax typed as 1 and
// the desired points marked: point 6 first one step lower and then moved up, point 8 marked
// and deleted, point 11 and point 21. The locator starts on point 1 at the top row 15. The
// menus' bars are left where these keys put them.
struct Menus {
    e2e::Menu main = e2e::MainMenu();
    e2e::Menu frequency = e2e::FrequencyMenu();
    e2e::Menu tuning = e2e::TuningMenu();
};
std::string ToTheDesiredPoints(Menus& menus, std::string_view method) {
    return e2e::Script() << e2e::kLoadAndTransform << menus.main.Choose("Частотные характеристики")
                         << "\n"
                         << menus.frequency.Choose("Диаграммa")
                         << e2e::FrequencyKindList().Choose("Амплитудно-Частотная") << "\n"
                         << menus.frequency.Choose("Частота__") << "\"0\" Enter \"10\" Enter\n"
                         << menus.frequency.Choose("Расчет___") << "\n"
                         << menus.frequency.Choose("Оптима___") << "\n"
                         << menus.tuning.Choose("Параметры")
                         << "Right Enter F1 shot bound.png F2\n"  // block 2, P0 bound
                         << menus.tuning.Choose("Метод____") << e2e::MethodList().Choose(method)
                         << "\n"
                         << menus.tuning.Choose("Пределы__")
                         << "\"0.1\" Right \"10\" Right \"0.5\" Esc\n"  // limits of K
                         << menus.tuning.Choose("Желаемая_")
                         << "Down Right \"1\" Esc\n"                       // Ymax of the plot
                            "repeat 5 Right repeat 16 Down F2 Up F2\n"     // point 6, moved
                            "Right Right F2 F3\n"                          // point 8, deleted
                            "Right Right Right repeat 3 Down F2\n"         // point 11
                            "repeat 10 Right repeat 6 Down F2 Up Up Up\n"  // point 21
                            "shot desired.png Esc\n";
}

const std::vector<DesiredPoint> kDesired = {{6, 165}, {11, 195}, {21, 255}};

double Deviation(double k) {
    const Mapping map;
    double sum = 0;
    for (const DesiredPoint& p : kDesired)
        sum += std::fabs(map.Value(p.row) - Amplitude(k, 0.1 * (p.index - 1)));
    return sum;
}

class TuningE2E : public ::testing::Test {
  protected:
    TuningE2E() {
        ws.InstallHelpFile();
        std::filesystem::copy_file(std::filesystem::path(VORELIN_EXAMPLES_DIR) / "feedback.mod",
                                   ws.PathOf("feedback.mod"));
    }

    // The gain of the second block as the program left it in vorelin.str.
    double StoredGain() const {
        SchemeModel model;
        EXPECT_EQ(LoadStructure(model, ws.PathOf("vorelin.str")), LoadStatus::Loaded);
        return model.Coef[NumeratorRow(2)][1];
    }

    e2e::Workspace ws;
};

TEST_F(TuningE2E, TheDesiredPointsAreMarkedAndTheRunLowersTheDeviation) {
    Menus menus;
    const std::string script = e2e::Script()
                               << ToTheDesiredPoints(menus, "Гаусс")
                               << menus.tuning.Choose("Кол.шагов") << "\"200\" Enter\n"
                               << menus.tuning.Choose("Расчет___")
                               << "shot result.png Esc\n"  // its panel
                                  "shot tuned.png\n"
                               << menus.tuning.Choose("Возврат__") << "shot back.png\n"
                               << menus.frequency.Choose("Глав.меню") << "\n"
                               << menus.main.Choose("Выход");
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The binding in the model editor's upper panel.
    const DisplayFrame bound = ws.Shot("bound.png");
    EXPECT_TRUE(TextShownAt(bound, 502, 47, "B0   C0    P0", 1));

    // The marks: exclusive-or yellow on the blue field, white; the moved point's first place
    // and the deleted point blue again.
    const Mapping map;
    const DisplayFrame desired = ws.Shot("desired.png");
    for (const DesiredPoint& p : kDesired) {
        const int x = map.Column(0.1 * (p.index - 1));
        EXPECT_EQ(CountColour(desired, {x - 2, p.row - 1, x + 2, p.row + 1}, 15), 15) << p.index;
    }
    EXPECT_EQ(CountColour(desired, {map.Column(0.5) - 2, 174, map.Column(0.5) + 2, 176}, 1), 15);
    EXPECT_EQ(CountColour(desired, {map.Column(0.7) - 2, 164, map.Column(0.7) + 2, 166}, 1), 15);
    EXPECT_TRUE(TextShownAt(desired, 535, 187, "F2: Точка"_cp866, 1));

    // The result panel over the graph: the bound gain with its start, then the deviation.
    const DisplayFrame result = ws.Shot("result.png");
    EXPECT_TRUE(TextShownAt(result, 120, 51, "Параметр       Начало       Конец"_cp866, 1));
    EXPECT_TRUE(TextShownAt(result, 120, 72, "B0   C0    P0", 15));
    EXPECT_TRUE(TextShownAt(result, 240, 72, " 2.0000E+00", 14));
    EXPECT_TRUE(TextShownAt(result, 120, 90, "Отклонение"_cp866, 15));
    EXPECT_TRUE(TextShownAt(result, 208, 134, "Любая клавиша: Выход"_cp866, 1));

    // The run: the tuned curve without the progress panel, the desired points on it.
    const DisplayFrame tuned = ws.Shot("tuned.png");
    EXPECT_EQ(CountColour(tuned, {525, 185, 635, 315}, 0), 111 * 131);
    EXPECT_TRUE(TextShownAt(tuned, 538, 15, "Оптимизация"_cp866, 15));

    // Back in the analysis menu with its bar on "Оптима___".
    const DisplayFrame back = ws.Shot("back.png");
    EXPECT_TRUE(TextShownAt(back, 538, 15, "   Меню     "_cp866, 15));
    EXPECT_TRUE(TextShownAt(back, 543, 158, "Глав.меню"_cp866, 14));
    EXPECT_EQ(ColourAt(back, 530, 38 + 15 * 7 + 2), 4 ^ 15);

    // The tuned gain is kept, and it fits the desired points better than the gain of 2.
    const double k = StoredGain();
    EXPECT_NE(k, 2);
    EXPECT_GT(k, 0.1);
    EXPECT_LT(k, 10);
    EXPECT_LT(Deviation(k), Deviation(2) / 4) << k;
}

TEST_F(TuningE2E, RequirementsFromTheirFormBoundTheTunedGain) {
    // The peak of |W| is K / (3 + K) at w = 0; at most 0.5 holds for K up to 3, below the gain
    // the desired points alone give, so "Субплекс" ends on K = 3. In the form (→ on
    // "Желаемая_"): the peak gain's row, "Не более" 0.5; "Не менее" 7 typed and taken away with
    // F3; F2 twice leaves no figure to minimise.
    Menus menus;
    const std::string script =
        e2e::Script()
        << ToTheDesiredPoints(menus, "Субплекс")
        << "Right repeat 9 Down Enter \"0.5\" Enter Right Enter \"7\" Enter F3 F2 F2 Left\n"
        << "shot form.png Esc\n"
        << menus.tuning.Choose("Кол.шагов") << "\"2000\" Enter\n"
        << menus.tuning.Choose("Расчет___") << "shot result.png Esc\n"
        << menus.tuning.MoveTo("Желаемая_") << "Right shot again.png Esc\n"
        << menus.tuning.Choose("Возврат__") << menus.frequency.Choose("Глав.меню")
        << menus.main.Choose("Выход") << "\n";
    const e2e::RunResult run = ws.Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const DisplayFrame form = ws.Shot("form.png");
    EXPECT_TRUE(TextShownAt(form, 120, 51, "Показатель     Не более     Не менее   Мин"_cp866, 1));
    EXPECT_TRUE(TextShownAt(form, 120, 198, "Пик усиления"_cp866, 15));
    // The cursor (white in exclusive-or) on the bound at most, the bound at least taken away.
    EXPECT_TRUE(TextShownAt(form, 240, 198, " 5.0000E-01", 14 ^ 15));
    EXPECT_TRUE(TextShownAt(form, 344, 198, "     -", 8));
    EXPECT_EQ(CountColour(form, {440, 197, 448, 210}, 12), 0);

    const DisplayFrame result = ws.Shot("result.png");
    EXPECT_TRUE(TextShownAt(result, 344, 72, " 3.0000E+00", 14));
    EXPECT_TRUE(TextShownAt(result, 120, 90, "Нарушение"_cp866, 15));
    EXPECT_TRUE(TextShownAt(result, 240, 90, " 0.0000E+00", 14));
    EXPECT_TRUE(TextShownAt(result, 240, 118, "сходимость"_cp866, 14));
    EXPECT_NEAR(StoredGain(), 3, 3e-6);

    // The bound stays for the next visit.
    EXPECT_TRUE(TextShownAt(ws.Shot("again.png"), 240, 198, " 5.0000E-01", 14));
}

TEST_F(TuningE2E, EscEndsALongRunAtOnce) {
    // Rosenbrock moves with every one of its 30000 evaluations; Esc at the run's first test
    // leaves it with its first point, the gain of 2. Without Esc the same run tunes the gain.
    Menus menus;
    const std::string keys = e2e::Script()
                             << ToTheDesiredPoints(menus, "Розенброк")
                             << menus.tuning.Choose("Кол.шагов") << "\"30000\" Enter\n"
                             << menus.tuning.MoveTo("Расчет___");
    ASSERT_EQ(ws.Run(keys + "Enter busy Esc shot stopped.png\n").exitCode, 0);
    EXPECT_EQ(StoredGain(), 2);
    const DisplayFrame stopped = ws.Shot("stopped.png");
    EXPECT_EQ(CountColour(stopped, {525, 185, 635, 315}, 0), 111 * 131);
    // The result panel says why the run ended.
    EXPECT_TRUE(TextShownAt(stopped, 240, 118, "прервано Esc"_cp866, 14));

    // The shot after the run keeps the script from ending while it runs.
    ASSERT_EQ(ws.Run(keys + "Enter shot tuned.png\n").exitCode, 0);
    EXPECT_NE(StoredGain(), 2);
}

// From the main menu to the optimisation menu over the example's step response.
std::string ToTheTuningMenu() {
    e2e::Menu transient = e2e::TransientMenu();
    return e2e::Script() << e2e::kLoadAndTransform << e2e::MainMenu().Choose("Переходные процессы")
                         << "\n"
                         << transient.Choose("Время____") << "\"10\" Enter "
                         << transient.Choose("Шаг______") << "\"0.1\" Enter "
                         << transient.Choose("Расчет___") << "\n"
                         << transient.Choose("Оптима___") << "\n";
}

// The message that names the step counts taken, where the tuning screen shows its messages.
bool StepCountMessageShown(const DisplayFrame& frame) {
    const MessageEntry* message = FindMessage(MessageId::StepCountOutOfRange);
    return message != nullptr && TextShownAt(frame, 48 + message->column, 145, message->text, 15);
}

// The step count's form just opened, its field's cursor (rows 129..130 of the first cell) taken
// away.
DisplayFrame WithoutFieldCursor(DisplayFrame frame) {
    for (int y = 129; y <= 130; ++y) {
        for (int x = 496; x <= 504; ++x)
            frame.pixels[static_cast<std::size_t>(y * frame.width + x)] = 7;
    }
    return frame;
}

TEST_F(TuningE2E, TheStepCountFieldTakesWholeCountsOnly) {
    // Its form shows the count at (496, 117). A text that is no whole 16-bit count is told the
    // counts taken in a message, which a key takes away; the text stays in the field, and Esc
    // then keeps the count as it was (0); a whole count is stored and shown when the form opens
    // again.
    const std::string toTheMenu = ToTheTuningMenu();
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"1e3", "0"}, {"2.5", "0"}, {"100000", "0"}, {"-", "0"}, {"250", "250"}, {"-5", "-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool refused = std::string(c.typed) != c.kept;
        const std::string script =
            e2e::Script() << toTheMenu << e2e::TuningMenu().Choose("Кол.шагов") << "\"" << c.typed
                          << "\" Enter " << (refused ? "shot message.png Space " : "")
                          << "shot typed.png Esc Enter shot again.png Esc\n";
        ASSERT_EQ(ws.Run(script).exitCode, 0);
        if (refused) {
            EXPECT_TRUE(StepCountMessageShown(ws.Shot("message.png")));
        }
        EXPECT_FALSE(StepCountMessageShown(ws.Shot("typed.png")));
        EXPECT_EQ(TextShownAt(ws.Shot("typed.png"), 496, 117, c.typed, 1), refused);
        EXPECT_TRUE(TextShownAt(WithoutFieldCursor(ws.Shot("again.png")), 496, 117, c.kept, 1));
    }
}

TEST_F(TuningE2E, AStepCountBeyond32767IsToldOverTheFormAndTheFormComesBackWhole) {
    // 250 stored first; then 40000 typed and Enter: the message names 1..32767 over the form, a
    // key takes it away and leaves the screen pixel for pixel as before it, with 40000 still in
    // the field; Esc closes the form, the menu as it was, and keeps 250. Opened again, 40000 is
    // told again, corrected to 300 and taken.
    e2e::Menu tuning = e2e::TuningMenu();
    const std::string script =
        e2e::Script() << ToTheTuningMenu() << tuning.Choose("Кол.шагов")
                      << "\"250\" Enter shot menu.png " << tuning.Choose("Кол.шагов")
                      << "\"40000\" shot typed.png Enter shot message.png Space shot back.png "
                         "Esc shot closed.png "
                      << tuning.Choose("Кол.шагов")
                      << "shot kept.png \"40000\" Enter Space "
                         "Backspace Backspace Backspace Backspace Backspace \"300\" "
                         "shot corrected.png Enter "
                      << tuning.Choose("Кол.шагов") << "shot taken.png Esc\n";
    ASSERT_EQ(ws.Run(script).exitCode, 0);
    const DisplayFrame typed = ws.Shot("typed.png");
    const DisplayFrame message = ws.Shot("message.png");
    EXPECT_TRUE(TextShownAt(typed, 496, 117, "40000", 1));
    EXPECT_TRUE(StepCountMessageShown(message));
    EXPECT_TRUE(
        TextShownAt(message, 112, 145, "Количество шагов - целое число от 1 до 32767"_cp866, 15));
    // The form's box (rows 111..135) beside the panel's right part is still there.
    EXPECT_EQ(ColourAt(message, 600, 120), 7);
    EXPECT_TRUE(ws.Shot("back.png").pixels == typed.pixels) << "the screen as before the message";
    EXPECT_TRUE(ws.Shot("closed.png").pixels == ws.Shot("menu.png").pixels)
        << "the picture under the form given back whole";
    EXPECT_TRUE(TextShownAt(WithoutFieldCursor(ws.Shot("kept.png")), 496, 117, "250", 1));
    // The field after the message edits as before it: 300 in blue on the grey box, its cursor
    // (rows 129..130) after the third digit, nothing left of the other two.
    const DisplayFrame corrected = ws.Shot("corrected.png");
    EXPECT_TRUE(TextShownAt(corrected, 496, 117, "300", 1));
    EXPECT_EQ(CountColour(corrected, {520, 129, 528, 130}, 1), 18);
    EXPECT_EQ(CountColour(corrected, {529, 117, 536, 128}, 7), 8 * 12);
    EXPECT_TRUE(TextShownAt(WithoutFieldCursor(ws.Shot("taken.png")), 496, 117, "300", 1));
}

}  // namespace
}  // namespace vorelin
