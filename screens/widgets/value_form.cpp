#include <string>
#include <string_view>

#include "core/number_format.h"
#include "graphics/screen_rect.h"
#include "screens/widgets/number_field.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/pop_up.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/store_areas.h"
#include "screens/widgets/text.h"
#include "screens/widgets/value_form.h"

namespace vorelin {

namespace {

inline constexpr int kValueWidth = 11;
// The field: foreground blue on the grey box, ended also by Up and Down.
inline constexpr Colour kFieldFg = Colour::Blue;
inline constexpr Colour kFieldBg = Colour::LightGrey;
inline constexpr int kFieldMode = 1;
// The picture under the form is kept apart from the store areas the message panel's sweep
// passes through (kStoreArea, kStoreArea2), so a refused step count's message over the form
// leaves it intact.
inline constexpr int kFormStore = kStoreArea3;
// The step count's form opens on the tuning screen, whose messages stand there.
inline constexpr int kStepCountMessageShift = 48;

int ValueFormShift(int form) {
    switch (form) {
        case 0:
            return 0;
        case 3:
            return 45;
        default:
            break;
    }
    return 15;
}

}  // namespace

void ValueForm(ScreenContext& ctx, int form) {
    GraphicsKernel& k = ctx.gfx;
    AnalysisSettings& settings = ctx.state.settings;
    const int d = ValueFormShift(form);

    SetWriteMode(k, WriteMode::Replace);
    SetTransparentBackground(k);
    const ScreenRect box{420, d + 66, 606, d + 90};
    const PopUp popUp(k, {420, d + 66, 625, d + 103}, kFormStore);
    popUp.DrawPanel(box, {{435, d + 76, 622, d + 102}});

    static constexpr TextName kTimeLabel = TextName::TimeLabel;
    static constexpr TextName kStepLabel = TextName::StepLabel;
    static constexpr TextName kStepCountLabel = TextName::StepCountLabel;
    double* real = nullptr;
    TextName label = kStepCountLabel;
    switch (form) {
        case 0:
            real = &settings.SimTime;
            label = kTimeLabel;
            break;
        case 1:
            real = &settings.SimStep;
            label = kStepLabel;
            break;
        case 2:
            real = &settings.StabStep;
            label = kStepLabel;
            break;
        default:
            break;
    }
    SetColor(k, Colour::Yellow);
    TextAt(ctx, 432, d + 70, label);
    SetColor(k, Colour::Blue);
    TextAt(ctx, 496, d + 72,
           real ? FormatScientific(*real, kValueWidth) : std::to_string(settings.OptSteps));

    // A click outside the form is Esc; typing stays on the keyboard.
    const ScreenRect& formArea = box;
    PointerKeys pointer(
        [formArea](const PointerEvent& event) { return EscForClickOutside(formArea, event); });
    NumberEntry entry;
    {
        const PointerScope pointerScope(ctx.host, pointer);
        entry = real ? NumberField(ctx, kFieldFg, kFieldBg, kFieldMode, 496, d + 72)
                     : NumberField(
                           ctx, kFieldFg, kFieldBg, kFieldMode, 496, d + 72, NumberRange::Count,
                           RefusalMessage{MessageId::StepCountOutOfRange, kStepCountMessageShift});
    }
    // Esc here discards what was typed.
    if (entry.key != EntryKeyCode::Esc && entry.value) {
        if (real) {
            *real = *entry.value;
        } else {
            settings.OptSteps = ParseCount(entry.text).value_or(0);
        }
    }

    SetWriteMode(k, WriteMode::Replace);
    popUp.Close();
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

}  // namespace vorelin
