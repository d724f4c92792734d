#include "screens/widgets/pop_up.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorelin {
namespace {

// Every pixel of page 0, row by row.
std::vector<int> Picture(const GraphicsKernel& k) {
    std::vector<int> pixels;
    for (int y = 0; y < k.Height(); ++y) {
        for (int x = 0; x < k.Width(); ++x)
            pixels.push_back(k.PagePixel(0, x, y));
    }
    return pixels;
}

// A picture with something in every byte the pop-up covers and around it.
void DrawStripes(GraphicsKernel& k) {
    for (int x = 0; x < 640; x += 3) {
        SetColor(k, x % 16);
        MoveTo(k, x, 0);
        DrawLine(k, x, 349);
    }
}

TEST(PopUp, DrawsItsPanelAndGivesTheCoveredPictureBack) {
    GraphicsKernel k;
    OpenGraphics(k, 1);
    DrawStripes(k);
    const std::vector<int> before = Picture(k);

    SetWriteMode(k, WriteMode::Replace);
    const ScreenRect box{420, 66, 606, 106};
    const PopUp popUp(k, {420, 66, 625, 118});
    popUp.DrawPanel(box, {{435, 76, 622, 117}});
    EXPECT_EQ(k.PagePixel(0, 420, 66), ColourIndex(Colour::White));      // the frame
    EXPECT_EQ(k.PagePixel(0, 500, 90), ColourIndex(Colour::LightGrey));  // the box
    EXPECT_EQ(k.PagePixel(0, 615, 110), ColourIndex(Colour::Black));     // the shadow
    EXPECT_EQ(k.PagePixel(0, 627, 90), before[90 * 640 + 627]);          // beside it untouched

    SetWriteMode(k, WriteMode::Xor);  // the picture comes back whatever the write mode
    popUp.Close();
    EXPECT_EQ(Picture(k), before);
}

}  // namespace
}  // namespace vorelin
