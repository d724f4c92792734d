#pragma once

// How a key press in the browser (a KeyboardEvent's key and code) becomes the program's key
// bytes: a plain byte, or 0 followed by a scan code, as the desktop window delivers them.
// The key value already follows the person's keyboard layout, so a Russian layout types
// Cyrillic letters just as Cyrillic letters typed any other way do.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorelin {

struct BrowserModifiers {
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

enum class BrowserKeyAction {
    Ignore,            // the browser keeps the key (F11, F12, Ctrl+R, Tab, ...)
    Deliver,           // the bytes go to the program
    ToggleFullscreen,  // Alt+Enter, as in the desktop window
};

struct BrowserKey {
    BrowserKeyAction action = BrowserKeyAction::Ignore;
    std::vector<std::uint8_t> bytes;
};

// key: KeyboardEvent.key ("F3", "ArrowUp", "Enter", "ф", " ", ...); code: KeyboardEvent.code,
// the key's place on the keyboard ("KeyZ"), whatever the layout.
BrowserKey TranslateBrowserKey(std::string_view key, std::string_view code,
                               BrowserModifiers modifiers);

}  // namespace vorelin
