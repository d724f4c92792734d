/*
 * Runs TranslateBrowserKey on a key value, a physical key code and the modifiers held, and checks
 * the action and bytes that come back. A table pins single keys: function and arrow keys give a
 * zero byte and a second byte, printable ones a single byte. A second test sends the Russian
 * alphabet as UTF-8 and compares each result with Cp866ByteOf.
 */
#include "host/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp866.h"

namespace vorelin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes are compared whatever the action, so a row that toggles full screen or is ignored must
// list none.
struct KeyCase {
    std::string key;
    std::string code;
    BrowserModifiers modifiers;
    BrowserKeyAction action;
    Bytes bytes;
};

TEST(BrowserKeys, GiveTheBytesTheDesktopWindowGives) {
    const std::vector<KeyCase> cases = {
        {"F1", "F1", {}, BrowserKeyAction::Deliver, {0, 59}},
        {"F10", "F10", {}, BrowserKeyAction::Deliver, {0, 68}},
        {"ArrowUp", "ArrowUp", {}, BrowserKeyAction::Deliver, {0, 72}},
        {"ArrowDown", "Numpad2", {}, BrowserKeyAction::Deliver, {0, 80}},
        {"ArrowLeft", "ArrowLeft", {}, BrowserKeyAction::Deliver, {0, 75}},
        {"ArrowRight", "ArrowRight", {}, BrowserKeyAction::Deliver, {0, 77}},
        {"PageUp", "PageUp", {}, BrowserKeyAction::Deliver, {0, 73}},
        {"PageDown", "PageDown", {}, BrowserKeyAction::Deliver, {0, 81}},
        {"Enter", "NumpadEnter", {}, BrowserKeyAction::Deliver, {13}},
        {"Escape", "Escape", {}, BrowserKeyAction::Deliver, {27}},
        {"Backspace", "Backspace", {}, BrowserKeyAction::Deliver, {8}},
        {" ", "Space", {}, BrowserKeyAction::Deliver, {32}},
        {"7", "Numpad7", {}, BrowserKeyAction::Deliver, {'7'}},
        {"A", "KeyA", {}, BrowserKeyAction::Deliver, {'A'}},
        {".", "Period", {}, BrowserKeyAction::Deliver, {'.'}},
        // A Russian layout: the key's value is the Cyrillic letter, in code page 866.
        {"ф", "KeyA", {}, BrowserKeyAction::Deliver, {0xE4}},
        {"Я", "KeyZ", {}, BrowserKeyAction::Deliver, {0x9F}},
        {"ё", "Backquote", {}, BrowserKeyAction::Deliver, {0xF1}},
        // Ctrl+Z by its place, whatever the layout types there.
        {"z", "KeyZ", {true, false, false}, BrowserKeyAction::Deliver, {26}},
        {"я", "KeyZ", {true, false, false}, BrowserKeyAction::Deliver, {26}},
        {"Enter", "Enter", {false, true, false}, BrowserKeyAction::ToggleFullscreen, {}},
        // The browser keeps its own keys and what the code page has no place for.
        {"F11", "F11", {}, BrowserKeyAction::Ignore, {}},
        {"r", "KeyR", {true, false, false}, BrowserKeyAction::Ignore, {}},
        {"c", "KeyC", {false, false, true}, BrowserKeyAction::Ignore, {}},
        {"Tab", "Tab", {}, BrowserKeyAction::Ignore, {}},
        {"Shift", "ShiftLeft", {}, BrowserKeyAction::Ignore, {}},
        {"Unidentified", "", {}, BrowserKeyAction::Ignore, {}},
        {"€", "KeyE", {}, BrowserKeyAction::Ignore, {}},
        {"ab", "KeyA", {}, BrowserKeyAction::Ignore, {}},
        {"", "", {}, BrowserKeyAction::Ignore, {}},
    };
    // Both checks are EXPECT, so one wrong row does not hide the rows after it; key and code in
    // the message tell which row failed.
    for (const KeyCase& c : cases) {
        const BrowserKey got = TranslateBrowserKey(c.key, c.code, c.modifiers);
        EXPECT_EQ(got.action, c.action) << c.key << " " << c.code;
        EXPECT_EQ(got.bytes, c.bytes) << c.key << " " << c.code;
    }
}

TEST(BrowserKeys, EveryCyrillicLetterOfTheCodePageArrives) {
    const std::u32string letters =
        U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё";
    for (const char32_t letter : letters) {
        std::string utf8;
        // Two-byte UTF-8 by hand: U+0410 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x10 = 0x90. A
        // letter from 0x800 up would leave the key empty, and the size check below would stop the
        // test.
        if (letter < 0x800) {
            utf8 += static_cast<char>(0xC0 | (letter >> 6));
            utf8 += static_cast<char>(0x80 | (letter & 0x3F));
        }
        // The code is the same for the whole alphabet, so the byte can only come from the key's
        // value.
        const BrowserKey got = TranslateBrowserKey(utf8, "KeyQ", {});
        // Must stop the test here, since the next line reads the first byte.
        ASSERT_EQ(got.bytes.size(), 1U) << utf8;
        EXPECT_EQ(got.bytes[0], Cp866ByteOf(letter)) << utf8;
    }
}

}  // namespace
}  // namespace vorelin
