/*
 * Checks that the kernel's pointer appears in the captured picture while the drawing beneath it
 * stays readable and comes back unchanged. The fixture fills page 0 with colour 7 and displays it,
 * so the arrow's colours 0 and 15 both stand out. Shown captures the displayed page with the
 * pointer on it, whereas PagePixel and GetPixel return what lies under it. Several cases compare
 * snapshots of the four planes, copying the save area across first because its bytes may change.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/graphics/kernel_fixture.h"

namespace vorelin::testing {
namespace {

class PointerTest : public KernelTest {
  protected:
    void SetUp() override {
        // The base fixture's setup has to run before anything is drawn. Page 1 stays unfilled,
        // which FollowsTheWritePage relies on.
        KernelTest::SetUp();
        SetColor(k, 7);
        FillRect(k, 0, 0, 639, 349);
        ShowPage(k, 0);
    }
    int Shown(int x, int y) {
        k.Capture(frame);
        return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
    }
    DisplayFrame frame;
};

TEST_F(PointerTest, ShowsTheArrowOverWhatItCovers) {
    ShowPointer(k, 101, 50);
    EXPECT_EQ(Shown(101, 50), 0);       // outline, top-left corner
    EXPECT_EQ(Shown(102, 52), 15);      // inner
    EXPECT_EQ(Shown(103, 50), 7);       // beside the arrow
    EXPECT_EQ(Shown(101 + 6, 65), 0);   // the tail's outline
    EXPECT_EQ(Shown(101 + 7, 65), 15);  // and its inner part
}

TEST_F(PointerTest, HidingAndMovingPutTheBackgroundBack) {
    SetColor(k, 2);
    FillRect(k, 95, 45, 103, 75);  // a background that is not uniform under the pointer
    const auto before = Snapshot();
    ShowPointer(k, 101, 50);
    ShowPointer(k, 300, 200);
    EXPECT_EQ(Shown(101, 50), 2);
    // Column 104 is just past the rectangle's last column, 103, so it must return to 7 while (101,
    // 50) returns to 2.
    EXPECT_EQ(Shown(104, 53), 7);
    EXPECT_EQ(Shown(300, 200), 0);
    HidePointer(k);
    auto after = Snapshot();
    // Only the save area in off-screen memory may differ.
    for (std::size_t plane = 0; plane < 4; ++plane) {
        // The save area takes 48 bytes in each plane, three for each of 16 rows: an arrow at x =
        // 101 covers columns 101 to 116, which touch bytes 12, 13 and 14.
        for (std::size_t i = 65487; i < 65535; ++i)
            after[plane * 65536 + i] = before[plane * 65536 + i];
    }
    EXPECT_EQ(after, before);
    HidePointer(k);  // hiding a hidden pointer changes nothing
    EXPECT_EQ(Shown(300, 200), 7);
}

TEST_F(PointerTest, BackgroundIsSavedAtTheTopOfOffScreenMemory) {
    SetColor(k, 5);
    FillRect(k, 96, 60, 103, 60);  // byte 12 of row 60: colour 5 = planes 0 and 2
    ShowPointer(k, 96, 60);
    const auto& planes = k.VideoMemory();
    EXPECT_EQ(planes[0][65487], 0xFF);
    EXPECT_EQ(planes[1][65487], 0x00);
    EXPECT_EQ(planes[2][65487], 0xFF);
    EXPECT_EQ(planes[0][65488], 0xFF);  // colour 7 beside it
    EXPECT_EQ(planes[3][65487 + 47], 0x00);
}

TEST_F(PointerTest, DrawingUnderThePointerLeavesItOnTopAndTheDrawingIntact) {
    ShowPointer(k, 200, 100);
    SetColor(k, 4);
    FillRect(k, 190, 90, 230, 130);
    SetWriteMode(k, WriteMode::Xor);
    SetColor(k, 1);
    MoveTo(k, 190, 101);
    DrawLine(k, 230, 101);
    SetBackground(k, -1);
    MoveTo(k, 200, 104);
    OutText(k, "X");
    EXPECT_EQ(Shown(200, 100), 0);
    EXPECT_EQ(Shown(201, 102), 15);
    const PointSet drawn = [&] {
        PointSet s;
        for (int y = 90; y <= 130; ++y) {
            for (int x = 190; x <= 230; ++x)
                s.insert({x, y});
        }
        return s;
    }();
    std::map<Point, int> underneath;
    // These values are read while the pointer is still shown; the capture after hiding it must
    // agree with them.
    for (const auto& p : drawn)
        underneath[p] = k.PagePixel(0, p.first, p.second);
    HidePointer(k);
    k.Capture(frame);
    for (const auto& p : drawn) {
        ASSERT_EQ(frame.pixels[static_cast<std::size_t>(p.second * 640 + p.first)], underneath[p])
            << p.first << "," << p.second;
    }
    // Colour 4 exclusive-or 1 gives 5.
    EXPECT_EQ(Shown(210, 101), 5);  // the exclusive-or line over the rectangle
}

TEST_F(PointerTest, GetPixelNeverSeesThePointer) {
    SetColor(k, 3);
    FillRect(k, 250, 150, 254, 170);
    ShowPointer(k, 250, 150);
    for (int y = 150; y < 166; ++y) {
        for (int x = 248; x < 274; ++x) {
            const int expected = x >= 250 && x <= 254 ? 3 : 7;
            ASSERT_EQ(GetPixel(k, x, y), expected) << x << "," << y;
            ASSERT_EQ(k.PagePixel(0, x, y), expected);
        }
    }
    EXPECT_EQ(Shown(250, 150), 0);
}

TEST_F(PointerTest, FollowsTheWritePage) {
    ShowPointer(k, 60, 60);
    SetPages(k, 1, 1);
    EXPECT_EQ(Shown(60, 60), 7);
    ShowPage(k, 1);
    EXPECT_EQ(Shown(60, 60), 0);
    SetPages(k, 0, 0);
    HidePointer(k);
    EXPECT_EQ(Shown(60, 60), 0);  // page 1 was never drawn: colour 0 everywhere
    // Colour 0 at (60, 60) could also be the arrow's outline, so this inner pixel, 15 under a
    // shown arrow, proves that it has gone.
    EXPECT_EQ(Shown(61, 62), 0);
}

TEST_F(PointerTest, ColoursShapeAndHotSpotCanBeChanged) {
    std::array<std::uint16_t, 16> outline{};
    std::array<std::uint16_t, 16> inner{};
    // Bit 15 is the leftmost column. With the hot spot (3, 3) on (50, 50) the shape starts at (47,
    // 47), so 0x4000 in row 1 lights (48, 48).
    outline[0] = 0x8000;
    inner[1] = 0x4000;
    SetPointerShape(k, outline, inner, 3, 3);
    SetPointerColours(k, 12, 9);
    ShowPointer(k, 50, 50);
    EXPECT_EQ(Shown(47, 47), 9);
    EXPECT_EQ(Shown(48, 48), 12);
    EXPECT_EQ(Shown(50, 50), 7);
    const auto before = Snapshot();
    Op(KernelOp::Pointer, {4, 10, 10});
    Op(KernelOp::Pointer, {-1, 10, 10});
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PointerTest, PointerAtThePageEdgesIsClipped) {
    const auto before = Snapshot();
    for (const auto& [x, y] : {Point{635, 345}, Point{-5, -5}, Point{0, 349}}) {
        ShowPointer(k, x, y);
        // At (-5, -5) the page's corner (0, 0) shows row 5, column 5 of the arrow, an inner pixel;
        // the other two points show the outline at the tip.
        EXPECT_EQ(Shown(std::max(x, 0), std::max(y, 0)), x < 0 ? 15 : 0);
    }
    HidePointer(k);
    auto after = Snapshot();
    for (std::size_t plane = 0; plane < 4; ++plane) {
        for (std::size_t i = 65487; i < 65535; ++i)
            after[plane * 65536 + i] = before[plane * 65536 + i];
    }
    EXPECT_EQ(after, before);
}

TEST_F(PointerTest, SettingAModeRemovesIt) {
    ShowPointer(k, 60, 60);
    OpenGraphics(k, 1);
    SetColor(k, 7);
    FillRect(k, 0, 0, 639, 349);
    EXPECT_EQ(Shown(60, 60), 7);
    EXPECT_EQ(Shown(320, 175), 7);
}

}  // namespace
}  // namespace vorelin::testing
