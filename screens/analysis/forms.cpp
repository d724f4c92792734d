#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>

#include "core/number_format.h"
#include "graphics/screen_rect.h"
#include "screens/analysis/screen_parts.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/number_field.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/pop_up.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kValueWidth = 11;
// The fields: foreground blue on the grey box, ended also by Up and Down.
inline constexpr Colour kFieldFg = Colour::Blue;
inline constexpr Colour kFieldBg = Colour::LightGrey;
inline constexpr int kFieldMode = 1;
// The range form's second row (label at y = 85) begins here; above it is the first.
inline constexpr int kSecondFieldRowTop = 85;

void DrawKindBar(GraphicsKernel& k, int kind) {
    FillRect(k, 352, 39 + 15 * kind, 604, 54 + 15 * kind);
}

struct RangeFields {
    std::string_view firstLabel;
    double* first;
    std::string_view secondLabel;
    double* second;
};

RangeFields RangeFieldsOf(AnalysisSettings& s, int form, Language language) {
    static constexpr TextName kStart = TextName::RangeStart;
    static constexpr TextName kFinish = TextName::RangeFinish;
    switch (form) {
        case 1:
            return {" Pmin =", &s.RootPmin, " Pmax =", &s.RootPmax};
        case 2:
            return {"Pmin1 =", &s.StabPmin1, "Pmax1 =", &s.StabPmax1};
        case 3:
            return {"Pmin2 =", &s.StabPmin2, "Pmax2 =", &s.StabPmax2};
        default:
            break;
    }
    return {Text(language, kStart), &s.FreqStart, Text(language, kFinish), &s.FreqFinish};
}

}  // namespace

void ChooseFrequencyKind(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    constexpr int kKinds = static_cast<int>(kAllFrequencyKinds.size());
    // The place of the bar, which is the kind's number.
    int kind = ChoiceNumber(ctx.state.settings.FreqKind);
    if (kind < 1 || kind > kKinds)
        kind = 1;

    SetWriteMode(k, WriteMode::Replace);
    SetTransparentBackground(k);
    const PopUp popUp(k, {350, 51, 629, 163});
    popUp.DrawPanel({350, 51, 606, 148}, {{365, 149, 624, 161}, {607, 61, 624, 148}});
    SetColor(k, Colour::Blue);
    for (const FrequencyKind each : kAllFrequencyKinds)
        TextAt(ctx, 360, 40 + 15 * ChoiceNumber(each), FrequencyKindName(each, ctx.language));
    SetColor(k, Colour::White);
    SetWriteMode(k, WriteMode::Xor);
    DrawKindBar(k, kind);

    // The mouse as in a menu (bar of kind i from y = 39 + 15 i); a click outside the list is Esc.
    const MenuColumn column{352, 604, 54, 15, 16, kKinds};
    PointerKeys pointer([&](const PointerEvent& event) {
        const bool outside = event.x < 350 || event.x > 606 || event.y < 51 || event.y > 148;
        if (event.action == PointerAction::Click && outside)
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(KeyByte::Esc)};
        return MenuKeysFor(column, kind, event);
    });
    const PointerScope pointerScope(ctx.host, pointer);
    for (;;) {
        const Key key = ReadKey(ctx.host);
        if (key.Is(ScanCode::Up) || key.Is(ScanCode::Down)) {
            DrawKindBar(k, kind);
            if (key.Is(ScanCode::Up)) {
                kind = kind == 1 ? kKinds : kind - 1;
            } else {
                kind = kind == kKinds ? 1 : kind + 1;
            }
            DrawKindBar(k, kind);
        } else if (key.Is(KeyByte::Enter)) {
            SetBackground(k, Colour::Black);
            SetWriteMode(k, WriteMode::Replace);
            // Wipe the tail of a longer old title and mend the frame line under it.
            TextAt(ctx, 312, 0, std::string(25, ' '));
            MoveTo(k, 210, 5);
            DrawLine(k, 638, 5);
            ctx.state.settings.FreqKind = kAllFrequencyKinds[static_cast<std::size_t>(kind - 1)];
            TextAt(ctx, 200, 0, FrequencyTitle(ctx.state.settings.FreqKind, ctx.language));
            break;
        } else if (key.Is(KeyByte::Esc)) {
            // The title still names the kind chosen before, and so does the setting.
            break;
        }
    }

    SetWriteMode(k, WriteMode::Replace);
    popUp.Close();
    SetWriteMode(k, WriteMode::Xor);
    SetTransparentBackground(k);
}

void RangeForm(ScreenContext& ctx, int form) {
    GraphicsKernel& k = ctx.gfx;
    const RangeFields fields = RangeFieldsOf(ctx.state.settings, form, ctx.language);

    SetWriteMode(k, WriteMode::Replace);
    SetTransparentBackground(k);
    const ScreenRect box{420, 66, 606, 106};
    const PopUp popUp(k, {420, 66, 625, 118});
    popUp.DrawPanel(box, {{435, 76, 622, 117}});
    SetColor(k, Colour::Yellow);
    TextAt(ctx, 432, 70, fields.firstLabel);
    TextAt(ctx, 432, 85, fields.secondLabel);
    SetColor(k, Colour::Blue);
    TextAt(ctx, 496, 72, FormatScientific(*fields.first, kValueWidth));
    TextAt(ctx, 496, 87, FormatScientific(*fields.second, kValueWidth));

    // A click on the other field's row goes there as Down or Up would, a click outside the
    // form is Esc; typing stays on the keyboard.
    const ScreenRect& formArea = box;
    int field = 1;
    PointerKeys pointer([&formArea, &field](const PointerEvent& event) {
        std::vector<std::uint8_t> keys = EscForClickOutside(formArea, event);
        if (event.action != PointerAction::Click || !keys.empty())
            return keys;
        const int clicked = event.y < kSecondFieldRowTop ? 1 : 2;
        if (clicked != field)
            AppendKey(keys, clicked == 2 ? ScanCode::Down : ScanCode::Up);
        return keys;
    });
    const PointerScope pointerScope(ctx.host, pointer);

    // Esc in the first field keeps what was typed there and skips the second; Up in the
    // second goes back to the first.
    for (;;) {
        field = 1;
        const NumberEntry first = NumberField(ctx, kFieldFg, kFieldBg, kFieldMode, 496, 72);
        *fields.first = first.value.value_or(*fields.first);
        if (first.key == EntryKeyCode::Esc)
            break;
        field = 2;
        const NumberEntry second = NumberField(ctx, kFieldFg, kFieldBg, kFieldMode, 496, 87);
        *fields.second = second.value.value_or(*fields.second);
        if (second.key != EntryKeyCode::Up)
            break;
    }

    SetWriteMode(k, WriteMode::Replace);
    popUp.Close();
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

}  // namespace vorelin
