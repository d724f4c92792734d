// The kernel's hot paths in mode 1, and capturing one frame for the host.

#include <benchmark/benchmark.h>

#include "core/cp866.h"
#include "graphics/kernel.h"

namespace vorelin {
namespace {

void FullScreenFillRect(benchmark::State& state) {
    GraphicsKernel k;
    OpenGraphics(k, 1);
    int colour = 0;
    for (auto _ : state) {
        // The number goes up by one each pass, so a fill is never asked for with the same colour
        // number as the one before it.
        SetColor(k, ++colour);
        FillRect(k, 0, 0, 639, 349);
    }
}
BENCHMARK(FullScreenFillRect);

void ThousandLines(benchmark::State& state) {
    GraphicsKernel k;
    OpenGraphics(k, 1);
    // The loop repeats the same thousand lines, and under XOR a second pass cancels the first, so
    // the page does not fill up however long the run is.
    SetWriteMode(k, WriteMode::Xor);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // The remainders keep both ends on the 640 by 350 page while slope and length vary: i
            // = 1 runs from (37, 11) to (313, 171), i = 10 from (370, 110) to (50, 110), a level
            // line.
            MoveTo(k, (i * 37) % 640, (i * 11) % 350);
            DrawLine(k, (i * 113 + 200) % 640, (i * 71 + 100) % 350);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandLines);

void TextRow(benchmark::State& state) {
    GraphicsKernel k;
    OpenGraphics(k, 1);
    SetBackground(k, static_cast<int>(state.range(1)));
    const auto row =
        "Частотные характеристики: амплитудно-фазовая, 0.1 .. 100 рад/с, 101 точка..."_cp866;
    for (auto _ : state) {
        // Going back to the same x on each pass keeps the alignment under test fixed.
        MoveTo(k, static_cast<int>(state.range(0)), 100);
        OutText(k, row);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(row.size()));
}
// x = 0 (byte-aligned) and x = 3, opaque and transparent background.
BENCHMARK(TextRow)->Args({0, 4})->Args({0, -1})->Args({3, 4})->Args({3, -1});

void BlockStoreRoundTrip(benchmark::State& state) {
    GraphicsKernel k;
    OpenGraphics(k, 1);
    for (auto _ : state) {
        SetPages(k, 1, 1);
        MoveTo(k, 56, 15);
        // The save precedes the restore in each pass, and one MoveTo serves both.
        BlockStore(k, 462, 302, 28000, BlockDirection::Save);
        SetPages(k, 0, 0);
        BlockStore(k, 462, 302, 28000, BlockDirection::Restore);
    }
}
BENCHMARK(BlockStoreRoundTrip);

void FullPageFloodFill(benchmark::State& state) {
    GraphicsKernel k;
    OpenGraphics(k, 1);
    int colour = 0;
    for (auto _ : state) {
        // Colours cycle through 1 to 15 and skip 0: 14 gives 15, then 15 % 15 + 1 gives 1.
        colour = colour % 15 + 1;  // differs from the seed, which is the last fill's colour
        SetColor(k, colour);
        FloodFill(k, 320, 175);
    }
}
BENCHMARK(FullPageFloodFill);

void CaptureFrame(benchmark::State& state) {
    GraphicsKernel k;
    OpenGraphics(k, 1);
    // Sixteen bars of 40 pixels cover the full width, the last spanning 600 to 639.
    for (int i = 0; i < 16; ++i) {
        SetColor(k, i);
        FillRect(k, i * 40, 0, i * 40 + 39, 349);
    }
    // Declared outside the loop, so every capture writes into the same frame object.
    DisplayFrame frame;
    for (auto _ : state) {
        k.Capture(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(CaptureFrame);

}  // namespace
}  // namespace vorelin
