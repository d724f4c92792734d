/*
 * Paints the empty read-out panel right of the graph: a grey box with a blue title bar and foot,
 * the title, the key hints and the value labels. The values are left to the caller, which writes
 * them beside the labels at rows 260 and 275, as the locator does. The drawing state left behind
 * is part of the result: replace mode, black on a filled light grey background.
 */
#include "screens/graph/graph.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

void WriteTitle(ScreenContext& ctx, InfoPanel panel) {
    switch (panel) {
        case InfoPanel::Locator:
            TextAt(ctx, 544, 237, TextName::InfoLocator);
            break;
        case InfoPanel::Parameter:
            TextAt(ctx, 544, 237, TextName::InfoParameter);
            break;
        case InfoPanel::Calculation:
            TextAt(ctx, 544, 237, TextName::InfoCalculation);
            break;
        case InfoPanel::Coordinates:
            TextAt(ctx, 544, 237, TextName::InfoCoordinates);
            break;
    }
}

}  // namespace

void DrawInfoPanel(ScreenContext& ctx, InfoPanel panel) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::LightGrey);
    SetTransparentBackground(k);
    FillRect(k, 525, 235, 635, 315);
    SetColor(k, Colour::Blue);
    FillRect(k, 525, 235, 635, 250);
    // The parameter panel keeps its two key hints in a larger foot.
    if (panel == InfoPanel::Parameter)
        FillRect(k, 525, 270, 635, 315);
    else
        FillRect(k, 525, 300, 635, 315);
    // Drawn after the fills, which reach the same outer edges and would cover it.
    SetColor(k, Colour::White);
    FrameRect(k, 525, 235, 635, 315);

    SetColor(k, Colour::LightCyan);
    TextAt(ctx, 544, 300, TextName::InfoEscExit);
    WriteTitle(ctx, panel);
    if (panel == InfoPanel::Parameter) {
        TextAt(ctx, 532, 272, TextName::InfoParameterUp);
        TextAt(ctx, 532, 287, TextName::InfoParameterDown);
    }

    SetColor(k, Colour::Black);
    switch (panel) {
        case InfoPanel::Locator:
        case InfoPanel::Coordinates:
            TextAt(ctx, 530, 260, "X:");
            TextAt(ctx, 530, 275, "Y:");
            break;
        case InfoPanel::Calculation:
            TextAt(ctx, 530, 260, "T:");
            TextAt(ctx, 530, 275, "Y:");
            break;
        // No labels here: this panel's foot begins at row 270 and would run under the second one.
        case InfoPanel::Parameter:
            break;
    }
    // Values written later replace the previous ones.
    SetBackground(k, Colour::LightGrey);
}

}  // namespace vorelin
