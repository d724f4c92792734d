/*
 * Keeps the picture under a pop-up in an off-screen store from construction until Close. Close
 * must be called, as destruction restores nothing, and the store must stay unused by others until
 * then.
 */
#include "screens/widgets/pop_up.h"

namespace vorelin {

namespace {

// BlockStore takes the width as the distance from the first column to the last.
void Store(GraphicsKernel& k, const ScreenRect& r, int store, BlockDirection direction) {
    MoveTo(k, r.left, r.top);
    // The height is a row count, unlike the width: columns 10 to 17 give 7, rows 10 to 17 give 8.
    BlockStore(k, r.right - r.left, r.bottom - r.top + 1, store, direction);
}

}  // namespace

PopUp::PopUp(GraphicsKernel& k, const ScreenRect& covered, int store)
    : k_(k), covered_(covered), store_(store) {
    Store(k_, covered_, store_, BlockDirection::Save);
}

void PopUp::DrawPanel(const ScreenRect& box, std::initializer_list<ScreenRect> shadow) const {
    SetColor(k_, Colour::Black);
    for (const ScreenRect& r : shadow)
        FillRect(k_, r);
    SetColor(k_, Colour::LightGrey);
    FillRect(k_, box);
    SetColor(k_, Colour::White);
    FrameRect(k_, box);
}

void PopUp::Close() const {
    Store(k_, covered_, store_, BlockDirection::Restore);
}

}  // namespace vorelin
