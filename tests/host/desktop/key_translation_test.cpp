/*
 * Checks the two translations from SDL input to the program's bytes. Key-down events go through
 * TranslateKeyDown, which returns an action, the bytes to deliver and the digit a keypad key may
 * also type. Typed characters come through TranslateTextInput as UTF-8 and leave as code page 866.
 * Because a character key reaches the program as text, its key-down has to deliver nothing, or the
 * character would arrive twice.
 */
#include "host/desktop/key_translation.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/cp866.h"

namespace vorelin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One key press and the full result expected for it. A keypadDigit of 0 means that no digit can
// follow, which differs from the character '0'.
struct KeyCase {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scancode;
    std::uint16_t modifiers;
    Bytes bytes;
    char keypadDigit;
};

TEST(KeyTranslationTest, TheProgramsKeysGiveTheirBytes) {
    // Extended keys give two bytes, a 0 and then the scan code, while Enter, Esc, Backspace and
    // Ctrl+Z give a single control byte. The function keys count up from F1 at 59, so F6 is 59 + 5
    // = 64 and F10 is 68. Shift leaves the arrow's code as it is.
    const std::vector<KeyCase> cases = {
        {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, {0, 72}, 0},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, {0, 80}, 0},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, {0, 75}, 0},
        {"Right with Shift", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LSHIFT, {0, 77}, 0},
        {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, {0, 73}, 0},
        {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, {0, 81}, 0},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, {0, 59}, 0},
        {"F6", SDLK_F6, SDL_SCANCODE_F6, KMOD_NONE, {0, 64}, 0},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, {0, 68}, 0},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, {13}, 0},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, {13}, 0},
        {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, {27}, 0},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, {8}, 0},
        // Ctrl+Z by its place: a Russian layout gives another keycode for the same key.
        {"Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, {26}, 0},
        {"right Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, {26}, 0},
        {"Ctrl+Z, Russian layout",
         static_cast<SDL_Keycode>(0x44F),
         SDL_SCANCODE_Z,
         KMOD_LCTRL,
         {26},
         0},
        // The keypad moves with NumLock on or off; the digit it may type is dropped.
        {"keypad 8", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, {0, 72}, '8'},
        {"keypad 8 NumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, {0, 72}, '8'},
        {"keypad 2 NumLock", SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NUM, {0, 80}, '2'},
        {"keypad 4", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, {0, 75}, '4'},
        {"keypad 6 NumLock", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NUM, {0, 77}, '6'},
        {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NONE, {0, 73}, '9'},
        {"keypad 3 NumLock", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NUM, {0, 81}, '3'},
    };
    for (const KeyCase& c : cases) {
        // A held key repeats in the program: the repeat gives the same action, bytes and digit as
        // the first press.
        for (const bool repeat : {false, true}) {
            const TranslatedKey t = TranslateKeyDown(c.key, c.scancode, c.modifiers, repeat);
            EXPECT_EQ(t.action, KeyAction::Deliver) << c.name;
            EXPECT_EQ(t.bytes, c.bytes) << c.name;
            EXPECT_EQ(t.keypadDigit, c.keypadDigit) << c.name;
        }
    }
}

TEST(KeyTranslationTest, CharacterKeysAndUnusedKeysDeliverNothing) {
    // Z stands here without Ctrl, so it is an ordinary letter and gives no 26. Keypad 5 and the
    // keypad period have no movement to deliver, unlike the keypad keys in the table above.
    const std::vector<std::pair<SDL_Keycode, SDL_Scancode>> keys = {
        {SDLK_a, SDL_SCANCODE_A},
        {SDLK_5, SDL_SCANCODE_5},
        {SDLK_z, SDL_SCANCODE_Z},
        {SDLK_KP_5, SDL_SCANCODE_KP_5},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
        {SDLK_F11, SDL_SCANCODE_F11},
        {SDLK_HOME, SDL_SCANCODE_HOME},
        {SDLK_TAB, SDL_SCANCODE_TAB},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
    };
    for (const auto& [key, scancode] : keys) {
        const TranslatedKey t = TranslateKeyDown(key, scancode, KMOD_NUM, false);
        EXPECT_EQ(t.action, KeyAction::Ignore) << SDL_GetKeyName(key);
        EXPECT_TRUE(t.bytes.empty()) << SDL_GetKeyName(key);
    }
}

TEST(KeyTranslationTest, AltEnterTogglesFullscreenOncePerPress) {
    for (const auto& [key, scancode] :
         {std::pair{SDLK_RETURN, SDL_SCANCODE_RETURN}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER}}) {
        for (const std::uint16_t alt : {KMOD_LALT, KMOD_RALT}) {
            const TranslatedKey press = TranslateKeyDown(key, scancode, alt, false);
            EXPECT_EQ(press.action, KeyAction::ToggleFullscreen);
            EXPECT_TRUE(press.bytes.empty()) << "Alt+Enter is no Enter for the program";
            // The repeat of a held Alt+Enter is ignored, otherwise holding the keys would flip the
            // screen mode back and forth.
            EXPECT_EQ(TranslateKeyDown(key, scancode, alt, true).action, KeyAction::Ignore);
        }
    }
}

TEST(KeyTranslationTest, TypedTextBecomesCodePage866) {
    // The output has one byte per character, not per UTF-8 byte: "Яё" is four bytes long on input
    // and becomes 0x9F, 0xF1.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"7", {'7'}},        {"-1.5", {'-', '1', '.', '5'}}, {"а", {0xA0}}, {"Яё", {0x9F, 0xF1}},
        {"€", {}},            // no such character in the code page
        {"x€y", {'x', 'y'}},  // the rest of the text still counts
        {"\t\x7f", {}},       // control characters are no text
    };
    for (const auto& [utf8, bytes] : cases)
        EXPECT_EQ(TranslateTextInput(utf8), bytes) << utf8;
}

}  // namespace
}  // namespace vorelin
