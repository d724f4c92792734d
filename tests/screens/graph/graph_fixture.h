#pragma once

// A graph session for tests: its own state, kernel and headless host, keys queued up front,
// curves filled from a function, and a look at the pixels of a page.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/screen_context.h"
#include "tests/screens/key_typing.h"

namespace vorelin::graph_test {

// The headless host, keeping the displayed picture (pointer included) whenever the program
// waits for a key.
class WaitRecordingHost : public HeadlessHost {
  public:
    explicit WaitRecordingHost(const GraphicsKernel& kernel)
        : HeadlessHost(kernel), kernel_(kernel) {}
    int ReadKey() override {
        if (!midKey_) {
            waitPictures.emplace_back();
            kernel_.Capture(waitPictures.back());
            pointerTips.push_back(PointerTip(waitPictures.back()));
            waitRevisions.push_back(kernel_.Revision());
        }
        const int byte = HeadlessHost::ReadKey();
        midKey_ = !midKey_ && byte == 0;
        return byte;
    }

    std::vector<DisplayFrame> waitPictures;
    std::vector<std::pair<int, int>> pointerTips;
    std::vector<std::uint64_t> waitRevisions;  // equal for two waits: nothing drawn between

  private:
    // The pointer's white inside starts one pixel right of and below its tip; (-1, -1) when no
    // pointer shows.
    std::pair<int, int> PointerTip(const DisplayFrame& frame) const {
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const auto shown = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
                if (shown == 15 && kernel_.PagePixel(0, x, y) != 15)
                    return {x - 1, y - 1};
            }
        }
        return {-1, -1};
    }

    const GraphicsKernel& kernel_;
    bool midKey_ = false;
};

struct GraphSession : screen_test::KeyTyping {
    GraphSession() : KeyTyping(host), host(gfx), ctx{state, gfx, host, {}} {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
        ShowPage(gfx, 0);
    }
    GraphSession(const GraphSession&) = delete;
    GraphSession& operator=(const GraphSession&) = delete;

    // Rows 1..n: X = x(i), Y = y(X); the limits preset as the computations preset them.
    void FillCurve(int n, const std::function<double(int)>& x,
                   const std::function<double(double)>& y) {
        for (int i = 1; i <= n; ++i) {
            state.results.curve[i].X = x(i);
            state.results.curve[i].Y = y(x(i));
        }
        state.results.CurvePointCount = static_cast<std::int16_t>(n);
        state.results.limits = {kLimitPreset, -kLimitPreset, kLimitPreset, -kLimitPreset};
    }

    // Runs a screen function on the queued keys; true when it returned by itself rather than
    // at the end of the keys.
    bool Run(const std::function<void()>& screen) { return screen_test::ReturnsByItself(screen); }

    int Pixel(int x, int y, int page = 0) const { return gfx.PagePixel(page, x, y); }
    // A screen leaves exclusive-or drawing in white behind for the next element.
    void ExpectExclusiveOrWhiteLeft() {
        FillRect(gfx, 600, 100, 601, 100);
        FillRect(gfx, 600, 100, 600, 100);
        EXPECT_EQ(Pixel(600, 100), 0);
        EXPECT_EQ(Pixel(601, 100), 15);
    }
    // Pixels of a colour in a rectangle of a page.
    std::vector<std::pair<int, int>> PixelsOf(int colour, int x0, int y0, int x1, int y1,
                                              int page = 0) const {
        std::vector<std::pair<int, int>> found;
        for (int yy = y0; yy <= y1; ++yy) {
            for (int xx = x0; xx <= x1; ++xx) {
                if (gfx.PagePixel(page, xx, yy) == colour)
                    found.emplace_back(xx, yy);
            }
        }
        return found;
    }
    // The pixels of a page, row by row.
    std::vector<std::uint8_t> Page(int page) const {
        std::vector<std::uint8_t> all;
        all.reserve(640 * 350);
        for (int yy = 0; yy < 350; ++yy) {
            for (int xx = 0; xx < 640; ++xx)
                all.push_back(static_cast<std::uint8_t>(gfx.PagePixel(page, xx, yy)));
        }
        return all;
    }

    State state;
    GraphicsKernel gfx;
    WaitRecordingHost host;
    ScreenContext ctx;
};

}  // namespace vorelin::graph_test
