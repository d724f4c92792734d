#pragma once

// The texts of the table (core/texts.h) in the screen's language.

#include <string_view>

#include "core/texts.h"
#include "screens/screen_context.h"

namespace vorelin {

inline std::string_view Text(const ScreenContext& ctx, TextName name) {
    return Text(ctx.language, name);
}

// The text of a name at a position, as TextAt writes any text.
void TextAt(ScreenContext& ctx, int x, int y, TextName name);

}  // namespace vorelin
