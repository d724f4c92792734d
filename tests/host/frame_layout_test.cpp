#include "host/frame_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/frame_conversion.h"
#include "tests/host/fake_display.h"

namespace vorelin {
namespace {

TEST(FrameLayoutTest, ThePictureKeepsItsFourToThreeShapeCentredInAnyWindow) {
    struct Case {
        int outW;
        int outH;
        PixelRect expected;
    };
    const std::vector<Case> cases = {
        {1280, 960, {0, 0, 1280, 960}},  // exactly 2x
        {640, 480, {0, 0, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
        {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
        {641, 481, {0, 0, 641, 481}},        // 480.75 rounds to 481, which still fits
        {1001, 700, {34, 0, 933, 700}},      // 933.33 rounds down
        {1, 1, {0, 0, 1, 1}},
        {0, 0, {0, 0, 0, 0}},  // a minimised window
    };
    for (const Case& c : cases) {
        const PixelRect r = LetterboxRect(c.outW, c.outH);
        EXPECT_EQ(r, c.expected) << c.outW << "x" << c.outH;
        EXPECT_LE(r.x + r.w, c.outW);
        EXPECT_LE(r.y + r.h, c.outH);
    }
}

TEST(FrameLayoutTest, WindowPointsFindThePicturesPixelThroughScaleAndBars) {
    const PixelSize frame{640, 350};
    const struct {
        double wx, wy;
        PixelSize window, output;
        std::optional<FramePoint> expected;
    } cases[] = {
        // 1280 x 960, twice 640 x 480: two window pixels a column, 960/350 rows a line.
        {0, 0, {1280, 960}, {1280, 960}, FramePoint{0, 0}},
        {1279, 959, {1280, 960}, {1280, 960}, FramePoint{639, 349}},
        {641, 481, {1280, 960}, {1280, 960}, FramePoint{320, 175}},
        // Full screen 1920 x 1080: the picture 1440 x 1080 from x = 240, bars either side.
        {240, 0, {1920, 1080}, {1920, 1080}, FramePoint{0, 0}},
        {239, 500, {1920, 1080}, {1920, 1080}, std::nullopt},
        {1679, 1079, {1920, 1080}, {1920, 1080}, FramePoint{639, 349}},
        {1680, 500, {1920, 1080}, {1920, 1080}, std::nullopt},
        {960, 540, {1920, 1080}, {1920, 1080}, FramePoint{320, 175}},
        // A tall window: bars above and below (800 x 600 picture from y = 100).
        {400, 99, {800, 800}, {800, 800}, std::nullopt},
        {400, 100, {800, 800}, {800, 800}, FramePoint{320, 0}},
        // A high-density screen: window points are two output pixels each.
        {320, 240, {640, 480}, {1280, 960}, FramePoint{320, 175}},
        {-1, 10, {640, 480}, {640, 480}, std::nullopt},
        {10, 10, {0, 0}, {640, 480}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FramePointAt(c.wx, c.wy, c.window, c.output, frame), c.expected)
            << c.wx << ' ' << c.wy << " in " << c.window.w << 'x' << c.window.h;
    }
}

TEST(FrameLayoutTest, TheWindowStartsAtTwiceTheSizeWhenTheDesktopHasRoom) {
    const PixelSize logical{640, 480};
    struct Case {
        PixelSize area;
        PixelSize expected;
    };
    const std::vector<Case> cases = {
        {{1920, 1016}, {1280, 960}}, {{1280, 960}, {1280, 960}},
        {{1366, 704}, {939, 704}},    // a small laptop: as large as fits
        {{1024, 1200}, {1024, 768}},  // narrow and tall: the width decides
        {{0, 0}, {640, 480}},         // the desktop told us nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialWindowSize(logical, c.area), c.expected) << c.area.w << "x" << c.area.h;
    }
}

TEST(FrameConversionTest, IndicesBecomeTheirPaletteColoursRowByRowWithPitch) {
    DisplayFrame frame;
    frame.width = 3;
    frame.height = 2;
    frame.palette = testing::StandardPalette();
    frame.pixels = {0, 1, 15, 14, 4, 7};
    constexpr int kPitch = 5;
    std::vector<std::uint32_t> out(kPitch * 2, 0x12345678u);
    ConvertFrameToArgb(frame, out.data(), kPitch);
    const std::vector<std::uint32_t> expected = {
        0xFF000000, 0xFF0000AA, 0xFFFFFFFF, 0x12345678, 0x12345678,
        0xFFFFFF55, 0xFFAA0000, 0xFFAAAAAA, 0x12345678, 0x12345678,
    };
    EXPECT_EQ(out, expected) << "the padding after each row stays untouched";
}

}  // namespace
}  // namespace vorelin
