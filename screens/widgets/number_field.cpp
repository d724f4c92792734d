#include <string>

#include "core/number_format.h"
#include "core/real6.h"
#include "graphics/drawing_state.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/message_panel.h"
#include "screens/widgets/number_field.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr std::size_t kMaxEntryChars = 11;

// Whether a key ends the field in the given mode, and the key code the entry answers with.
struct KeyOutcome {
    EntryKeyCode code = EntryKeyCode::None;
    bool ends = false;
};

KeyOutcome ClassifyKey(const Key& key, int mode, bool binding) {
    if (key.Is(ScanCode::Up))
        return {EntryKeyCode::Up, mode == 1 || mode == 2};
    if (key.Is(ScanCode::Down))
        return {EntryKeyCode::DownOrEnter, mode == 1 || mode == 2};
    if (key.Is(ScanCode::Left))
        return {EntryKeyCode::Left, mode == 2};
    if (key.Is(ScanCode::Right))
        return {EntryKeyCode::Right, mode == 2};
    if (key.Is(ScanCode::F1) && binding)
        return {EntryKeyCode::Bind, true};
    if (key.Is(KeyByte::Esc))
        return {EntryKeyCode::Esc, true};
    if (key.Is(KeyByte::Enter))
        return {EntryKeyCode::DownOrEnter, true};
    return {};
}

// The character a key adds to the text, or 0: the signs, the point (a comma is taken for it),
// digits and the exponent letter.
char NumberChar(const Key& key) {
    if (key.extended)
        return 0;
    const char c = static_cast<char>(key.code);
    if (c == ',')
        return '.';
    if (c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' || (c >= '0' && c <= '9'))
        return c;
    return 0;
}

bool InRange(const std::string& text, NumberRange range) {
    switch (range) {
        case NumberRange::ModelFile:
            return IsTypedNumber(text) && HeldByReal6(ParseReal(text));
        case NumberRange::Count:
            return ParseCount(text).has_value();
        case NumberRange::AnyReal:
            break;
    }
    return IsTypedNumber(text);
}

void DrawCursor(GraphicsKernel& k, Colour colour, int cx, int y) {
    SetColor(k, colour);
    FillRect(k, cx, y + 12, cx + 8, y + 13);
}

}  // namespace

NumberEntry NumberField(ScreenContext& ctx, Colour fg, Colour bg, int mode, int x, int y,
                        NumberRange range, std::optional<RefusalMessage> refusal) {
    GraphicsKernel& k = ctx.gfx;
    NumberEntry entry;
    std::string& text = entry.text;
    const bool binding = ctx.state.bindings.IsBinding();

    SetBackground(k, bg);
    MoveTo(k, x, y);
    int cx = x;
    DrawCursor(k, fg, cx, y);
    bool oldValueWiped = false;

    for (;;) {
        const Key key = ReadKey(ctx.host);
        const KeyOutcome outcome = ClassifyKey(key, mode, binding);
        entry.key = outcome.code;
        if (outcome.ends) {
            const bool number = text.empty() || InRange(text, range);
            if (outcome.code == EntryKeyCode::Esc) {
                // Giving up: text that is no number is never taken for one.
                if (!number)
                    text.clear();
                break;
            }
            if (number)
                break;
            // The text stays for correction.
            if (refusal) {
                // The message sets a drawing state of its own; the field's is given back after it.
                const DrawingStateGuard fieldState(k);
                ShowMessageAndWait(ctx, refusal->message, refusal->shift);
            } else {
                Beep(ctx, BeepKind::Refusal);
            }
            entry.key = EntryKeyCode::None;
            continue;
        }

        if (binding)
            continue;
        if (key.Is(KeyByte::Backspace) && !text.empty()) {
            text.pop_back();
            DrawCursor(k, bg, cx, y);
            cx -= 8;
            SetColor(k, bg);
            TextAt(ctx, cx, y, " ");
            DrawCursor(k, fg, cx, y);
        } else if (const char c = NumberChar(key); c != 0 && text.size() < kMaxEntryChars) {
            if (!oldValueWiped) {
                // Down to the glyphs' bottom row (y + 11), so no line of the old digits stays.
                SetColor(k, bg);
                FillRect(k, x, y - 1, x + 90, y + 11);
                oldValueWiped = true;
            }
            text.push_back(c);
            DrawCursor(k, bg, cx, y);
            SetColor(k, fg);
            TextAt(ctx, cx, y, std::string_view(&c, 1));
            cx += 8;
            DrawCursor(k, fg, cx, y);
        }
    }
    DrawCursor(k, bg, cx, y);
    if (!text.empty())
        entry.value = ParseReal(text);
    return entry;
}

}  // namespace vorelin
