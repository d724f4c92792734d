// A printout from the key that confirms it to the picture beside prn: the screen read pixel by
// pixel into 44 bands, the job appended to prn, its paper laid out, drawn and written as PNG;
// and the paper of a whole stream cut into A4 sheets and drawn.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "graphics/kernel.h"
#include "host/headless_host.h"
#include "host/paper_png.h"
#include "host/printer_paper.h"
#include "screens/report/print_report.h"
#include "screens/screen_context.h"

namespace vorelin {
namespace {

std::filesystem::path BenchDir() {
    const auto dir = std::filesystem::temp_directory_path() / "vorelin_printer_bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A busy screen: stripes of every colour, so half the pixels print.
void PaintScreen(GraphicsKernel& k) {
    SetPages(k, 0, 0);
    SetWriteMode(k, WriteMode::Replace);
    for (int i = 0; i < 64; ++i) {
        SetColor(k, i % 16);
        FillRect(k, 10 * i, 0, 10 * i + 9, 349);
    }
    SetColor(k, 15);
    for (int y = 0; y < 350; y += 7) {
        MoveTo(k, 0, y);
        DrawLine(k, 639, 349 - y);
    }
}

// The program around the busy screen, printing into `dir`.
class BusyScreen {
  public:
    explicit BusyScreen(const std::filesystem::path& dir) : ctx_{state_, gfx_, host_, dir} {
        InitialiseState(state_);
        OpenGraphics(gfx_, 1);
        PaintScreen(gfx_);
    }
    // The picture printout, confirmed with Space as a person would.
    void Print() {
        host_.QueueKey({' '});
        PrintReport(ctx_, ReportSource::AnalysisScreen);
    }

  private:
    State state_;
    GraphicsKernel gfx_;
    HeadlessHost host_{gfx_};
    ScreenContext ctx_;
};

void BM_PrintScreenPicture(benchmark::State& bench) {
    const std::filesystem::path dir = BenchDir();
    BusyScreen screen(dir);
    for (auto _ : bench) {
        screen.Print();
        bench.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        bench.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrintScreenPicture)->Unit(benchmark::kMillisecond);

// The bytes of one picture printout of the busy screen, as the program wrote them.
std::vector<std::uint8_t> PictureJob() {
    const std::filesystem::path dir = BenchDir();
    BusyScreen screen(dir);
    screen.Print();
    std::ifstream in(dir / "prn", std::ios::binary);
    std::vector<std::uint8_t> job{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    std::filesystem::remove_all(dir);
    return job;
}

void BM_LayOutAndDrawPictureJob(benchmark::State& bench) {
    const std::vector<std::uint8_t> job = PictureJob();
    for (auto _ : bench) {
        const PaperBitmap paper = DrawWholePaper(LayOutPaper(job));
        benchmark::DoNotOptimize(paper.ink.data());
    }
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(job.size()));
}
BENCHMARK(BM_LayOutAndDrawPictureJob)->Unit(benchmark::kMillisecond);

void BM_WritePictureJobPng(benchmark::State& bench) {
    const std::vector<std::uint8_t> job = PictureJob();
    const PrintedPaper paper = LayOutPaper(job);
    const std::filesystem::path dir = BenchDir();
    for (auto _ : bench)
        benchmark::DoNotOptimize(WritePaperPng(paper, dir / "prn-001.png"));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WritePictureJobPng)->Unit(benchmark::kMillisecond);

// Ten picture printouts in one stream, cut into sheets and every sheet drawn.
void BM_CutAndDrawTenPictureSheets(benchmark::State& bench) {
    const std::vector<std::uint8_t> job = PictureJob();
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 10; ++i)
        stream.insert(stream.end(), job.begin(), job.end());
    const PrintedPaper paper = LayOutPaper(stream);
    std::size_t sheets = 0;
    for (auto _ : bench) {
        const std::vector<PaperSlice> slices = CutIntoSheets(paper);
        sheets = slices.size();
        for (const PaperSlice& slice : slices)
            benchmark::DoNotOptimize(DrawSheet(paper, slice).ink.data());
    }
    bench.counters["sheets"] = static_cast<double>(sheets);
}
BENCHMARK(BM_CutAndDrawTenPictureSheets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorelin
