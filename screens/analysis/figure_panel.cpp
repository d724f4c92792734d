/*
 * Draws the title and the label and value lines over a saved piece of the picture, blocks until a
 * key or click, then gives the picture back.
 */
#include "screens/analysis/figure_panel.h"

#include "screens/widgets/pointer_input.h"
#include "screens/widgets/pop_up.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

inline constexpr int kLinePitch = 14;

}  // namespace

void ShowFigurePanel(ScreenContext& ctx, int top, int bottom, TextName title,
                     const std::vector<FigurePanelLine>& lines) {
    GraphicsKernel& k = ctx.gfx;
    SetWriteMode(k, WriteMode::Replace);
    // The store counts the width from the first column to the last: one column more covers
    // the frame's right edge.
    const PopUp popUp(k, {kFigurePanelLeft, top, kFigurePanelRight + 1, bottom});
    popUp.DrawPanel({kFigurePanelLeft, top, kFigurePanelRight, bottom}, {});
    SetTransparentBackground(k);
    SetColor(k, Colour::Blue);
    TextAt(ctx, kFigurePanelLeft + 8, top + 3, title);
    // The first line stands at top + 21 and the next ones 14 rows lower each. Nothing here checks
    // bottom, so the caller must leave room: seven lines end at top + 119.
    int y = top + 3 + kLinePitch + 4;
    for (const FigurePanelLine& line : lines) {
        SetColor(k, Colour::Black);
        TextAt(ctx, kFigurePanelLeft + 6, y, line.label);
        SetColor(k, Colour::Blue);
        // Values start at x = 432, 17 columns of 8 pixels after the label, leaving 86 pixels to
        // the right edge.
        TextAt(ctx, kFigurePanelLeft + 6 + 8 * 17, y, line.value);
        y += kLinePitch;
    }
    WaitForAnyKeyOrClick(ctx.host);

    SetWriteMode(k, WriteMode::Replace);
    popUp.Close();
    SetTransparentBackground(k);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, Colour::White);
}

}  // namespace vorelin
