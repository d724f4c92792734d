/*
 * Turns one key press of the page into the bytes the program reads, a fullscreen request, or
 * nothing when the key is to stay with the browser. The first match wins, so the tests run from
 * the special to the general: two chords, then the table of named keys, then the modifier check,
 * and last a single character looked up in code page 866.
 */
#include "host/web/browser_keys.h"

#include <array>

#include "core/cp866.h"
#include "host/host.h"

namespace vorelin {

namespace {

struct NamedKey {
    std::string_view name;
    // True when the byte goes out behind a KeyByte::Extended prefix, so the key delivers two bytes
    // instead of one.
    bool extended;
    std::uint8_t byte;
};

constexpr auto Ext(ScanCode code) {
    return static_cast<std::uint8_t>(code);
}
constexpr auto Plain(KeyByte byte) {
    return static_cast<std::uint8_t>(byte);
}

constexpr std::array<NamedKey, 19> kNamedKeys = {{
    {"F1", true, Ext(ScanCode::F1)},
    {"F2", true, Ext(ScanCode::F2)},
    {"F3", true, Ext(ScanCode::F3)},
    {"F4", true, Ext(ScanCode::F4)},
    {"F5", true, Ext(ScanCode::F5)},
    {"F6", true, Ext(ScanCode::F6)},
    {"F7", true, Ext(ScanCode::F7)},
    {"F8", true, Ext(ScanCode::F8)},
    {"F9", true, Ext(ScanCode::F9)},
    {"F10", true, Ext(ScanCode::F10)},
    {"ArrowUp", true, Ext(ScanCode::Up)},
    {"ArrowDown", true, Ext(ScanCode::Down)},
    {"ArrowLeft", true, Ext(ScanCode::Left)},
    {"ArrowRight", true, Ext(ScanCode::Right)},
    {"PageUp", true, Ext(ScanCode::PgUp)},
    {"PageDown", true, Ext(ScanCode::PgDn)},
    {"Enter", false, Plain(KeyByte::Enter)},
    {"Escape", false, Plain(KeyByte::Esc)},
    {"Backspace", false, Plain(KeyByte::Backspace)},
}};

BrowserKey Deliver(std::vector<std::uint8_t> bytes) {
    return {BrowserKeyAction::Deliver, std::move(bytes)};
}

}  // namespace

BrowserKey TranslateBrowserKey(std::string_view key, std::string_view code,
                               BrowserModifiers modifiers) {
    // Has to come before the table, where Enter would match by name and deliver its byte despite
    // Alt.
    if (key == "Enter" && modifiers.alt)
        return {BrowserKeyAction::ToggleFullscreen, {}};
    // Ctrl+Z by the key's place, whatever letter the layout puts there.
    if (modifiers.ctrl && !modifiers.alt && (code == "KeyZ" || key == "z" || key == "Z"))
        return Deliver({Plain(KeyByte::CtrlZ)});
    // Modifiers are not consulted here, so Ctrl+F5 delivers the same two bytes as F5 alone.
    for (const NamedKey& named : kNamedKeys) {
        if (named.name != key)
            continue;
        if (named.extended)
            return Deliver({Plain(KeyByte::Extended), named.byte});
        return Deliver({named.byte});
    }
    // Other combinations with Ctrl, Alt or the system key belong to the browser.
    if (modifiers.ctrl || modifiers.alt || modifiers.meta)
        return {};
    // A character: the key value is that one character ("Unidentified", "Shift", ... are
    // longer).
    std::size_t at = 0;
    const char32_t codePoint = cp866_detail::DecodeUtf8(key, at);
    // One decoded character must use up the whole value: "ф" is two bytes and passes, while
    // "Shift" has bytes left after its first letter.
    if (at != key.size() || codePoint < 0x20 || codePoint == 0x7F)
        return {};
    const int byte = Cp866ByteOf(codePoint);
    if (byte < 0)
        return {};
    return Deliver({static_cast<std::uint8_t>(byte)});
}

}  // namespace vorelin
