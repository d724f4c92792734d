#include "analysis/frequency_response.h"
#include "screens/analysis/screen_parts.h"
#include "screens/graph/graph.h"
#include "screens/graph/result_table.h"

namespace vorelin {

namespace {

enum class FrequencyItem {
    Kind = 1,
    Range = 2,
    Calculate = 3,
    Separator = 4,
    Locator = 5,
    Table = 6,
    Printer = 7,
    Optimise = 8,
    MainMenu = 9,
};

inline constexpr int kFrequencyRangeForm = 0;
// Which characteristic the optimisation fits: 1 frequency, 2 transient.
inline constexpr std::int16_t kOptimiseFrequency = 1;

class FrequencyScreenRun {
  public:
    explicit FrequencyScreenRun(ScreenContext& ctx) : ctx_(ctx) {}

    void Choose(int item) {
        switch (static_cast<FrequencyItem>(item)) {
            case FrequencyItem::Kind:
                ChooseFrequencyKind(ctx_);
                break;
            case FrequencyItem::Range:
                RangeForm(ctx_, kFrequencyRangeForm);
                break;
            case FrequencyItem::Calculate:
                Calculate();
                break;
            case FrequencyItem::Locator:
                if (ResultsAvailable(ctx_))
                    RunLocator(ctx_, computedKind_, LocatorMode::FreeCursor);
                break;
            case FrequencyItem::Table:
                if (ResultsAvailable(ctx_))
                    ShowTable(ctx_, computedKind_);
                break;
            case FrequencyItem::Printer:
                PrinterItem(ctx_);
                break;
            case FrequencyItem::Optimise:
                Optimise();
                break;
            case FrequencyItem::Separator:
            case FrequencyItem::MainMenu:
                break;
        }
    }

  private:
    void Calculate() {
        if (!FrequencyRangeValid(ctx_.state.settings)) {
            RefuseCalculation(ctx_, MessageId::WrongFrequencyRange);
            return;
        }
        CalculateFrequencyResponse(ctx_);
        ctx_.state.ResultsReady = true;
        computedKind_ = ctx_.state.settings.FreqKind;
    }

    // The amplitude-phase characteristic has no single ordinate to fit.
    void Optimise() {
        const auto kind = static_cast<FrequencyKind>(ctx_.state.settings.FreqKind);
        if (!ctx_.state.ResultsReady || kind == FrequencyKind::AmplitudePhase) {
            ItemNotAvailable(ctx_);
            return;
        }
        ctx_.state.OptTarget = kOptimiseFrequency;
        // The optimisation screen is not part of the program yet.
        ItemNotAvailable(ctx_);
    }

    ScreenContext& ctx_;
    // The locator and the table read the curve as the kind it was computed for, even when
    // another kind has been chosen since.
    int computedKind_ = 1;
};

}  // namespace

void FrequencyScreen(ScreenContext& ctx) {
    OpenAnalysisScreen(ctx, AnalysisScreen::Frequency);
    FrequencyScreenRun run(ctx);
    RunAnalysisMenu(ctx, AnalysisScreen::Frequency, [&run](int item) { run.Choose(item); });
    CloseAnalysisScreen(ctx);
}

}  // namespace vorelin
