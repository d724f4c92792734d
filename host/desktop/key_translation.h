#pragma once

// How the desktop window's keyboard events become the program's key bytes: a plain byte, or 0
// followed by a scan code. Pure functions of the event fields, so they can be checked without a
// display.

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorelin {

enum class KeyAction { Ignore, Deliver, ToggleFullscreen };

struct TranslatedKey {
    KeyAction action = KeyAction::Ignore;
    std::vector<std::uint8_t> bytes;
    // A keypad key used for moving also types this digit while NumLock is on; when that text
    // follows at once, the digit stands instead of the movement (KeyBuffer).
    char keypadDigit = 0;
};

// A key press (or its repetition while held) from SDL_KEYDOWN. Characters are not delivered
// here: they arrive as text input, so that the keyboard layout decides them.
TranslatedKey TranslateKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers,
                               bool repeat);

// Typed text (SDL_TEXTINPUT, UTF-8) as code page 866 bytes; characters the code page does not
// have, and control characters, are dropped.
std::vector<std::uint8_t> TranslateTextInput(std::string_view utf8);

}  // namespace vorelin
