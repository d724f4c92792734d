// Key-to-picture times of the scheme and model editors on a scheme of 100 blocks: from the
// moment a key is read to the moment the editor waits for the next one, its picture complete.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "screens/model_editor/model_editor.h"
#include "screens/model_editor/scheme_editor.h"
#include "screens/screen_context.h"

namespace vorelin {
namespace {

using Clock = std::chrono::steady_clock;

// A headless host that notes when each key is handed over and when the program next waits.
class TimingHost final : public Host {
  public:
    explicit TimingHost(const Display& display) : inner_(display) {}

    void Queue(std::vector<std::uint8_t> bytes) { inner_.QueueKey(std::move(bytes)); }

    int ReadKey() override {
        if (!midKey_)
            waits_.push_back(Clock::now());
        const int byte = inner_.ReadKey();
        midKey_ = !midKey_ && byte == 0;
        if (!midKey_)
            handed_.push_back(Clock::now());
        return byte;
    }
    bool KeyWaiting() override { return inner_.KeyWaiting(); }
    void UnreadKeys(std::span<const std::uint8_t> bytes) override { inner_.UnreadKeys(bytes); }
    void StartTone(int hertz) override { inner_.StartTone(hertz); }
    void StopTone() override { inner_.StopTone(); }
    void Pause(int ms) override { inner_.Pause(ms); }
    double NowMs() override { return inner_.NowMs(); }
    void Present() override { inner_.Present(); }

    // Seconds from handing over key `k` (0-based) to the next wait.
    double KeyToPicture(std::size_t k) const {
        return std::chrono::duration<double>(waits_.at(k + 1) - handed_.at(k)).count();
    }
    // Seconds from the start of the run to the first wait.
    double UntilFirstWait(Clock::time_point start) const {
        return std::chrono::duration<double>(waits_.at(0) - start).count();
    }

  private:
    HeadlessHost inner_;
    bool midKey_ = false;
    std::vector<Clock::time_point> waits_;
    std::vector<Clock::time_point> handed_;
};

std::vector<std::uint8_t> Extended(ScanCode code) {
    return {0, static_cast<std::uint8_t>(code)};
}

// A chain of 99 blocks snaking through all 100 nodes (row 0 left to right, row 1 back, ...)
// with every kind of figure, closed by an inverter round its last block, so that the scheme
// both fills the grid and reduces to one function.
SchemeModel HundredBlocks() {
    std::vector<int> path;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c)
            path.push_back(10 * r + (r % 2 == 0 ? c : 9 - c) + 1);
    }
    const BlockKind kinds[] = {BlockKind::Linear, BlockKind::ShortLine, BlockKind::MacroBlock,
                               BlockKind::Inverter, BlockKind::LongLine};
    SchemeModel m;
    int firstOrder = 0;
    auto add = [&](int from, int to, BlockKind kind) {
        const int i = ++m.BlockCount;
        m.Blocks[i] = Block{static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), kind};
        m.Coef[NumeratorRow(i)][1] = 1;
        m.Coef[DenominatorRow(i)][1] = 1;
        // A few first-order lags keep the degree of the result within bounds.
        if ((kind == BlockKind::Linear || kind == BlockKind::MacroBlock) && firstOrder++ < 10) {
            m.Coef[DenominatorRow(i)][2] = 0.1 * i;
        }
    };
    for (std::size_t i = 1; i < path.size(); ++i)
        add(path[i - 1], path[i], kinds[(i - 1) % 5]);
    add(path[99], path[98], BlockKind::Inverter);
    m.InputNode = static_cast<std::int16_t>(path.front());
    m.OutputNode = static_cast<std::int16_t>(path.back());
    return m;
}

struct Session {
    Session() : host(gfx), ctx{state, gfx, host, {}} {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
        state.model = HundredBlocks();
    }
    State state;
    GraphicsKernel gfx;
    TimingHost host;
    ScreenContext ctx;
};

template <class Screen>
void RunUntilKeysEnd(Screen screen, Session& s) {
    try {
        screen(s.ctx);
    } catch (const QuitRequest&) {
    }
}

// The model editor opening on the scheme: the layout, all 100 figures and the curtain.
void BM_ModelEditorOpens(benchmark::State& bench) {
    for (auto _ : bench) {
        Session s;
        const auto start = Clock::now();
        RunUntilKeysEnd([](ScreenContext& ctx) { ModelEditor(ctx, EditorRequest{}); }, s);
        bench.SetIterationTime(s.host.UntilFirstWait(start));
    }
}
BENCHMARK(BM_ModelEditorOpens)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

// F9 in the scheme editor: every figure is erased and the table cleared.
void BM_SchemeEditorClearsAllFigures(benchmark::State& bench) {
    for (auto _ : bench) {
        Session s;
        DrawAllBlocks(s.ctx);
        s.host.Queue(Extended(ScanCode::F9));
        RunUntilKeysEnd(SchemeEditor, s);
        bench.SetIterationTime(s.host.KeyToPicture(0));
    }
}
BENCHMARK(BM_SchemeEditorClearsAllFigures)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// A marker step in the scheme editor beside 100 figures.
void BM_SchemeEditorMarkerStep(benchmark::State& bench) {
    for (auto _ : bench) {
        Session s;
        DrawAllBlocks(s.ctx);
        s.host.Queue(Extended(ScanCode::Right));
        RunUntilKeysEnd(SchemeEditor, s);
        bench.SetIterationTime(s.host.KeyToPicture(0));
    }
}
BENCHMARK(BM_SchemeEditorMarkerStep)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// F2 of the model editor's menu: the coefficient labels rise and the first block is framed.
void BM_ModelEditorParameterStepOpens(benchmark::State& bench) {
    for (auto _ : bench) {
        Session s;
        s.host.Queue(Extended(ScanCode::F2));
        RunUntilKeysEnd([](ScreenContext& ctx) { ModelEditor(ctx, EditorRequest{}); }, s);
        bench.SetIterationTime(s.host.KeyToPicture(0));
    }
}
BENCHMARK(BM_ModelEditorParameterStepOpens)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// An arrow key of the block selection: one frame off, the next one on.
void BM_ModelEditorSelectsNextBlock(benchmark::State& bench) {
    for (auto _ : bench) {
        Session s;
        s.host.Queue(Extended(ScanCode::F2));
        s.host.Queue(Extended(ScanCode::Right));
        RunUntilKeysEnd([](ScreenContext& ctx) { ModelEditor(ctx, EditorRequest{}); }, s);
        bench.SetIterationTime(s.host.KeyToPicture(1));
    }
}
BENCHMARK(BM_ModelEditorSelectsNextBlock)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// F6 and the result window of a 100-block scheme (the transformation included).
void BM_ModelEditorTransformsAndShowsTheResult(benchmark::State& bench) {
    for (auto _ : bench) {
        Session s;
        s.host.Queue(Extended(ScanCode::F6));
        RunUntilKeysEnd([](ScreenContext& ctx) { ModelEditor(ctx, EditorRequest{}); }, s);
        bench.SetIterationTime(s.host.KeyToPicture(0));
    }
}
BENCHMARK(BM_ModelEditorTransformsAndShowsTheResult)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorelin
