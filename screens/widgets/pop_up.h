#pragma once

// A pop-up over the picture: what it will cover is saved in an off-screen store area of video
// memory before anything is drawn, the panel is drawn with its shadow and frame, and Close
// gives the covered picture back. The forms, choice lists, name boxes and prompts draw
// themselves inside one.

#include <initializer_list>

#include "graphics/kernel.h"
#include "graphics/screen_rect.h"
#include "screens/widgets/store_areas.h"

namespace vorelin {

class PopUp {
  public:
    // Saves `covered` of the read page into `store`; the current position moves to its corner.
    PopUp(GraphicsKernel& k, const ScreenRect& covered, int store = kStoreArea);
    PopUp(const PopUp&) = delete;
    PopUp& operator=(const PopUp&) = delete;

    // The panel every pop-up of the analysis screens shows: the shadow rectangles filled black,
    // the box light grey, framed white. Leaves colour 15 in the caller's write mode.
    void DrawPanel(const ScreenRect& box, std::initializer_list<ScreenRect> shadow) const;

    // Gives the covered pixels back to the write page (whatever the write mode: the store
    // copies bytes); the current position moves to the corner.
    void Close() const;

  private:
    GraphicsKernel& k_;
    ScreenRect covered_;
    int store_;
};

}  // namespace vorelin
