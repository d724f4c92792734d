#pragma once

// The number entry field.

#include <cstdint>
#include <optional>
#include <string>

#include "core/messages.h"
#include "graphics/colours.h"
#include "screens/screen_context.h"

namespace vorelin {

// The entry field. Mode 0 ends only on Enter, Esc (and F1 while binding); mode 1 also on Up and
// Down; mode 2 also on Left and Right. It takes digits, signs, the point (a comma stands for it)
// and the exponent letter, 11 characters at most; a text that is not a number (IsTypedNumber)
// does not end the field but beeps and stays for correction, and Esc gives such a text up.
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
// How the field was left and what it took: the text is a number of the field's range or empty
// (nothing typed, or a text that was no number given up with Esc); the value is that number,
// nothing when the text is empty, in which case the caller keeps the old value.
struct NumberEntry {
    EntryKeyCode key = EntryKeyCode::None;
    std::string text;
    std::optional<double> value;
};
// What a refused text is told, instead of the beep: the message, at the screen's place for
// messages (its shift), until a key; the text then stays for correction as after the beep.
struct RefusalMessage {
    MessageId message = MessageId::None;
    int shift = 0;
};
NumberEntry NumberField(ScreenContext& ctx, Colour fg, Colour bg, int mode, int x, int y,
                        NumberRange range = NumberRange::AnyReal,
                        std::optional<RefusalMessage> refusal = std::nullopt);

}  // namespace vorelin
