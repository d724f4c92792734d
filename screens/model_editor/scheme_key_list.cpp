#include "screens/model_editor/scheme_key_list.h"

#include <array>
#include <string>
#include <string_view>

#include "core/cp866.h"
#include "screens/widgets/panel_rise.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

constexpr int kPanelLeft = 488;
constexpr int kPanelTop = 18;
constexpr int kPanelWidth = 136;
constexpr int kPanelRows = 112;

constexpr auto kLinear = "Линейный блок"_cp866;
constexpr auto kInverter = "Инвертер"_cp866;
constexpr auto kShortLine = "Линия(коротк.)"_cp866;
constexpr auto kLongLine = "Линия(длинная)"_cp866;
constexpr auto kMacro = "Макроблок"_cp866;
constexpr auto kDelete = "Удаление"_cp866;
constexpr auto kInput = "Вход схемы"_cp866;
constexpr auto kOutput = "Выход схемы"_cp866;
constexpr int kListTop = 20;
constexpr int kListLineStep = 13;
constexpr int kListLeft = 488;
constexpr int kListRight = kPanelLeft + kPanelWidth;
constexpr auto kStatusLabels = "          F10:          ↑↓→←:          F9:           Esc:"_cp866;
// The labels with what they do, as the status line shows them, for finding a click.
constexpr auto kStatusLine = "          F10:Помощь    ↑↓→←:Маркер    F9:Очистка    Esc:Конец"_cp866;
constexpr int kStatusX = 8;
constexpr int kStatusY = 330;

constexpr std::array<std::string_view, 8> kActions = {kLinear, kInverter, kShortLine, kLongLine,
                                                      kMacro,  kDelete,   kInput,     kOutput};

void ComposeKeyList(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetPages(gfx, 1, 1);
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, Colour::LightGrey);
    FillRect(gfx, 485, 17, 638, 130);
    SetBackground(gfx, Colour::LightGrey);
    for (int i = 1; i <= 8; ++i) {
        const int y = kListTop + kListLineStep * (i - 1);
        const std::string keyName = "F" + std::to_string(i) + ":";
        SetColor(gfx, Colour::Yellow);
        TextAt(ctx, 490, y, keyName);
        SetColor(gfx, Colour::Black);
        TextAt(ctx, 514, y, kActions[static_cast<std::size_t>(i - 1)]);
    }
}

}  // namespace

void RaiseSchemeKeyList(ScreenContext& ctx) {
    ComposeKeyList(ctx);
    RisePanelIntoView(ctx, kPanelLeft, kPanelTop, kPanelWidth, kPanelRows);
}

void DrawSchemeStatusLine(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetBackground(gfx, Colour::Red);
    SetColor(gfx, Colour::LightCyan);
    TextAt(ctx, kStatusX, kStatusY, kStatusLabels.view());
    SetColor(gfx, Colour::Yellow);
    TextAt(ctx, 120, 330, "Помощь"_cp866);
    TextAt(ctx, 240, 330, "Маркер"_cp866);
    TextAt(ctx, 344, 330, "Очистка"_cp866);
    TextAt(ctx, 464, 330, "Конец                "_cp866);
}

std::vector<std::uint8_t> SchemeKeyListKeys(const PointerEvent& event) {
    std::vector<std::uint8_t> keys;
    if (event.action != PointerAction::Click)
        return keys;
    if (event.x >= kListLeft && event.x <= kListRight && event.y >= kListTop &&
        event.y < kListTop + kListLineStep * static_cast<int>(kActions.size())) {
        const int line = (event.y - kListTop) / kListLineStep;
        AppendKey(keys, static_cast<ScanCode>(static_cast<int>(ScanCode::F1) + line));
        return keys;
    }
    return KeyBarKeys(kStatusLine.view(), kStatusX, kStatusY, event);
}

}  // namespace vorelin
