/*
 * Draws the fixed picture of an analysis screen and supplies the names and titles of the frequency
 * kinds. The frame comes first, then the plot field with its ticks, then the menu panel and the
 * axis bar, and last the texts on them. Later drawing relies on the same fixed coordinates, so the
 * plot field at 55..520 by 15..315 must stay in step with the code that plots into it. The menu
 * texts come from the table that AnalysisMenu returns for the screen.
 */
#include <array>
#include <string>

#include "screens/analysis/screen_parts.h"
#include "screens/widgets/menu_table.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr TextName kKind1 = TextName::KindAmplitudePhase;
inline constexpr TextName kKind2 = TextName::KindReal;
inline constexpr TextName kKind3 = TextName::KindPhase;
inline constexpr TextName kKind4 = TextName::KindAmplitude;
inline constexpr TextName kKind5 = TextName::KindLogAmplitude;
inline constexpr TextName kKind6 = TextName::KindLogPhase;
// Ordered by the kind's number, with number 1 at index 0. A missing entry would compile and be
// filled with zero, so a new kind needs its name added here.
inline constexpr std::array<TextName, kAllFrequencyKinds.size()> kKindNames = {
    kKind1, kKind2, kKind3, kKind4, kKind5, kKind6};

// Frequency would fall through to the stability title here; DrawAnalysisFrame builds that screen's
// title from the chosen kind instead.
TextName TitleOf(AnalysisScreen screen) {
    static constexpr TextName kTransientTitle = TextName::TransientTitle;
    static constexpr TextName kRootTitle = TextName::RootTitle;
    static constexpr TextName kStabilityTitle = TextName::StabilityTitle;
    switch (screen) {
        case AnalysisScreen::Transient:
            return kTransientTitle;
        case AnalysisScreen::RootDistribution:
            return kRootTitle;
        default:
            break;
    }
    return kStabilityTitle;
}

// The bottom edge of the red menu panel.
int MenuPanelBottom(AnalysisScreen screen) {
    // The heights differ by 15, the pitch of one menu row, so a change in the number of items
    // needs a change here.
    switch (screen) {
        case AnalysisScreen::Frequency:
            return 180;
        case AnalysisScreen::Transient:
            return 195;
        default:
            break;
    }
    return 165;
}

void DrawPlotArea(GraphicsKernel& k, bool withGrid) {
    SetColor(k, Colour::Blue);
    FillRect(k, 55, 15, 520, 315);
    SetColor(k, Colour::LightCyan);
    // Seven ticks 58 pixels apart make eight columns: the last is at x = 461, and an eighth would
    // fall at 519, beside the right edge.
    for (int i = 1; i <= 7; ++i) {
        MoveTo(k, 55 + 58 * i, 315);
        DrawLine(k, 55 + 58 * i, 317);
    }
    for (int i = 1; i <= 6; ++i) {
        MoveTo(k, 53, 15 + 43 * i);
        DrawLine(k, 55, 15 + 43 * i);
    }
    // The stability regions are flood-filled later, which grid lines would stop.
    if (withGrid) {
        SetColor(k, Colour::Black);
        for (int i = 1; i <= 7; ++i) {
            MoveTo(k, 55 + 58 * i, 14);
            DrawLine(k, 55 + 58 * i, 315);
        }
        for (int i = 1; i <= 6; ++i) {
            MoveTo(k, 57, 15 + 43 * i);
            DrawLine(k, 520, 15 + 43 * i);
        }
    }
    // Drawn last, so that the border covers the grid's upper ends at row 14.
    SetColor(k, Colour::LightCyan);
    FrameRect(k, 54, 14, 521, 316);
}

}  // namespace

// A number outside the table gives an empty name instead of reading past the array.
std::string_view FrequencyKindName(FrequencyKind kind, Language language) {
    const int number = ChoiceNumber(kind);
    if (number < 1 || number > static_cast<int>(kKindNames.size()))
        return {};
    return Text(language, kKindNames[static_cast<std::size_t>(number - 1)]);
}

std::string FrequencyTitle(FrequencyKind kind, Language language) {
    return " " + std::string(FrequencyKindName(kind, language)) +
           std::string(Text(language, TextName::FrequencyTitleEnd));
}

void DrawAnalysisFrame(ScreenContext& ctx, AnalysisScreen screen) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::White);
    FrameRect(k, 0, 5, 639, 349);
    // The opaque title covers the frame's top line beneath it.
    SetBackground(k, Colour::Black);
    if (screen == AnalysisScreen::Frequency) {
        TextAt(ctx, 200, 0, FrequencyTitle(ctx.state.settings.FreqKind, ctx.language));
    } else {
        TextAt(ctx, 250, 0, TitleOf(screen));
    }

    DrawPlotArea(k, screen != AnalysisScreen::Stability);

    const int panelBottom = MenuPanelBottom(screen);
    // The red fill goes first, because the brown heading band and the borders lie over it.
    SetColor(k, Colour::Red);
    FillRect(k, 525, 14, 635, panelBottom);
    FillRect(k, 90, 332, 500, 347);
    SetColor(k, Colour::Brown);
    FillRect(k, 525, 14, 635, 30);
    SetColor(k, Colour::LightCyan);
    FrameRect(k, 525, 14, 635, panelBottom);
    FrameRect(k, 525, 14, 635, 30);
    SetColor(k, Colour::White);
    FrameRect(k, 87, 332, 503, 347);

    SetTransparentBackground(k);
    TextAt(ctx, 538, 15, TextName::AnalysisMenuTitle);
    SetColor(k, Colour::Yellow);
    TextAt(ctx, 110, 333, TextName::AxisScales);
    const MenuTable& menu = AnalysisMenu(screen);
    // Items count from 1: the first row is at y = 38, below the heading band that ends at 30, and
    // the ninth at y = 158.
    for (int item = 1; item <= menu.ItemCount(); ++item)
        TextAt(ctx, 543, 23 + 15 * item, menu.Item(item).text);
    SetColor(k, Colour::White);
    SetTransparentBackground(k);
}

}  // namespace vorelin
