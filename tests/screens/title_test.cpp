// The title screen and the main menu's key loop.

#include <gtest/gtest.h>

#include <vector>

#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/title_screen.h"
#include "screens/widgets/curtain.h"

namespace vorelin {
namespace {

using Page = std::vector<std::uint8_t>;

class TitleTest : public ::testing::Test {
  protected:
    TitleTest() {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
    }

    // One entry per pixel, row by row, 224000 in all. Code that compares against a snapshot has to
    // collect its pixels in the same order.
    Page Snapshot(int page) const {
        Page pixels;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x)
                pixels.push_back(static_cast<std::uint8_t>(gfx.PagePixel(page, x, y)));
        }
        return pixels;
    }
    // A key without a character arrives as two bytes, zero and then the scan code; the overload
    // below queues keys that are a single byte.
    void Press(ScanCode code) { host.QueueKey({0, static_cast<std::uint8_t>(code)}); }
    void Press(KeyByte byte) { host.QueueKey({static_cast<std::uint8_t>(byte)}); }
    // Counts over the whole life of the host, so a test that calls the menu repeatedly must
    // compare against an earlier count.
    int Clicks() const {
        int clicks = 0;
        for (const ToneEvent& tone : host.Tones())
            clicks += tone.hertz == 1300;
        return clicks;
    }
    // The item whose grey face is light blue under the bar (0: none, -1: more than one).
    int Highlighted(int page) const {
        // A second hit turns the result into -1, and it stays -1 on further hits because that is
        // nonzero too. The probed rows are 23 apart, from 182 for item 1 to 297 for item 6.
        int found = 0;
        for (int item = 1; item <= 6; ++item) {
            if (gfx.PagePixel(page, 526, 175 + 23 * (item - 1) + 7) == 9)
                found = found ? -1 : item;
        }
        return found;
    }

    // Declaration order matters: the host refers to the kernel, and the context to all three
    // members above it.
    State state;
    GraphicsKernel gfx;
    HeadlessHost host{gfx};
    ScreenContext ctx{state, gfx, host, "."};
};

TEST_F(TitleTest, UpAndDownWrapWithAClickAndOnlyEnterLeaves) {
    const struct {
        int start;
        std::vector<ScanCode> keys;
        int chosen;
    } cases[] = {
        {1, {ScanCode::Up}, 6},
        {6, {ScanCode::Down}, 1},
        {3, {ScanCode::Down, ScanCode::Down}, 5},
        {2, {ScanCode::F1, ScanCode::Left}, 2},
    };
    for (const auto& c : cases) {
        ctx.screen.MainChoice = static_cast<MainMenuItem>(c.start);
        const int clicksBefore = Clicks();
        for (ScanCode key : c.keys)
            Press(key);
        // Esc and the digit come after the moves and before Enter. If either one left the menu,
        // the chosen item could still be right, but keys would remain in the script, which the
        // ScriptLeft check catches.
        Press(KeyByte::Esc);
        host.QueueKey({'1'});
        Press(KeyByte::Enter);
        const MainMenuItem chosen = MainMenu(ctx, MainMenuMode::DrawAndRun);
        EXPECT_EQ(static_cast<int>(chosen), c.chosen) << c.start;
        EXPECT_EQ(ctx.screen.MainChoice, chosen) << c.start;
        EXPECT_EQ(Highlighted(0), c.chosen) << c.start;
        // Only Up and Down click, wrapping included: two Downs from item 3 give two clicks, F1 and
        // Left give none.
        int moves = 0;
        for (ScanCode key : c.keys)
            moves += key == ScanCode::Up || key == ScanCode::Down;
        EXPECT_EQ(Clicks() - clicksBefore, moves) << c.start;
        EXPECT_EQ(host.ScriptLeft(), 0u);
    }
}

