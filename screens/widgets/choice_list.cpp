/*
 * Lets the user pick one setting from a pop-up list with a highlight bar. ChoiceList takes its
 * geometry from LayoutOf, finds the current value's place with PlaceOfSetting, moves the bar on
 * keys and writes the result back through StoreSetting. Places count from 1 throughout, and the
 * texts and the values are separate arrays tied together by position. Mouse events are turned into
 * key bytes, so one key loop serves both.
 */
#include <array>
#include <cstddef>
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

// These checks compare sizes only. The order of each text array must also follow its value array,
// since a place chosen among the texts is used as the index of the value.
static_assert(kInputItems.size() == kAllInputKinds.size());
static_assert(kMethodItems.size() == kAllSearchMethods.size());
static_assert(kOutputItems.size() == kAllOutputForms.size());

// heightCorrection shortens a panel sized for five rows by 15 for each row less: 0 for five items,
// -15 for four, -45 for two. A list that gains or loses an item needs a new correction.
struct ListLayout {
    std::span<const TextName> items;
    int yOff;
    int heightCorrection;
};

// Only the output form's list moves with yShift; the other two stand at fixed heights.
ListLayout LayoutOf(ChoiceListKind kind, int yShift) {
    switch (kind) {
        case ChoiceListKind::InputKind:
            return {kInputItems, 0, 0};
        case ChoiceListKind::SearchMethod:
            // One row taller than the three methods' list for "Субплекс".
            return {kMethodItems, 15, -15};
        case ChoiceListKind::OutputForm:
            break;
    }
    return {kOutputItems, yShift, -45};
}

// The place of a choice in its list, from 1; 0 for a value the list does not hold.
template <typename Choice, std::size_t kCount>
int PlaceIn(const std::array<Choice, kCount>& all, Choice choice) {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (all[i] == choice)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

int PlaceOfSetting(const AnalysisSettings& settings, ChoiceListKind kind) {
    switch (kind) {
        case ChoiceListKind::InputKind:
            return PlaceIn(kAllInputKinds, settings.InputKind);
        case ChoiceListKind::SearchMethod:
            return PlaceIn(kAllSearchMethods, settings.OptMethod);
        case ChoiceListKind::OutputForm:
            break;
    }
    return PlaceIn(kAllOutputForms, settings.OutputForm);
}

void StoreSetting(AnalysisSettings& settings, ChoiceListKind kind, int place) {
    // Place 0 would wrap round to a huge index, which at() answers with an exception instead of a
    // write of a wrong value.
    const auto index = static_cast<std::size_t>(place - 1);
    switch (kind) {
        case ChoiceListKind::InputKind:
            settings.InputKind = kAllInputKinds.at(index);
            return;
        case ChoiceListKind::SearchMethod:
            settings.OptMethod = kAllSearchMethods.at(index);
            return;
        case ChoiceListKind::OutputForm:
            settings.OutputForm = kAllOutputForms.at(index);
            return;
    }
}

// Relies on the caller having set Xor mode: filling the same bar twice restores what was there, so
// one function both draws and erases it.
void DrawBar(GraphicsKernel& k, int yOff, int choice) {
    const int top = yOff + 54 + 15 * (choice - 1);
    FillRect(k, 482, top, 604, top + 15);
}

}  // namespace

void ChoiceList(ScreenContext& ctx, ChoiceListKind listKind, int yShift) {
    GraphicsKernel& k = ctx.gfx;
    const ListLayout list = LayoutOf(listKind, yShift);
    const int count = static_cast<int>(list.items.size());
    const int yOff = list.yOff;
    const int h = list.heightCorrection;
    if (listKind == ChoiceListKind::OutputForm)
        ctx.state.settings.OutputCancelled = 0;

    SetWriteMode(k, WriteMode::Replace);
    SetBackground(k, Colour::LightGrey);
    // The area covers both rectangles given to DrawPanel: the second reaches down to yOff + 146 +
    // h, and h is never above 0.
    const PopUp popUp(k, {480, yOff + 51, 629, yOff + 150});
    popUp.DrawPanel({480, yOff + 51, 606, yOff + 133 + h}, {{495, yOff + 61, 624, yOff + 146 + h}});
    SetColor(k, Colour::Blue);
    for (int i = 1; i <= count; ++i) {
        TextAt(ctx, 500, yOff + 55 + 15 * (i - 1), list.items[static_cast<std::size_t>(i - 1)]);
    }
    SetColor(k, Colour::White);
    SetWriteMode(k, WriteMode::Xor);

    // A value outside the list (never set by the program) starts on the first item.
    int choice = PlaceOfSetting(ctx.state.settings, listKind);
    if (choice < 1 || choice > count)
        choice = 1;
    // From here on exactly one bar is on the screen and it stands at choice; the key loop keeps
    // this so by erasing before it moves.
    DrawBar(k, yOff, choice);

    // The mouse as in a menu; a click outside the list is Esc.
    const MenuColumn column{482, 604, yOff + 54, 15, 15, count};
    // The lambda holds choice by reference, so each event is judged against the bar's present
    // place. The scope below is declared after pointer and therefore ends before it.
    PointerKeys pointer([&](const PointerEvent& event) {
        // The panel's edges count as inside. For the output form with yShift 0 the bottom is 133 -
        // 45 = 88, so a click at y 88 goes to the menu and one at 89 becomes Esc.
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
            if (listKind == ChoiceListKind::OutputForm)
                ctx.state.settings.OutputCancelled = 1;
            break;
        }
        // Up from the first item goes to the last and Down from the last to the first, so choice
        // stays within 1..count as StoreSetting needs. Keys not handled here are ignored.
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
    StoreSetting(ctx.state.settings, listKind, choice);
}

}  // namespace vorelin
