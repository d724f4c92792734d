#include <array>
#include <span>
#include <vector>

#include "core/cp866.h"
#include "screens/widgets/choice_list.h"
#include "screens/widgets/keys.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/pop_up.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr std::array<TextName, 5> kInputItems = {
    TextName::InputStep, TextName::InputRamp, TextName::InputSine, TextName::InputExponent,
    TextName::InputImpulse};
inline constexpr std::array<TextName, 4> kMethodItems = {
    TextName::MethodRosenbrock, TextName::MethodSimplex, TextName::MethodGauss,
    TextName::MethodSubplex};
inline constexpr std::array<TextName, 2> kOutputItems = {TextName::OutputGraph,
                                                         TextName::OutputTable};

enum class ListKind { InputSignal = 1, OptMethod = 2, OutputForm = 3 };

struct ListLayout {
    std::span<const TextName> items;
    std::int16_t* variable;
    int yOff;
    int heightCorrection;
};

ListLayout LayoutOf(State& state, ListKind kind, int yShift) {
    switch (kind) {
        case ListKind::InputSignal:
            return {kInputItems, &state.settings.InputKind, 0, 0};
        case ListKind::OptMethod:
            // One row taller than the three methods' list for "Субплекс".
            return {kMethodItems, &state.settings.OptMethod, 15, -15};
        case ListKind::OutputForm:
            break;
    }
    return {kOutputItems, &state.settings.OutputForm, yShift, -45};
}

void DrawBar(GraphicsKernel& k, int yOff, int choice) {
    const int top = yOff + 54 + 15 * (choice - 1);
    FillRect(k, 482, top, 604, top + 15);
}

}  // namespace

void ChoiceList(ScreenContext& ctx, int kind, int yShift) {
    if (kind < 1 || kind > 3)
        return;
    GraphicsKernel& k = ctx.gfx;
    const auto listKind = static_cast<ListKind>(kind);
    const ListLayout list = LayoutOf(ctx.state, listKind, yShift);
    const int count = static_cast<int>(list.items.size());
    const int yOff = list.yOff;
    const int h = list.heightCorrection;
    if (listKind == ListKind::OutputForm)
        ctx.state.settings.OutputCancelled = 0;

    SetWriteMode(k, WriteMode::Replace);
    SetBackground(k, Colour::LightGrey);
    const PopUp popUp(k, {480, yOff + 51, 629, yOff + 150});
    popUp.DrawPanel({480, yOff + 51, 606, yOff + 133 + h}, {{495, yOff + 61, 624, yOff + 146 + h}});
    SetColor(k, Colour::Blue);
    for (int i = 1; i <= count; ++i) {
        TextAt(ctx, 500, yOff + 55 + 15 * (i - 1), list.items[static_cast<std::size_t>(i - 1)]);
    }
    SetColor(k, Colour::White);
    SetWriteMode(k, WriteMode::Xor);

    // A value outside the list (never set by the program) starts on the first item.
    int choice = *list.variable;
    if (choice < 1 || choice > count)
        choice = 1;
    DrawBar(k, yOff, choice);

    // The mouse as in a menu; a click outside the list is Esc.
    const MenuColumn column{482, 604, yOff + 54, 15, 15, count};
    PointerKeys pointer([&](const PointerEvent& event) {
        const bool outside =
            event.x < 480 || event.x > 606 || event.y < yOff + 51 || event.y > yOff + 133 + h;
        if (event.action == PointerAction::Click && outside)
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(KeyByte::Esc)};
        return MenuKeysFor(column, choice, event);
    });
    const PointerScope pointerScope(ctx.host, pointer);
    for (;;) {
        const Key key = ReadKey(ctx.host);
        if (key.Is(KeyByte::Enter))
            break;
        if (key.Is(KeyByte::Esc)) {
            if (listKind == ListKind::OutputForm)
                ctx.state.settings.OutputCancelled = 1;
            break;
        }
        if (key.Is(ScanCode::Up) || key.Is(ScanCode::Down)) {
            DrawBar(k, yOff, choice);
            if (key.Is(ScanCode::Up)) {
                choice = choice == 1 ? count : choice - 1;
            } else {
                choice = choice == count ? 1 : choice + 1;
            }
            DrawBar(k, yOff, choice);
        }
    }

    popUp.Close();
    SetWriteMode(k, WriteMode::Xor);
    SetTransparentBackground(k);
    *list.variable = static_cast<std::int16_t>(choice);
}

}  // namespace vorelin