TEST_F(TitleTest, KeysOnlyModeStartsFromTheShownPicture) {
    ctx.screen.MainChoice = MainMenuItem::RootDistribution;
    Press(KeyByte::Enter);
    MainMenu(ctx, MainMenuMode::DrawAndRun);
    // The second call must move the bar that the first one left on page 0, without a redraw.
    Press(ScanCode::Down);
    Press(KeyByte::Enter);
    EXPECT_EQ(MainMenu(ctx, MainMenuMode::KeysOnly), MainMenuItem::StabilityRegions);
    EXPECT_EQ(ctx.screen.MainChoice, MainMenuItem::StabilityRegions);
    // A bar left behind on the old item would make this -1.
    EXPECT_EQ(Highlighted(0), 5);
}

TEST_F(TitleTest, DrawOnlyThenTheCurtainShowsTheSamePictureAsDrawAndRun) {
    ctx.screen.MainChoice = MainMenuItem::TransientResponse;
    Press(KeyByte::Enter);
    MainMenu(ctx, MainMenuMode::DrawAndRun);
    const Page drawnDirectly = Snapshot(0);

    // A second kernel and host, with no key queued, so DrawOnly has to return without waiting for
    // one.
    GraphicsKernel other;
    HeadlessHost otherHost(other);
    ScreenContext otherCtx{state, other, otherHost, "."};
    otherCtx.screen = ctx.screen;  // the same item chosen
    OpenGraphics(other, 1);
    SetColor(other, 12);
    // Any pixel the curtain failed to cover would keep this colour and show up in the comparison.
    FillRect(other, 0, 0, 639, 349);  // some other screen on page 0
    // The menu is drawn on page 1, leaving page 0 as it was until the curtain brings the picture
    // over.
    SetPages(other, 1, 1);
    SetWriteMode(other, WriteMode::Replace);
    MainMenu(otherCtx, MainMenuMode::DrawOnly);
    EXPECT_TRUE(otherHost.Tones().empty());
    SetPages(other, 0, 0);
    SetColor(other, 15);
    CurtainClose(otherCtx, 0, 0, 639, 349);
    Page viaCurtain;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x)
            viaCurtain.push_back(static_cast<std::uint8_t>(other.PagePixel(0, x, y)));
    }
    EXPECT_EQ(viaCurtain, drawnDirectly);
}

TEST_F(TitleTest, BevelsAreLightAboveAndLeftForRaisedAndTheOtherWayForSunken) {
    const struct {
        BevelStyle style;
        int light, dark;
    } cases[] = {{BevelStyle::Raised, 15, 8}, {BevelStyle::Sunken, 8, 15}};
    for (const auto& c : cases) {
        // Clearing to 0 removes the previous bevel and gives the check of the inside a known
        // colour.
        SetColor(gfx, 0);
        FillRect(gfx, 0, 0, 639, 349);
        Bevel(ctx, c.style, 100, 100, 200, 150);
        // The bands lie outside the given rectangle: 97 is three pixels left of its edge at 100,
        // and 203 three pixels right of 200.
        EXPECT_EQ(gfx.PagePixel(0, 97, 120), c.light);  // left band
        EXPECT_EQ(gfx.PagePixel(0, 150, 97), c.light);  // top band
        EXPECT_EQ(gfx.PagePixel(0, 203, 120), c.dark);  // right band
        EXPECT_EQ(gfx.PagePixel(0, 150, 153), c.dark);  // bottom band
        // The mitred corners: the light triangle fills the corner's upper-left half.
        EXPECT_EQ(gfx.PagePixel(0, 96, 153), c.light);  // bottom-left
        // Which side of the diagonal a pixel is on depends on its distances from the rectangle:
        // (96,153) is 4 left and 3 below, so it belongs to the left band, while (99,153) is 1 left
        // and 3 below, so it belongs to the bottom one.
        EXPECT_EQ(gfx.PagePixel(0, 99, 153), c.dark);
        EXPECT_EQ(gfx.PagePixel(0, 203, 97), c.light);  // top-right
        EXPECT_EQ(gfx.PagePixel(0, 205, 99), c.dark);
        EXPECT_EQ(gfx.PagePixel(0, 150, 120), 0);  // the inside is left alone
    }
}

}  // namespace
}  // namespace vorelin
