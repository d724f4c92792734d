/*
 * Reads keys in a loop and edits ctx.screen.EntryText directly, drawing each change at once over
 * the row of dots. Only Enter and Esc leave the loop, and a click outside the line is turned into
 * Esc by the pointer handler. At each key read, n equals the length of the text and is the cell of
 * the cursor bar.
 */
#include "screens/widgets/name_entry.h"

#include <string>

#include "core/cp866.h"
#include "graphics/screen_rect.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

constexpr int kCell = 8;
// 13 glyphs lie left of the field, so the line of 27 runs from x - 104 to x + 111.
constexpr int kLabelWidth = 104;
// The field's line: label, dots and "[Test]", 27 characters one glyph row high.
constexpr int kLineWidth = 27 * kCell;
constexpr int kLineHeight = 14;

// "z": the lower-case letters are all names may use.
inline constexpr std::uint8_t kLastNameCharacter = 'z';

void DrawCursor(GraphicsKernel& gfx, Colour colour, int x, int y, int cell) {
    SetColor(gfx, colour);
    FillRect(gfx, x + kCell * cell, y + 12, x + kCell + kCell * cell, y + 13);
}

}  // namespace

bool IsNameCharacter(std::uint8_t code) {
    // Starting at 34 shuts out the space and "!"; ending at "z" shuts out the braces and all codes
    // above 127.
    return code >= 34 && code <= kLastNameCharacter && code != '/' && code != '\\';
}

void NameEntry(ScreenContext& ctx, NameKind kind, Colour labelColour, Colour background,
               Colour textColour, int x, int y) {
    GraphicsKernel& gfx = ctx.gfx;
    std::string& text = ctx.screen.EntryText;
    SetBackground(gfx, background);
    SetColor(gfx, labelColour);
    if (kind == NameKind::Model) {
        TextAt(ctx, x - kLabelWidth, y, TextName::ModelNameLabel);
    } else {
        TextAt(ctx, x - kLabelWidth, y, TextName::MacroNameLabel);
    }
    text.clear();
    int n = 0;
    MoveTo(gfx, x, y);
    DrawCursor(gfx, labelColour, x, y, n);
    SetColor(gfx, textColour);
    // A click outside the field's line is Esc; typing stays on the keyboard.
    const ScreenRect line{x - kLabelWidth, y, x - kLabelWidth + kLineWidth - 1,
                          y + kLineHeight - 1};
    PointerKeys pointer(
        [line](const PointerEvent& event) { return EscForClickOutside(line, event); });
    // Declared after the handler, so on every return the former handler is put back before this
    // one is destroyed.
    const PointerScope pointerScope(ctx.host, pointer);
    for (;;) {
        const Key key = ReadKey(ctx.host);
        // An extended key's code is no character and must not reach the name test below.
        if (key.extended)
            continue;
        if (key.Is(KeyByte::Esc)) {
            text.clear();
            return;
        }
        // Enter on an empty line leaves the same empty text as Esc, so the caller can't tell them
        // apart.
        if (key.Is(KeyByte::Enter))
            return;
        if (key.Is(KeyByte::Backspace)) {
            if (n == 0)
                continue;
            // Erased before the new bar is drawn: the two share the pixel column at x + 8 * n, and
            // the other order would clip the new bar.
            DrawCursor(gfx, background, x, y, n);
            --n;
            SetColor(gfx, labelColour);
            TextAt(ctx, x + kCell * n, y, ".");
            text.pop_back();
            DrawCursor(gfx, labelColour, x, y, n);
            SetColor(gfx, textColour);
            MoveTo(gfx, x + kCell * n, y);
            continue;
        }
        // With eight characters typed, further ones are dropped without a signal, while Backspace,
        // Enter and Esc still work.
        if (IsNameCharacter(key.code) && n < kMaxNameLength) {
            const char c = static_cast<char>(key.code);
            SetColor(gfx, textColour);
            TextAt(ctx, x + kCell * n, y, std::string_view(&c, 1));
            text.push_back(c);
            DrawCursor(gfx, background, x, y, n);
            DrawCursor(gfx, labelColour, x, y, n + 1);
            ++n;
            SetColor(gfx, textColour);
            MoveTo(gfx, x + kCell * n, y);
        }
    }
}

}  // namespace vorelin
