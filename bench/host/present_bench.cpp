// Presenting one frame: the display's colour indices turned into the window texture's pixels.

#include <benchmark/benchmark.h>

#include <vector>

#include "host/frame_conversion.h"

namespace vorelin {
namespace {

DisplayFrame PageFrame() {
    DisplayFrame frame;
    frame.width = 640;
    frame.height = 350;
    for (int i = 0; i < 16; ++i) {
        // For i up to 15, red climbs from 0 to 240 and green drops from 255 to 15, so all entries
        // differ and fit a byte.
        frame.palette[static_cast<std::size_t>(i)] =
            Rgb{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16), 85};
    }
    frame.pixels.resize(640 * 350);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        // Since 7 and 16 share no factor, 16 neighbouring pixels use all 16 indices; i / 640
        // shifts each row by one, so pixel 640 gets 4481 % 16 = 1.
        frame.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
    }
    return frame;
}

void BM_ConvertPageToTexturePixels(benchmark::State& state) {
    const DisplayFrame frame = PageFrame();
    std::vector<std::uint32_t> texture(640 * 350);
    for (auto _ : state) {
        ConvertFrameToArgb(frame, texture.data(), 640);
        benchmark::DoNotOptimize(texture.data());
        // Makes the compiler treat the texture writes as observed, so it cannot drop them.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 350);
}
BENCHMARK(BM_ConvertPageToTexturePixels);

}  // namespace
}  // namespace vorelin
