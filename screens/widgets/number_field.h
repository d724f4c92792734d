#pragma once

// The number entry field.

#include <cstdint>

#include "graphics/colours.h"
#include "screens/screen_context.h"

namespace vorelin {

// The entry field; results in EntryText and EntryKey. Mode 0 ends only on Enter, Esc (and F1
// while binding); mode 1 also on Up and Down; mode 2 also on Left and Right. It takes digits,
// signs, the point (a comma stands for it) and the exponent letter, 11 characters at most; a
// text that is not a number (IsTypedNumber) does not end the field but beeps and stays for
// correction, and Esc over such a text leaves EntryText empty.
enum class EntryKeyCode : std::int16_t {
    None = 0,
    Up = 1,
    DownOrEnter = 2,
    Left = 3,
    Right = 4,
    Esc = 5,
    Bind = 6,
};
// The values a field takes: any the text can name, only those a model file holds (a block
// coefficient), or a whole 16-bit count (ParseCount); any other is refused like a text that is
// no number.
enum class NumberRange { AnyReal, ModelFile, Count };
void NumberField(ScreenContext& ctx, Colour fg, Colour bg, int mode, int x, int y,
                 NumberRange range = NumberRange::AnyReal);

}  // namespace vorelin
