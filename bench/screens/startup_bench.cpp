// Start-up to the first presented title screen, and one key of the main menu, on the headless
// host (its clock is virtual, so the figures are the program's own work).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/program.h"
#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/screen_context.h"
#include "screens/title_screen.h"

namespace vorelin {
namespace {

struct FirstWait {};

// Presents the picture at the first wait for a key, then stops the program there.
class StopAtFirstWait : public HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    int ReadKey() override {
        Present();
        throw FirstWait{};
    }
};

void BM_StartUpToTitleScreen(benchmark::State& bench) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "vorelin-startup-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / kStructureFileName);
    for (auto _ : bench) {
        GraphicsKernel kernel;
        StopAtFirstWait host(kernel);
        try {
            RunProgram(kernel, host, dir);
        } catch (const FirstWait&) {
        }
        benchmark::DoNotOptimize(host.FrameCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpToTitleScreen)->Unit(benchmark::kMicrosecond);

void BM_MainMenuKey(benchmark::State& bench) {
    GraphicsKernel kernel;
    HeadlessHost host(kernel);
    State state;
    InitialiseState(state);
    ScreenContext ctx{state, kernel, host, "."};
    OpenGraphics(kernel, 1);
    host.QueueKey({13});
    MainMenu(ctx, MainMenuMode::DrawAndRun);
    for (auto _ : bench) {
        // One Down (click, bar moved, picture presented); Enter only returns.
        host.QueueKey({0, 80});
        host.QueueKey({13});
        MainMenu(ctx, MainMenuMode::KeysOnly);
    }
    benchmark::DoNotOptimize(ctx.screen.MainChoice);
}
BENCHMARK(BM_MainMenuKey)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorelin
