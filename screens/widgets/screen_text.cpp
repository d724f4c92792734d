/*
 * Resolves a name to its text, then calls the string_view TextAt.
 */
#include "screens/widgets/screen_text.h"

#include "screens/widgets/text.h"

namespace vorelin {

void TextAt(ScreenContext& ctx, int x, int y, TextName name) {
    TextAt(ctx, x, y, Text(ctx, name));
}

}  // namespace vorelin
