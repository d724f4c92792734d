/*
 * Turns SDL key presses and text input into the key bytes the program reads. TranslateKeyDown
 * covers the keys known by function, such as movement, F1 to F10, Enter and Ctrl+Z, and the
 * Alt+Enter window switch. Ordinary characters get no bytes there and come through
 * TranslateTextInput in code page 866. A keypad movement key also carries its digit, so that
 * KeyBuffer can swap the movement for the digit when that follows as text.
 */
#include "host/desktop/key_translation.h"

#include <array>

#include "core/cp866.h"
#include "host/host.h"

namespace vorelin {

namespace {

// Two bytes, the prefix first; the reader needs both to know the key.
std::vector<std::uint8_t> Extended(ScanCode code) {
    return {static_cast<std::uint8_t>(KeyByte::Extended), static_cast<std::uint8_t>(code)};
}

std::vector<std::uint8_t> Plain(KeyByte byte) {
    return {static_cast<std::uint8_t>(byte)};
}

// The digit must not be 0, which KeyBuffer takes to mean no keypad key.
struct KeypadKey {
    SDL_Scancode scancode;
    ScanCode code;
    char digit;
};

// The keypad's movement keys. SDL's NumLock flag is not to be trusted (it follows the key's
// presses, not the keyboard's lamp), so a key press moves unless the text input that follows
// it shows that NumLock typed a digit.
constexpr std::array<KeypadKey, 6> kKeypadKeys = {{
    {SDL_SCANCODE_KP_8, ScanCode::Up, '8'},
    {SDL_SCANCODE_KP_2, ScanCode::Down, '2'},
    {SDL_SCANCODE_KP_4, ScanCode::Left, '4'},
    {SDL_SCANCODE_KP_6, ScanCode::Right, '6'},
    {SDL_SCANCODE_KP_9, ScanCode::PgUp, '9'},
    {SDL_SCANCODE_KP_3, ScanCode::PgDn, '3'},
}};

std::vector<std::uint8_t> BytesOfKeycode(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return Extended(ScanCode::Up);
        case SDLK_DOWN:
            return Extended(ScanCode::Down);
        case SDLK_LEFT:
            return Extended(ScanCode::Left);
        case SDLK_RIGHT:
            return Extended(ScanCode::Right);
        case SDLK_PAGEUP:
            return Extended(ScanCode::PgUp);
        case SDLK_PAGEDOWN:
            return Extended(ScanCode::PgDn);
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Plain(KeyByte::Enter);
        case SDLK_ESCAPE:
            return Plain(KeyByte::Esc);
        case SDLK_BACKSPACE:
            return Plain(KeyByte::Backspace);
        default:
            break;
    }
    // Counts on F1 to F10 being consecutive in both SDL's codes and ScanCode: F3 is F1 + 2 in
    // each.
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return Extended(static_cast<ScanCode>(static_cast<int>(ScanCode::F1) +
                                              static_cast<int>(key - SDLK_F1)));
    }
    return {};
}

}  // namespace

TranslatedKey TranslateKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers,
                               bool repeat) {
    TranslatedKey out;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER ||
                       scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (enter && (modifiers & KMOD_ALT) != 0) {
        // Held down, Alt+Enter must not flip the window back and forth.
        out.action = repeat ? KeyAction::Ignore : KeyAction::ToggleFullscreen;
        return out;
    }
    // Matched by scancode before the keycode lookup, which has no entries for these keypad keys
    // and would return no bytes.
    for (const KeypadKey& pad : kKeypadKeys) {
        if (pad.scancode == scancode) {
            out.action = KeyAction::Deliver;
            out.bytes = Extended(pad.code);
            out.keypadDigit = pad.digit;
            return out;
        }
    }
    // Ctrl+Z by the key's place, whatever letter the layout puts there.
    if ((modifiers & KMOD_CTRL) != 0 && (scancode == SDL_SCANCODE_Z || key == SDLK_z)) {
        // Either match is enough: on a QWERTZ keyboard both the key labelled Z and the one
        // labelled Y, which sits in its place, give this byte.
        out.action = KeyAction::Deliver;
        out.bytes = Plain(KeyByte::CtrlZ);
        return out;
    }
    out.bytes = BytesOfKeycode(key);
    // Catches a keypad Enter to which the layout has given another keycode.
    if (out.bytes.empty() && scancode == SDL_SCANCODE_KP_ENTER)
        out.bytes = Plain(KeyByte::Enter);
    if (!out.bytes.empty())
        out.action = KeyAction::Deliver;
    return out;
}

std::vector<std::uint8_t> TranslateTextInput(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    // The loop has no step of its own: DecodeUtf8 moves i past what it read.
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t codePoint = cp866_detail::DecodeUtf8(utf8, i);
        // Control characters are left to TranslateKeyDown, so Enter or Backspace cannot arrive a
        // second time as text.
        if (codePoint < 0x20 || codePoint == 0x7F)
            continue;
        const int byte = Cp866ByteOf(codePoint);
        // A negative result means code page 866 lacks the character; it is dropped, so the
        // returned bytes may be empty even for non-empty text.
        if (byte >= 0)
            out.push_back(static_cast<std::uint8_t>(byte));
    }
    return out;
}

}  // namespace vorelin
