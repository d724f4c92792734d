#include "screens/screen_state.h"

#include <gtest/gtest.h>

namespace vorelin {
namespace {

// A new ScreenContext starts the program's screens: the main menu on its first item, not yet
// drawn, and the scheme editor's marker on node A0.
TEST(ScreenState, StartValues) {
    const ScreenState s;
    EXPECT_EQ(s.MainChoice, MainMenuItem::ModelEditor);
    EXPECT_FALSE(s.MainMenuDrawn);
    EXPECT_EQ(s.schemeEditor.MarkerPos, (PixelPos{24, 18}));
    EXPECT_EQ(s.schemeEditor.PrevPos, (PixelPos{24, 18}));
}

}  // namespace
}  // namespace vorelin
