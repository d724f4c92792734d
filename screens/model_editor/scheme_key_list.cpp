/*
 * Draws the scheme editor's F1..F8 list and its command-bar hints, and turns clicks on either back
 * into key bytes. The list is painted whole on page 1 and only then raised into view on page 0,
 * while the hints go to whichever page is current. The list's drawing and its click search use the
 * same top and line step, so the rows move together when these change. Nothing is kept between
 * calls.
 */
#include "screens/model_editor/scheme_key_list.h"

#include <array>
#include <string>
#include <string_view>

#include "core/cp866.h"
#include "screens/widgets/panel_rise.h"
#include "screens/widgets/pointer_input.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

constexpr int kPanelLeft = 488;
constexpr int kPanelTop = 18;
constexpr int kPanelWidth = 136;
constexpr int kPanelRows = 112;

constexpr TextName kLinear = TextName::ActionLinear;
constexpr TextName kInverter = TextName::ActionInverter;
constexpr TextName kShortLine = TextName::ActionShortLine;
constexpr TextName kLongLine = TextName::ActionLongLine;
constexpr TextName kMacro = TextName::ActionMacro;
constexpr TextName kDelete = TextName::ActionDelete;
constexpr TextName kInput = TextName::ActionInput;
constexpr TextName kOutput = TextName::ActionOutput;
constexpr int kListTop = 20;
constexpr int kListLineStep = 13;
constexpr int kListLeft = 488;
constexpr int kListRight = kPanelLeft + kPanelWidth;
// With characters 8 pixels wide the first label ends at 8 + 14 * 8 = 120, where the first yellow
// text starts; the others end at 240, 344 and 464. A change of spacing here has to move those
// columns too.
constexpr auto kStatusLabels = "          F10:          ↑↓→←:          F9:           Esc:"_cp866;
// The labels with what they do, as the status line shows them, for finding a click.
constexpr auto kStatusLine = TextName::SchemeStatusLine;
constexpr int kStatusX = 8;
constexpr int kStatusY = 330;

// Entry i belongs to key F(i + 1), so reordering changes which label stands beside which key.
constexpr std::array<TextName, 8> kActions = {kLinear, kInverter, kShortLine, kLongLine,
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
    // The yellow texts come second because they fill the gaps of the label string, whose spaces
    // would otherwise paint over them.
    SetColor(gfx, Colour::Yellow);
    TextAt(ctx, 120, 330, TextName::KeyHelp);
    TextAt(ctx, 240, 330, TextName::KeyMarker);
    TextAt(ctx, 344, 330, TextName::KeyClear);
    TextAt(ctx, 464, 330, TextName::KeyEndWide);
}

std::vector<std::uint8_t> SchemeKeyListKeys(const PointerEvent& event, Language language) {
    std::vector<std::uint8_t> keys;
    if (event.action != PointerAction::Click)
        return keys;
    if (event.x >= kListLeft && event.x <= kListRight && event.y >= kListTop &&
        event.y < kListTop + kListLineStep * static_cast<int>(kActions.size())) {
        // A click at y = 46 gives (46 - 20) / 13 = 2, hence F3. This relies on F1..F8 having
        // consecutive scan codes.
        const int line = (event.y - kListTop) / kListLineStep;
        AppendKey(keys, static_cast<ScanCode>(static_cast<int>(ScanCode::F1) + line));
        return keys;
    }
    return KeyBarKeys(Text(language, kStatusLine), kStatusX, kStatusY, event);
}

}  // namespace vorelin
