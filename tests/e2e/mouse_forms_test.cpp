// The mouse in the forms and entry fields, through the real program and vorelin-replay's mouse
// tokens: a click on the other field of a form is the key that goes there, a click outside is
// Esc, and the values kept, the pictures and the files are those of the keys.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/menu_keys.h"

namespace vorelin {
namespace {

using e2e::ExpectSameShots;
using e2e::TextShownAt;

// The frequency screen's range form (x 420..606, y 66..106; the first row above y = 85, the
// second from there). A text that is no number stays for correction however the field is left;
// Esc in the first field keeps what was typed there. The form is reopened to show the values
// kept, and the curve computed from them.
TEST(MouseFormsE2E, TheRangeFormsFieldsAreClickedAndAClickOutsideIsEsc) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    byKeys.InstallExampleModels();
    byMouse.InstallExampleModels();
    e2e::Menu frequency = e2e::FrequencyMenu();
    const std::string open = e2e::Script() << e2e::kLoadAndTransform
                                           << e2e::MainMenu().Choose("Частотные характеристики")
                                           << frequency.Choose("Частота__");
    const std::string after =
        e2e::Script() << " shot closed.png Enter shot reopened.png Down shot values.png Esc "
                      << frequency.Choose("Расчет___") << "shot curve.png";
    ASSERT_EQ(byKeys
                  .Run(open +
                       "\"0.5e\" Down shot refused.png Backspace Down \"10\" shot second.png "
                       "Up \"2\" Esc" +
                       after)
                  .exitCode,
              0);
    const e2e::RunResult run = byMouse.Run(
        open +
        "\"0.5e\" click 520 92 shot refused.png Backspace "
        "click 520 76 wheel 1 rclick 520 92 move 520 92 "  // the field itself, no click: nothing
        "click 520 92 \"10\" click 600 100 shot second.png "
        "click 430 70 \"2\" click 100 300" +
        after);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(
        byKeys, byMouse,
        {"refused.png", "second.png", "closed.png", "reopened.png", "values.png", "curve.png"});
    // Kept: 2 typed into the first field before the click outside, 10 in the second (read
    // with the cursor in the other field, where it underlines the leading blank).
    EXPECT_TRUE(TextShownAt(byMouse.Shot("values.png"), 496, 72, " 2.0000E+00", 1));
    EXPECT_TRUE(TextShownAt(byMouse.Shot("reopened.png"), 496, 87, " 1.0000E+01", 1));
}

// The transient screen's value forms (time: x 420..606, y 66..90; step 15 lower): a click inside
// is nothing, a click outside is Esc, which discards what was typed.
TEST(MouseFormsE2E, AClickOutsideAValueFormIsEscAndDiscardsTheTypedText) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    byKeys.InstallExampleModels();
    byMouse.InstallExampleModels();
    e2e::Menu transient = e2e::TransientMenu();
    const std::string open = e2e::Script() << e2e::kLoadAndTransform
                                           << e2e::MainMenu().Choose("Переходные процессы")
                                           << transient.Choose("Время____");
    const std::string rest = e2e::Script() << " " << transient.Choose("Шаг______")
                                           << "\"0.01\" KEY Enter \"0.02\" Enter "
                                           << transient.Choose("Расчет___") << "shot curve.png";
    auto withKey = [&rest](const std::string& key) {
        std::string text = rest;
        text.replace(text.find("KEY"), 3, key);
        return text;
    };
    ASSERT_EQ(byKeys
                  .Run(open + "\"5\" Esc shot closed.png Enter shot reopened.png \"2\" Enter" +
                       withKey("Esc"))
                  .exitCode,
              0);
    const e2e::RunResult run =
        byMouse.Run(open +
                    "\"5\" click 500 76 click 430 88 wheel -1 rclick 10 10 click 10 300 "
                    "shot closed.png Enter shot reopened.png \"2\" Enter" +
                    withKey("click 630 340"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"closed.png", "reopened.png", "curve.png"});
}

// The model's name field (its line from x = 144, y = 170, 27 characters): a click on it is
// nothing, a click beside it is Esc and saves nothing.
TEST(MouseFormsE2E, AClickBesideTheNameFieldIsEscAndOnItNothing) {
    e2e::Workspace byKeys;
    e2e::Workspace byMouse;
    byKeys.InstallExampleModels();
    byMouse.InstallExampleModels();
    ASSERT_EQ(byKeys
                  .Run("Enter F3 Enter F4 \"gone\" Esc shot closed.png F4 \"kept\" Enter "
                       "shot saved.png")
                  .exitCode,
              0);
    const e2e::RunResult run = byMouse.Run(
        "Enter F3 Enter F4 \"gone\" click 200 190 shot closed.png F4 \"ke\" click 200 175 "
        "rclick 10 10 \"pt\" Enter shot saved.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectSameShots(byKeys, byMouse, {"closed.png", "saved.png"});
    EXPECT_FALSE(byMouse.Exists("gone.mod"));
    ASSERT_TRUE(byKeys.Exists("kept.mod"));
    EXPECT_EQ(byMouse.ReadFile("kept.mod"), byKeys.ReadFile("kept.mod"));
}

}  // namespace
}  // namespace vorelin
