#pragma once

// The field in which a library file name is typed: up to eight characters over a row of dots.

#include <cstdint>

#include "screens/screen_context.h"

namespace vorelin {

enum class NameKind { Model = 0, Macro = 1 };

// The label starts 104 pixels left of (x, y), where the dots begin. Accepts the characters
// 34..122 (to "z") except "/" and "\" (a name stays inside the working directory), Backspace, Enter
// and Esc. The typed name is left in EntryText; Esc leaves it empty.
void NameEntry(ScreenContext& ctx, NameKind kind, Colour labelColour, Colour background,
               Colour textColour, int x, int y);

// Whether a typed character may become part of a name.
bool IsNameCharacter(std::uint8_t code);

inline constexpr int kMaxNameLength = 8;

}  // namespace vorelin
