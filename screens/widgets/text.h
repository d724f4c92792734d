#pragma once

// Text at a position and the speaker's signals.

#include <string_view>

#include "screens/screen_context.h"

namespace vorelin {

void TextAt(ScreenContext& ctx, int x, int y, std::string_view cp866Text);

enum class BeepKind { Refusal = 0, Click = 1, WindowOpens = 2, NoHelp = 3 };
void Beep(ScreenContext& ctx, BeepKind kind);

}  // namespace vorelin
