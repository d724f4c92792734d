#include "screens/graph/graph.h"
#include "screens/widgets/store_areas.h"

namespace vorelin {

void PlotField(ScreenContext& ctx) {
    GraphicsKernel& k = ctx.gfx;
    SetPages(k, 1, 1);
    SetWriteMode(k, WriteMode::Replace);
    SetColor(k, Colour::Blue);
    FillRect(k, 55, 15, 520, 315);
    SetColor(k, Colour::Black);
    for (int i = 1; i <= 7; ++i) {
        MoveTo(k, 55 + 58 * i, 15);
        DrawLine(k, 55 + 58 * i, 315);
    }
    for (int i = 1; i <= 6; ++i) {
        MoveTo(k, 55, 15 + 43 * i);
        DrawLine(k, 520, 15 + 43 * i);
    }

    // The field goes to page 0 through the off-screen store.
    MoveTo(k, 56, 15);
    BlockStore(k, 462, 302, kStoreArea, BlockDirection::Save);
    SetPages(k, 0, 0);
    BlockStore(k, 462, 301, kStoreArea, BlockDirection::Restore);

    SetColor(k, Colour::Blue);
    MoveTo(k, 55, 15);
    DrawLine(k, 55, 315);
    MoveTo(k, 520, 15);
    DrawLine(k, 520, 315);
    ClearScaleLabels(k);
    SetColor(k, Colour::White);
}

void ClearScaleLabels(GraphicsKernel& k) {
    SetColor(k, Colour::Black);
    FillRect(k, 1, 6, 52, 320);
    // The x labels' row up to the screen frame: a logarithmic kind writes its frequencies in
    // full, and the last label can reach far beyond its six characters.
    FillRect(k, 1, 320, 638, 330);
    // The exponents' places, three glyphs wide (limits reach 10^308) and down to the glyphs'
    // bottom row (y + 11), so no line of an old exponent stays under the new one.
    SetColor(k, Colour::Red);
    FillRect(k, 250, 333, 273, 344);
    FillRect(k, 470, 333, 493, 344);
}

}  // namespace vorelin
