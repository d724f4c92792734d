// The key script language of vorelin-replay.

#include "tools/replay/key_script.h"

#include <gtest/gtest.h>

namespace vorelin {
namespace {

using Bytes = std::vector<std::uint8_t>;

ScriptStep KeyStep(Bytes bytes) {
    return {ScriptStepKind::Key, std::move(bytes), {}};
}
ScriptStep BusyStep(Bytes bytes) {
    return {ScriptStepKind::BusyKey, std::move(bytes), {}};
}
ScriptStep ShotStep(std::string path) {
    return {ScriptStepKind::Shot, {}, path};
}

// Keys without a character give two bytes, a zero and then the scan code; the others give a single
// byte. Names match in either case, as "enter" and "f5" show, and CtrlZ gives 26, the letter's
// place in the alphabet.
TEST(KeyScript, KeyNamesGiveTheirBytes) {
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"Up", {0, 72}},   {"Down", {0, 80}}, {"Left", {0, 75}},  {"Right", {0, 77}},
        {"PgUp", {0, 73}}, {"PgDn", {0, 81}}, {"F1", {0, 59}},    {"F10", {0, 68}},
        {"Enter", {13}},   {"Esc", {27}},     {"Backspace", {8}}, {"Space", {32}},
        {"enter", {13}},   {"f5", {0, 63}},   {"CtrlZ", {26}},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = ParseKeyScript(c.name);
        ASSERT_FALSE(parsed.error) << c.name;
        EXPECT_EQ(parsed.steps, std::vector<ScriptStep>{KeyStep(c.bytes)}) << c.name;
    }
}

// Quoted text becomes one key step per character, and repeat multiplies the whole token after it:
// repeat 2 "xy" gives x, y, x, y, while repeat 0 drops its token. The busy prefix reaches only the
// next key, so Esc is a busy step and the text after it is ordinary keys.
TEST(KeyScript, TextShotsRepeatsBusyKeysAndComments) {
    const ParsedScript parsed = ParseKeyScript(
        "\"-1.5\" # typed\n"
        "shot a.png repeat 2 Down\n"
        "busy Esc \"Ок\" \"a \\\"b\\\\\" repeat 0 Up repeat 2 \"xy\" shot \"with space.png\"");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    const std::vector<ScriptStep> expected = {
        KeyStep({'-'}),    KeyStep({'1'}),
        KeyStep({'.'}),    KeyStep({'5'}),
        ShotStep("a.png"), KeyStep({0, 80}),
        KeyStep({0, 80}),  BusyStep({27}),
        KeyStep({0x8E}),   KeyStep({0xAA}),  // code page 866 "О", "к"
        KeyStep({'a'}),    KeyStep({' '}),
        KeyStep({'"'}),    KeyStep({'b'}),
        KeyStep({'\\'}),   KeyStep({'x'}),
        KeyStep({'y'}),    KeyStep({'x'}),
        KeyStep({'y'}),    ShotStep("with space.png"),
    };
    EXPECT_EQ(parsed.steps, expected);
}

TEST(KeyScript, ErrorsNameTheirLineAndLeaveNoSteps) {
    const struct {
        const char* script;
        int line;
    } cases[] = {
        {"Enter\nEnterr", 2},
        {"a", 1},
        {"Up\n\n\"open", 3},
        {"shot", 1},
        {"shot picture", 1},
        {"Down shot Enter", 1},
        {"repeat Up", 1},
        {"repeat -1 Up", 1},
        {"repeat 3", 1},
        {"repeat 2 Upp", 1},
        {"busy", 1},
        {"\"日本\"", 1},
        {"\"\t\"", 1},
        {"Up#comment\nF11", 2},
        // A few short lines that would ask for gigabytes of keys.
        {"repeat 1000000 \"abcdefghij\"", 1},
        {"repeat 600000 Up\nrepeat 400000 Up\nEnter", 3},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = ParseKeyScript(c.script);
        ASSERT_TRUE(parsed.error) << c.script;
        EXPECT_EQ(parsed.error->line, c.line) << c.script;
        // Steps parsed before the error are dropped too, such as the valid Enter ahead of
        // "Enterr", so a caller never gets half a script.
        EXPECT_TRUE(parsed.steps.empty()) << c.script;
    }
}

// Pointer steps carry no key bytes and no path; notches stays 0 for everything but the wheel.
ScriptStep PointerStep(PointerAction action, int x, int y, int notches = 0) {
    return {ScriptStepKind::Pointer, {}, {}, PointerEvent{action, x, y, notches}};
}

// The wheel token takes only a notch count and borrows its point from the pointer token before it:
// after "rclick 12 +34" it turns at 12, 34. Before any such token it uses 320, 175, half of the
// 640 by 350 screen.
TEST(KeyScript, MouseTokensGiveScreenPointsAndTheWheelTurnsWhereThePointerIs) {
    const ParsedScript parsed =
        ParseKeyScript("wheel 2 MOVE 0 0 click 639 349 rclick 12 +34 wheel -3 Enter");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    const std::vector<ScriptStep> expected = {
        PointerStep(PointerAction::Wheel, 320, 175, 2),  // before any move: the middle
        PointerStep(PointerAction::Move, 0, 0),
        PointerStep(PointerAction::Click, 639, 349),
        PointerStep(PointerAction::RightClick, 12, 34),
        PointerStep(PointerAction::Wheel, 12, 34, -3),
        KeyStep({13}),
    };
    EXPECT_EQ(parsed.steps, expected);
}

TEST(KeyScript, MouseTokensOffTheScreenOrIncompleteAreRefused) {
    // Coordinates start at 0, and 640 and 350 are the first values past the right and bottom
    // edges. A quoted number does not count as a number.
    for (const char* script :
         {"move 640 0", "move 0 350", "click -1 5", "click 5", "rclick", "move x 3", "click 1.5 2",
          "wheel 0", "wheel", "wheel 101", "wheel -101", "move \"1\" 2"}) {
        const ParsedScript parsed = ParseKeyScript(std::string("Up\n") + script);
        ASSERT_TRUE(parsed.error) << script;
        EXPECT_EQ(parsed.error->line, 2) << script;
        EXPECT_TRUE(parsed.steps.empty()) << script;
    }
}

TEST(KeyScript, AMillionKeysAreTheLongestScript) {
    // 999999 repeats and one Enter make exactly 1000000 steps, the largest total accepted.
    const ParsedScript parsed = ParseKeyScript("repeat 999999 \"a\" Enter");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    EXPECT_EQ(parsed.steps.size(), 1000000u);
}

TEST(KeyScript, AnEmptyScriptIsFine) {
    const ParsedScript parsed = ParseKeyScript("  # nothing\n\n");
    EXPECT_FALSE(parsed.error);
    EXPECT_TRUE(parsed.steps.empty());
}

}  // namespace
}  // namespace vorelin
