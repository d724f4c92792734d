#pragma once

// A model editor session for tests: its own state, kernel, headless host and working
// directory, keys queued up front, and pixel comparisons against texts the kernel renders.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/model_editor/model_editor.h"
#include "screens/screen_context.h"
#include "tests/screens/key_typing.h"
#include "tests/support/scheme_builders.h"
#include "tests/support/scratch_dir.h"

namespace vorelin::editor_test {

struct EditorSession : screen_test::KeyTyping {
    EditorSession()
        : KeyTyping(host),
          dir(testing::FreshScratchDir("vorelin_editor_")),
          host(gfx),
          ctx{state, gfx, host, dir} {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
    }
    ~EditorSession() { testing::RemoveScratchDir(dir); }
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    void Shot(const std::string& name) { host.QueueShot(dir / name); }

    // Appends a block with its numerator and denominator (rising powers).
    int AddBlock(int from, int to, BlockKind kind, std::initializer_list<double> num = {},
                 std::initializer_list<double> den = {}) {
        return testing::AddBlock(state.model, from, to, kind, num, den);
    }

    // The scheme of a feedback loop: 1/(s+1) from A0 to B0, 2/(s+3) from B0 to C0 and an
    // inverter from C0 back to B0; input A0, output C0.
    void AddFeedbackExample() {
        AddBlock(1, 2, BlockKind::Linear, {1}, {1, 1});
        AddBlock(2, 3, BlockKind::Linear, {2}, {3, 1});
        AddBlock(3, 2, BlockKind::Inverter);
        state.model.InputNode = 1;
        state.model.OutputNode = 3;
    }

    // Runs the editor on the queued keys; true when it returned by itself rather than at the
    // end of the keys.
    bool Run() {
        return screen_test::ReturnsByItself(
            [&] { ModelEditor(ctx, EditorRequest{state.bindings.ParamSelectMode}); });
    }

    std::filesystem::path dir;
    State state;
    GraphicsKernel gfx;
    HeadlessHost host;
    ScreenContext ctx;
};

// A text as the kernel draws it with an opaque background, on a scratch kernel, in the 8x14
// character set or the 8x8 one.
struct TextPicture {
    TextPicture(int x_, int y_, std::string_view cp866, int fg, int bg, int glyphHeight = 14)
        : x(x_), y(y_), width(8 * static_cast<int>(cp866.size())) {
        OpenGraphics(gfx, 1);
        SelectRomFont(gfx, glyphHeight, 1);
        SetBackground(gfx, bg);
        SetColor(gfx, fg);
        MoveTo(gfx, x, y);
        OutText(gfx, cp866);
    }
    // Pixels of the text's cells that differ on a page of another kernel.
    int DifferencesOn(const GraphicsKernel& other, int page, int rows = 14) const {
        int n = 0;
        for (int yy = y; yy < y + rows; ++yy) {
            for (int xx = x; xx < x + width; ++xx) {
                n += other.PagePixel(page, xx, yy) != gfx.PagePixel(0, xx, yy);
            }
        }
        return n;
    }
    // Same on a picture read back from a PNG the host wrote.
    int DifferencesOn(const DisplayFrame& frame, int rows = 14) const {
        int n = 0;
        for (int yy = y; yy < y + rows; ++yy) {
            for (int xx = x; xx < x + width; ++xx) {
                n += frame.pixels[static_cast<std::size_t>(yy * frame.width + xx)] !=
                     gfx.PagePixel(0, xx, yy);
            }
        }
        return n;
    }

    int x;
    int y;
    int width;
    GraphicsKernel gfx;
};

// How many pixels of a rectangle of a page have the colour.
inline int CountColour(const GraphicsKernel& gfx, int page, int x0, int y0, int x1, int y1,
                       int colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            n += gfx.PagePixel(page, x, y) == colour;
    }
    return n;
}

}  // namespace vorelin::editor_test
