// The analysis screens: frames and menus, the settings forms, the checks before a computation
// and the refusals, the binding of parameters and the way back to the main menu.

#include "screens/analysis/analysis_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/cp866.h"
#include "core/messages.h"
#include "screens/graph/graph.h"
#include "screens/widgets/value_form.h"
#include "tests/screens/model_editor/model_editor_fixture.h"
#include "tests/screens/watching_host.h"

namespace vorelin {
namespace {

using editor_test::CountColour;
using editor_test::TextPicture;
using screen_test::WatchingHost;

using Page = std::vector<std::uint8_t>;

// Rows y0..y1 of a page.
Page Snapshot(const GraphicsKernel& gfx, int page, int y0 = 0, int y1 = 349) {
    Page pixels;
    pixels.reserve(static_cast<std::size_t>(640 * (y1 - y0 + 1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = 0; x < 640; ++x)
            pixels.push_back(static_cast<std::uint8_t>(gfx.PagePixel(page, x, y)));
    }
    return pixels;
}

// The refusals of the analysis screens, as a person reads them.
constexpr MessageId kRefusalMessages[] = {
    MessageId::WrongFrequencyRange,    MessageId::WrongIntegrationTime,
    MessageId::WrongIntegrationStep,   MessageId::NoVariedParameter,
    MessageId::WrongVariationInterval, MessageId::WrongTraversalStep,
    MessageId::StepCountOutOfRange,
};
// A panel whose text is none of the refusals.
constexpr auto kUnknownMessage = static_cast<MessageId>(-1);
constexpr int kMessageShift = 48;
constexpr int kNoHelpHz = 50;

class AnalysisScreenTest : public ::testing::Test, public screen_test::KeyTyping {
  protected:
    AnalysisScreenTest() : KeyTyping(host), dir_(testing::FreshScratchDir("vorelin_analysis_")) {
        InitialiseState(state);
        OpenGraphics(gfx, 1);
        for (MessageId id : kRefusalMessages) {
            const MessageEntry* entry = FindMessage(id);
            messageTexts_.emplace_back(
                id, std::make_unique<TextPicture>(kMessageShift + entry->column, 145, entry->text,
                                                  15, 0));
        }
        host.onWait = [this] { Watch(); };
    }
    ~AnalysisScreenTest() override { testing::RemoveScratchDir(dir_); }

    // Moves the menu bar down to the item and chooses it.
    void Item(int item) {
        const int count = ItemCount();
        Press(ScanCode::Down, (item - menuAt_ + count) % count);
        Enter();
        menuAt_ = item;
    }
    void LeaveScreen() { Item(ItemCount()); }

    int ItemCount() const { return AnalysisMenu(screen_).ItemCount(); }

    // Runs the screen on the queued keys; true when it returned by itself.
    bool Run(AnalysisScreen screen) {
        screen_ = screen;
        return screen_test::ReturnsByItself([&] { RunAnalysisScreen(ctx, screen); });
    }
    // Queues keys for a screen before running it.
    void On(AnalysisScreen screen) {
        screen_ = screen;
        menuAt_ = 1;
    }

    int NoHelpBeeps() const {
        int n = 0;
        for (const ToneEvent& tone : host.Tones())
            n += tone.hertz == kNoHelpHz;
        return n;
    }

    // W = 1 / (s + 1).
    void FirstOrderLag() {
        state.tf = EquivalentTF{};
        state.tf.Num[1] = 1;
        state.tf.DenDeg = 1;
        state.tf.Den[1] = 1;
        state.tf.Den[2] = 1;
        state.Transformed = 1;
    }
    // 1/(s+1), then 2/(s+3), an inverter from C0 back to B0: 2 / (s^2 + 6s + 5).
    void FeedbackScheme() {
        SchemeModel& m = state.model;
        m.BlockCount = 3;
        m.Blocks[1] = Block{1, 2, BlockKind::Linear};
        m.Blocks[2] = Block{2, 3, BlockKind::Linear};
        m.Blocks[3] = Block{3, 2, BlockKind::Inverter};
        m.Coef[NumeratorRow(1)][1] = 1;
        m.Coef[DenominatorRow(1)][1] = 1;
        m.Coef[DenominatorRow(1)][2] = 1;
        m.Coef[NumeratorRow(2)][1] = 2;
        m.Coef[DenominatorRow(2)][1] = 3;
        m.Coef[DenominatorRow(2)][2] = 1;
        m.InputNode = 1;
        m.OutputNode = 3;
    }

    // Declared before the context, which takes a copy of it.
    std::filesystem::path dir_;
    State state;
    GraphicsKernel gfx;
    WatchingHost host{gfx};
    ScreenContext ctx{state, gfx, host, dir_};
    // What the shown page held at every wait for a key, and the refusal shown then (None: none).
    std::vector<Page> waits;
    std::vector<MessageId> messagesShown;
    // The rows kept of every wait: by default those of the message panel.
    int watchTop = 120;
    int watchBottom = 180;

  private:
    void Watch() {
        waits.push_back(Snapshot(gfx, 0, watchTop, watchBottom));
        // The panel's white frame beside the menu.
        if (gfx.PagePixel(0, kMessageShift + 100, 130) != 15 ||
            gfx.PagePixel(0, kMessageShift + 100, 127) != 0) {
            messagesShown.push_back(MessageId::None);
            return;
        }
        MessageId shown = kUnknownMessage;
        for (const auto& [id, picture] : messageTexts_) {
            if (picture->DifferencesOn(gfx, 0) == 0)
                shown = id;
        }
        messagesShown.push_back(shown);
    }

    std::vector<std::pair<MessageId, std::unique_ptr<TextPicture>>> messageTexts_;
    AnalysisScreen screen_ = AnalysisScreen::Frequency;
    int menuAt_ = 1;
};

// The refusals shown, in order, without the waits where none was shown.
std::vector<MessageId> Refusals(const std::vector<MessageId>& shown) {
    std::vector<MessageId> out;
    for (MessageId m : shown) {
        if (m != MessageId::None)
            out.push_back(m);
    }
    return out;
}

TEST_F(AnalysisScreenTest, FramesShowTheirTitlesMenusAndPanels) {
    const struct {
        AnalysisScreen screen;
        int titleX;
        std::string title;
        std::vector<std::string> items;
        int panelBottom;
        bool grid;
    } cases[] = {
        {AnalysisScreen::Frequency,
         200,
         " Амплитудно-Фазовая хар-ка "_cp866.str(),
         {"Диаграммa"_cp866.str(), "Частота__"_cp866.str(), "Расчет___"_cp866.str(), "*********",
          "Локатор__"_cp866.str(), "Таблица__"_cp866.str(), "Принтер__"_cp866.str(),
          "Оптима___"_cp866.str(), "Глав.меню"_cp866.str()},
         180,
         true},
        {AnalysisScreen::Transient,
         250,
         " Переходной процесс "_cp866.str(),
         {"Вход_____"_cp866.str(), "Время____"_cp866.str(), "Шаг______"_cp866.str(),
          "Расчет___"_cp866.str(), "*********", "Локатор__"_cp866.str(), "Таблица__"_cp866.str(),
          "Принтер__"_cp866.str(), "Оптима___"_cp866.str(), "Глав.меню"_cp866.str()},
         195,
         true},
        {AnalysisScreen::RootDistribution,
         250,
         " Распределение корней "_cp866.str(),
         {"Параметр_"_cp866.str(), "Пределы__"_cp866.str(), "Расчет___"_cp866.str(), "*********",
          "Продолжен"_cp866.str(), "Таблица__"_cp866.str(), "Принтер__"_cp866.str(),
          "Глав.меню"_cp866.str()},
         165,
         true},
        {AnalysisScreen::Stability,
         250,
         " Область устойчивости "_cp866.str(),
         {"Параметры"_cp866.str(), "Пределы__"_cp866.str(), "Шаг______"_cp866.str(),
          "Расчет___"_cp866.str(), "*********", "Локатор__"_cp866.str(), "Принтер__"_cp866.str(),
          "Глав.меню"_cp866.str()},
         165,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        SetPages(gfx, 0, 0);
        SetColor(gfx, 0);
        FillRect(gfx, 0, 0, 639, 349);
        DrawAnalysisFrame(ctx, c.screen);

        EXPECT_EQ(TextPicture(c.titleX, 0, c.title, 15, 0).DifferencesOn(gfx, 0), 0);
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const int y = 23 + 15 * static_cast<int>(i + 1);
            // Item texts sit on the red panel in yellow.
            EXPECT_EQ(TextPicture(543, y, c.items[i], 14, 4).DifferencesOn(gfx, 0), 0) << i;
        }
        EXPECT_EQ(TextPicture(538, 15, "   Меню"_cp866, 15, 6).DifferencesOn(gfx, 0), 0);
        EXPECT_EQ(TextPicture(110, 333, "Масштаб по оси X           Масштаб по оси Y"_cp866, 14, 4)
                      .DifferencesOn(gfx, 0),
                  0);
        // The red menu panel ends in its cyan frame at its own height.
        EXPECT_EQ(gfx.PagePixel(0, 600, c.panelBottom - 1), 4);
        EXPECT_EQ(gfx.PagePixel(0, 600, c.panelBottom), 11);
        EXPECT_EQ(gfx.PagePixel(0, 600, c.panelBottom + 1), 0);
        // The plot area, with the black grid except where regions will be filled.
        EXPECT_EQ(gfx.PagePixel(0, 100, 100), 1);
        EXPECT_EQ(gfx.PagePixel(0, 55 + 58, 100), c.grid ? 0 : 1);
        EXPECT_EQ(gfx.PagePixel(0, 100, 15 + 43), c.grid ? 0 : 1);
        EXPECT_EQ(gfx.PagePixel(0, 54, 200), 11);
        EXPECT_EQ(gfx.PagePixel(0, 55 + 58, 317), 11);  // tick under the area
        EXPECT_EQ(gfx.PagePixel(0, 639, 200), 15);      // the outer frame
    }
    // The diagram item ends in a Latin letter.
    EXPECT_EQ("Диаграммa"_cp866.view().back(), 'a');
}

TEST_F(AnalysisScreenTest, RefusedCalculationsShowTheirMessageInOrder) {
    const CoefRef bound{1, 1};
    const CoefRef unbound{};
    struct Case {
        const char* what;
        AnalysisScreen screen;
        int calculateItem;
        std::function<void(State&)> set;
        MessageId message;
    };
    const Case cases[] = {
        {"equal frequencies", AnalysisScreen::Frequency, 3,
         [](State& s) { s.settings.FreqStart = s.settings.FreqFinish = 5; },
         MessageId::WrongFrequencyRange},
        {"falling frequencies", AnalysisScreen::Frequency, 3,
         [](State& s) {
             s.settings.FreqStart = 10;
             s.settings.FreqFinish = 1;
         },
         MessageId::WrongFrequencyRange},
        {"no time whatever the step", AnalysisScreen::Transient, 4,
         [](State& s) {
             s.settings.SimTime = 0;
             s.settings.SimStep = -1;
         },
         MessageId::WrongIntegrationTime},
        {"step equal to the time", AnalysisScreen::Transient, 4,
         [](State& s) { s.settings.SimTime = s.settings.SimStep = 2; },
         MessageId::WrongIntegrationStep},
        {"no step", AnalysisScreen::Transient, 4,
         [](State& s) {
             s.settings.SimTime = 2;
             s.settings.SimStep = 0;
         },
         MessageId::WrongIntegrationStep},
        {"root parameter unbound, limits wrong too", AnalysisScreen::RootDistribution, 3,
         [&](State& s) {
             s.bindings.RootParam = unbound;
             s.settings.RootPmin = s.settings.RootPmax = 1;
         },
         MessageId::NoVariedParameter},
        {"root limits equal", AnalysisScreen::RootDistribution, 3,
         [&](State& s) {
             s.bindings.RootParam = bound;
             s.settings.RootPmin = s.settings.RootPmax = 1;
         },
         MessageId::WrongVariationInterval},
        {"second stability parameter unbound, all else wrong", AnalysisScreen::Stability, 4,
         [&](State& s) {
             s.bindings.StabParam1 = bound;
             s.bindings.StabParam2 = CoefRef{3, 0};
             s.settings.StabPmin1 = 1;
             s.settings.StabStep = 0;
         },
         MessageId::NoVariedParameter},
        {"first stability limits wrong before the step", AnalysisScreen::Stability, 4,
         [&](State& s) {
             s.bindings.StabParam1 = s.bindings.StabParam2 = bound;
             s.settings.StabPmin1 = 2;
             s.settings.StabPmax1 = 1;
             s.settings.StabPmax2 = 1;
             s.settings.StabStep = 0;
         },
         MessageId::WrongVariationInterval},
        {"second stability limits wrong", AnalysisScreen::Stability, 4,
         [&](State& s) {
             s.bindings.StabParam1 = s.bindings.StabParam2 = bound;
             s.settings.StabPmax1 = 1;
             s.settings.StabPmin2 = s.settings.StabPmax2 = 3;
             s.settings.StabStep = 1;
         },
         MessageId::WrongVariationInterval},
        {"no stability step", AnalysisScreen::Stability, 4,
         [&](State& s) {
             s.bindings.StabParam1 = s.bindings.StabParam2 = bound;
             s.settings.StabPmax1 = s.settings.StabPmax2 = 1;
             s.settings.StabStep = 0;
         },
         MessageId::WrongTraversalStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitialiseState(state);
        FirstOrderLag();
        messagesShown.clear();
        waits.clear();
        c.set(state);
        const AnalysisSettings before = state.settings;
        On(c.screen);
        Item(c.calculateItem);
        Byte(' ');  // takes the message away
        LeaveScreen();
        ASSERT_TRUE(Run(c.screen));
        EXPECT_EQ(Refusals(messagesShown), std::vector<MessageId>{c.message});
        // The screen is back as it was once the message has gone.
        std::size_t shownAt = 0;
        while (shownAt < messagesShown.size() && messagesShown[shownAt] == MessageId::None)
            ++shownAt;
        ASSERT_TRUE(shownAt > 0 && shownAt + 1 < waits.size());
        EXPECT_EQ(waits[shownAt + 1], waits[shownAt - 1]);
        EXPECT_EQ(state.settings.SimTime, before.SimTime);
        EXPECT_EQ(state.settings.FreqStart, before.FreqStart);
        EXPECT_FALSE(state.ResultsReady);
    }
}

TEST_F(AnalysisScreenTest, ItemsNeedingAResultOnlyBeepWithoutOne) {
    const struct {
        AnalysisScreen screen;
        std::vector<int> items;
    } cases[] = {
        {AnalysisScreen::Frequency, {5, 6, 7, 8}},
        {AnalysisScreen::Transient, {6, 7, 8, 9}},
        {AnalysisScreen::RootDistribution, {6, 7}},
        {AnalysisScreen::Stability, {6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        InitialiseState(state);
        messagesShown.clear();
        const int beepsBefore = NoHelpBeeps();
        On(c.screen);
        for (int item : c.items)
            Item(item);
        LeaveScreen();
        // No key is left over: none of the items waited for one.
        ASSERT_TRUE(Run(c.screen));
        EXPECT_EQ(host.ScriptLeft(), 0U);
        EXPECT_EQ(NoHelpBeeps() - beepsBefore, static_cast<int>(c.items.size()));
        EXPECT_EQ(Refusals(messagesShown), std::vector<MessageId>{});
        EXPECT_EQ(state.OptTarget, TargetKind::None);
    }
}

TEST_F(AnalysisScreenTest, SeparatorDoesNothingAndTheCursorGoesOnFromIt) {
    On(AnalysisScreen::Frequency);
    Item(4);  // the separator: nothing happens
    // One step down from the separator is the locator, which beeps without a result. Had the
    // cursor gone back to item 1, this would open the range form instead.
    Press(ScanCode::Down);
    Enter();
    Press(ScanCode::Up, 3);  // back to the range item: the bar moved on from the locator
    Enter();
    Esc();
    Press(ScanCode::Up, 2);  // to the main menu item, 9
    Enter();
    ASSERT_TRUE(Run(AnalysisScreen::Frequency));
    EXPECT_EQ(host.ScriptLeft(), 0U);
    // Only the locator beeped.
    EXPECT_EQ(NoHelpBeeps(), 1);
    EXPECT_EQ(ctx.screen.MenuItem, 9);
}

TEST_F(AnalysisScreenTest, OptimisingTheAmplitudePhaseCharacteristicIsRefusedEvenWithAResult) {
    const struct {
        int kind;
        TargetKind optTarget;
        int beeps;
    } cases[] = {{1, TargetKind::None, 1}, {4, TargetKind::Frequency, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        InitialiseState(state);
        FirstOrderLag();
        state.settings.FreqKind = static_cast<FrequencyKind>(c.kind);
        state.settings.FreqStart = 0;
        state.settings.FreqFinish = 10;
        On(AnalysisScreen::Frequency);
        Item(3);
        Item(8);
        if (c.optTarget != TargetKind::None) {
            // The optimisation menu opened: its last item, "Возврат__", goes back.
            Press(ScanCode::Up);
            Enter();
        }
        LeaveScreen();
        const int beepsBefore = NoHelpBeeps();
        ASSERT_TRUE(Run(AnalysisScreen::Frequency));
        EXPECT_EQ(NoHelpBeeps() - beepsBefore, c.beeps);
        EXPECT_EQ(state.OptTarget, c.optTarget);
        EXPECT_EQ(Refusals(messagesShown), std::vector<MessageId>{});
    }
}

TEST_F(AnalysisScreenTest, OptimisingAnotherKindThanTheOneOnTheGraphIsRefused) {
    InitialiseState(state);
    FirstOrderLag();
    state.settings.FreqKind = FrequencyKind::AmplitudeFrequency;
    state.settings.FreqStart = 0;
    state.settings.FreqFinish = 10;
    On(AnalysisScreen::Frequency);
    Item(3);
    // Kind 5 chosen in the list, kind 4 still drawn.
    Item(1);
    Press(ScanCode::Down);
    Enter();
    Item(8);
    LeaveScreen();
    const int beepsBefore = NoHelpBeeps();
    ASSERT_TRUE(Run(AnalysisScreen::Frequency));
    EXPECT_EQ(NoHelpBeeps() - beepsBefore, 1);
    EXPECT_EQ(state.OptTarget, TargetKind::None);
}

// F2 over the amplitude-phase characteristic of 2 / (p (p+1) (p+2)) from 0.5 to 3 marks the
// phase crossover at -1/3 and the point -1 on the real axis while the margins panel shows, and
// takes the marks away with it. The crossover lies near the top right, so the panel stands in
// the lower right instead, clear of it.
TEST_F(AnalysisScreenTest, TheMarginsPanelMarksTheMinusOnePointOnTheAmplitudePhaseCurve) {
    InitialiseState(state);
    // Descending powers: p^3 + 3 p^2 + 2 p.
    state.tf = EquivalentTF{};
    state.tf.Num[1] = 2;
    state.tf.DenDeg = 3;
    state.tf.Den[1] = 1;
    state.tf.Den[2] = 3;
    state.tf.Den[3] = 2;
    state.Transformed = 1;
    state.settings.FreqKind = FrequencyKind::AmplitudePhase;
    state.settings.FreqStart = 0.5;
    state.settings.FreqFinish = 3;
    watchTop = 0;
    watchBottom = 349;
    // The scale of the graph at every wait, beside its picture.
    std::vector<PlotScale> scales;
    host.onWait = [this, &scales, watch = host.onWait] {
        watch();
        scales.push_back(ctx.screen.plotScale);
    };
    On(AnalysisScreen::Frequency);
    Item(3);
    Press(ScanCode::F2);
    Byte(' ');
    LeaveScreen();
    ASSERT_TRUE(Run(AnalysisScreen::Frequency));

    // The waits: the menu after "Расчет___", the panel, the menu again.
    // The panel moves down to the lower right: the phase crossover's mark lies in the upper.
    const auto panelShown = [](const Page& page) {
        return std::all_of(page.begin() + 183 * 640 + 291, page.begin() + 183 * 640 + 518,
                           [](std::uint8_t c) { return c == 7; });
    };
    const auto panel = std::find_if(waits.begin(), waits.end(), panelShown);
    ASSERT_NE(panel, waits.end());
    ASSERT_NE(panel, waits.begin());
    ASSERT_NE(panel + 1, waits.end());
    const Page& before = *(panel - 1);
    const Page& after = *(panel + 1);
    const PlotScale& scale = scales[static_cast<std::size_t>(panel - waits.begin())];
    const auto at = [](const Page& page, int x, int y) {
        return page[static_cast<std::size_t>(y * 640 + x)];
    };
    for (const double re : {-1.0, -1.0 / 3}) {
        SCOPED_TRACE(re);
        const int x = MapX(scale, re);
        const int y = MapY(scale, 0);
        ASSERT_TRUE(x > 55 && x < 520 && y > 18 && y < 312) << x << " " << y;
        // The cross's vertical arm, above and below the axis row.
        for (const int dy : {-3, -2, 2, 3}) {
            EXPECT_NE(at(*panel, x, y + dy), at(before, x, y + dy)) << dy;
            EXPECT_EQ(at(after, x, y + dy), at(before, x, y + dy)) << dy;
        }
    }
}

struct RangeCase {
    const char* what;
    std::function<void(AnalysisScreenTest&)> keys;
    double first;
    double second;
};

class RangeFormTest : public AnalysisScreenTest {
  public:
    using AnalysisScreenTest::Backspace;
    using AnalysisScreenTest::Enter;
    using AnalysisScreenTest::Esc;
    using AnalysisScreenTest::Press;
    using AnalysisScreenTest::Type;

  protected:
    void RunForm(std::function<void()> form) {
        state.settings.FreqStart = 1;
        state.settings.FreqFinish = 2;
        const Page before = Snapshot(gfx, 0);
        if (!screen_test::ReturnsByItself(form))
            ADD_FAILURE() << "the form wanted more keys";
        EXPECT_EQ(host.ScriptLeft(), 0U) << "the form ended too early";
        EXPECT_EQ(Snapshot(gfx, 0), before) << "the area under the form is back";
    }
};

TEST_F(RangeFormTest, EscKeepsTheFirstValueAndUpGoesBetweenTheFields) {
    const struct {
        const char* what;
        std::function<void(RangeFormTest&)> keys;
        double start;
        double finish;
    } cases[] = {
        {"Enter through both", [](RangeFormTest& t) { t.Enter(), t.Enter(); }, 1, 2},
        {"typed then Esc in the first field skips the second",
         [](RangeFormTest& t) { t.Type("-1.5"), t.Esc(); }, -1.5, 2},
        {"Esc in the second field keeps what was typed there",
         [](RangeFormTest& t) { t.Enter(), t.Type("7"), t.Esc(); }, 1, 7},
        {"Up in the first field goes on to the second",
         [](RangeFormTest& t) { t.Press(ScanCode::Up), t.Type("3"), t.Enter(); }, 1, 3},
        {"Up in the second field goes back to the first",
         [](RangeFormTest& t) {
             t.Type("5"), t.Enter(), t.Press(ScanCode::Up), t.Type("4"), t.Press(ScanCode::Down),
                 t.Type("9"), t.Enter();
         },
         4, 9},
        {"text that is no number is refused and stays for correction; Esc gives it up",
         [](RangeFormTest& t) {
             t.Type("1.2.3"), t.Enter(), t.Backspace(), t.Backspace(), t.Enter(), t.Type("-"),
                 t.Enter(), t.Esc();
         },
         1.2, 2},
        {"an exponent and a comma",
         [](RangeFormTest& t) { t.Type("1E3"), t.Enter(), t.Type("2,5"), t.Enter(); }, 1000, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.keys(*this);
        RunForm([this] { RangeForm(ctx, 0); });
        EXPECT_EQ(state.settings.FreqStart, c.start);
        EXPECT_EQ(state.settings.FreqFinish, c.finish);
    }
}

TEST_F(RangeFormTest, EachFormEditsItsOwnPair) {
    const struct {
        int form;
        double AnalysisSettings::*first;
        double AnalysisSettings::*second;
        const char* firstLabel;
    } cases[] = {
        {0, &AnalysisSettings::FreqStart, &AnalysisSettings::FreqFinish, nullptr},
        {1, &AnalysisSettings::RootPmin, &AnalysisSettings::RootPmax, " Pmin ="},
        {2, &AnalysisSettings::StabPmin1, &AnalysisSettings::StabPmax1, "Pmin1 ="},
        {3, &AnalysisSettings::StabPmin2, &AnalysisSettings::StabPmax2, "Pmin2 ="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        InitialiseState(state);
        state.settings.*c.first = 0.25;
        bool labelShown = false;
        bool valueShown = false;
        host.onWait = [&] {
            const std::string label = c.firstLabel ? c.firstLabel : "Старт ="_cp866.str();
            labelShown =
                labelShown || TextPicture(432, 70, label, 14, 7).DifferencesOn(gfx, 0) == 0;
            valueShown = valueShown ||
                         TextPicture(496, 72, " 2.5000E-01", 1, 7).DifferencesOn(gfx, 0, 12) == 0;
        };
        Type("6");
        Enter();
        Type("8");
        Enter();
        RangeForm(ctx, c.form);
        EXPECT_TRUE(labelShown);
        EXPECT_TRUE(valueShown);
        EXPECT_EQ(state.settings.*c.first, 6);
        EXPECT_EQ(state.settings.*c.second, 8);
    }
}

TEST_F(RangeFormTest, ValueFormDiscardsWhatWasTypedOnEsc) {
    const struct {
        const char* what;
        int form;
        std::function<void(RangeFormTest&)> keys;
        double simTime, simStep, stabStep;
        int optSteps;
    } cases[] = {
        {"time", 0, [](RangeFormTest& t) { t.Type("2.5"), t.Enter(); }, 2.5, 0.5, 0.5, 10},
        {"time, Esc", 0, [](RangeFormTest& t) { t.Type("2.5"), t.Esc(); }, 1, 0.5, 0.5, 10},
        {"step, Down ends it too", 1,
         [](RangeFormTest& t) { t.Type("0.01"), t.Press(ScanCode::Down); }, 1, 0.01, 0.5, 10},
        {"nothing typed", 1, [](RangeFormTest& t) { t.Enter(); }, 1, 0.5, 0.5, 10},
        {"stability step", 2, [](RangeFormTest& t) { t.Type("-0.5"), t.Enter(); }, 1, 0.5, -0.5,
         10},
        {"step count", 3, [](RangeFormTest& t) { t.Type("25"), t.Enter(); }, 1, 0.5, 0.5, 25},
        // Refused in the field with a message, which a key takes away; the field stays for
        // correction, and Esc then keeps the old count.
        {"step count that is not an integer", 3,
         [](RangeFormTest& t) { t.Type("2.5"), t.Enter(), t.Esc(), t.Esc(); }, 1, 0.5, 0.5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.settings.SimTime = 1;
        state.settings.SimStep = 0.5;
        state.settings.StabStep = 0.5;
        state.settings.OptSteps = 10;
        c.keys(*this);
        RunForm([this, &c] { ValueForm(ctx, c.form); });
        EXPECT_EQ(state.settings.SimTime, c.simTime);
        EXPECT_EQ(state.settings.SimStep, c.simStep);
        EXPECT_EQ(state.settings.StabStep, c.stabStep);
        EXPECT_EQ(state.settings.OptSteps, c.optSteps);
    }
}

TEST_F(RangeFormTest, AStepCountBeyondSixteenBitsIsToldItsRangeOverAnIntactForm) {
    const struct {
        const char* what;
        std::function<void(RangeFormTest&)> after;  // the keys after the message
        int optSteps;
    } cases[] = {
        {"Esc keeps the old count", [](RangeFormTest& t) { t.Esc(); }, 10},
        {"a count typed over it is taken",
         [](RangeFormTest& t) {
             for (int i = 0; i < 5; ++i)
                 t.Backspace();
             t.Type("32767"), t.Enter();
         },
         32767},
    };
    // The form's rows (111..148) with the message panel's (125..175).
    watchTop = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.settings.OptSteps = 10;
        waits.clear();
        messagesShown.clear();
        Type("40000"), Enter();
        Byte(' ');  // takes the message away
        c.after(*this);
        RunForm([this] { ValueForm(ctx, 3); });
        EXPECT_EQ(state.settings.OptSteps, c.optSteps);
        ASSERT_EQ(Refusals(messagesShown), std::vector<MessageId>{MessageId::StepCountOutOfRange});
        // The waits: the five digits typed (for Enter), the message, the field again.
        const auto shownAt = static_cast<std::size_t>(
            std::find(messagesShown.begin(), messagesShown.end(), MessageId::StepCountOutOfRange) -
            messagesShown.begin());
        ASSERT_EQ(shownAt, 6U);
        EXPECT_EQ(waits[shownAt + 1], waits[shownAt - 1]) << "the form as before the message";
    }
}

TEST_F(AnalysisScreenTest, ChoosingTheKindRetitlesTheScreenAndEscKeepsTheOldOne) {
    const struct {
        const char* what;
        int start;
        std::vector<ScanCode> moves;
        bool enter;
        int kind;
    } cases[] = {
        {"Up from the first wraps to the last", 1, {ScanCode::Up}, true, 6},
        {"Down from the last wraps to the first", 6, {ScanCode::Down}, true, 1},
        {"a shorter title replaces a longer one", 5, {ScanCode::Up, ScanCode::Up}, true, 3},
        {"Esc restores the kind shown in the title", 2, {ScanCode::Down, ScanCode::Down}, false, 2},
    };
    const std::string names[] = {"Амплитудно-Фазовая"_cp866.str(),
                                 "Вещественно-Частотная"_cp866.str(),
                                 "Фазо-Частотная"_cp866.str(),
                                 "Амплитудно-Частотная"_cp866.str(),
                                 "Логарифм. Амплитудно-Частотная"_cp866.str(),
                                 "Логарифм. Фазо-Частотная"_cp866.str()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.settings.FreqKind = static_cast<FrequencyKind>(c.start);
        SetPages(gfx, 0, 0);
        DrawAnalysisFrame(ctx, AnalysisScreen::Frequency);
        const Page before = Snapshot(gfx, 0);
        for (ScanCode move : c.moves)
            Press(move);
        c.enter ? Enter() : Esc();
        ChooseFrequencyKind(ctx);

        EXPECT_EQ(ChoiceNumber(state.settings.FreqKind), c.kind);
        const std::string title = " " + names[c.kind - 1] + " хар-ка "_cp866.str();
        EXPECT_EQ(TextPicture(200, 0, title, 15, 0).DifferencesOn(gfx, 0), 0);
        const int titleEnd = 200 + 8 * static_cast<int>(title.size());
        // No trace of a longer title; the frame's top line runs on after the new one.
        EXPECT_EQ(CountColour(gfx, 0, titleEnd, 0, 638, 4, 15), 0);
        EXPECT_EQ(CountColour(gfx, 0, titleEnd, 5, 638, 5, 15), 638 - titleEnd + 1);
        // Everything below the title is as it was: the list is gone.
        const Page after = Snapshot(gfx, 0);
        EXPECT_TRUE(std::equal(before.begin() + 640 * 14, before.end(), after.begin() + 640 * 14));
    }
}

TEST_F(AnalysisScreenTest, TableListsTheKindComputedEvenAfterAnotherIsChosen) {
    FirstOrderLag();
    state.settings.FreqKind = FrequencyKind::AmplitudeFrequency;
    state.settings.FreqStart = 0;
    state.settings.FreqFinish = 10;
    watchTop = 0;
    watchBottom = 14;
    On(AnalysisScreen::Frequency);
    Item(3);
    Item(1);  // the logarithmic amplitude kind is chosen, but not computed
    Press(ScanCode::Down);
    Enter();
    Item(6);
    Esc();
    LeaveScreen();
    ASSERT_TRUE(Run(AnalysisScreen::Frequency));
    EXPECT_EQ(state.settings.FreqKind, FrequencyKind::LogAmplitudeFrequency);
    // The table's header names the amplitude, of the curve that was computed.
    const TextPicture amplitudeHeader(136, 1, "   Частота       Модуль               "_cp866, 0, 7);
    bool listedAsComputed = false;
    for (const Page& wait : waits) {
        int differences = 0;
        // Within the window's white frame, which runs over the header's first and last column.
        for (int y = 1; y < 14; ++y) {
            for (int x = 137; x < 136 + amplitudeHeader.width - 1; ++x) {
                differences += wait[static_cast<std::size_t>(y * 640 + x)] !=
                               amplitudeHeader.gfx.PagePixel(0, x, y);
            }
        }
        listedAsComputed = listedAsComputed || differences == 0;
    }
    EXPECT_TRUE(listedAsComputed);
}

TEST_F(AnalysisScreenTest, ComputingAgainLeavesNoTraceOfTheOldScaleExponent) {
    FirstOrderLag();
    state.settings.FreqKind = FrequencyKind::AmplitudeFrequency;
    state.settings.FreqStart = 0;
    state.settings.FreqFinish = 10;  // exponent 1
    On(AnalysisScreen::Frequency);
    Item(3);
    Item(2);
    Enter();
    Type("0.5");  // 0..0.5: exponent 0
    Enter();
    Item(3);
    LeaveScreen();
    watchTop = 332;
    watchBottom = 347;
    ASSERT_TRUE(Run(AnalysisScreen::Frequency));
    // At the last wait, the exponent of x is a lone "0" on the red mark.
    const Page& last = waits.back();
    const TextPicture zero(250, 333, "0", 11, 4);
    int differences = 0;
    for (int y = 333; y <= 346; ++y) {
        for (int x = 250; x < 269; ++x) {
            const int expected = x < 258 ? zero.gfx.PagePixel(0, x, y) : 4;
            differences += last[static_cast<std::size_t>((y - 332) * 640 + x)] != expected;
        }
    }
    EXPECT_EQ(differences, 0);
}

// The transient's graph is scaled over the extremes of the rows stored, and an output that
// never moves gets a span of one each way about it.
TEST_F(AnalysisScreenTest, TransientGraphIsScaledOverTheStoredRows) {
    struct Case {
        const char* name;
        double gain;
    };
    for (const Case& c : {Case{"lag", 1.0}, Case{"silent", 0.0}}) {
        SCOPED_TRACE(c.name);
        state = State{};
        InitialiseState(state);
        FirstOrderLag();
        state.tf.Num[1] = c.gain;
        state.settings.SimTime = 5;
        state.settings.SimStep = 0.05;
        state.settings.InputKind = InputKind::Step;
        On(AnalysisScreen::Transient);
        Item(4);
        LeaveScreen();
        ASSERT_TRUE(Run(AnalysisScreen::Transient));
        const int n = state.results.CurvePointCount;
        ASSERT_GT(n, 1);
        double lowY = state.results.curve[1].Y;
        double highY = lowY;
        double lowX = state.results.curve[1].X;
        double highX = lowX;
        for (int i = 1; i <= n; ++i) {
            lowY = std::min(lowY, state.results.curve[i].Y);
            highY = std::max(highY, state.results.curve[i].Y);
            lowX = std::min(lowX, state.results.curve[i].X);
            highX = std::max(highX, state.results.curve[i].X);
        }
        if (lowY == highY) {
            lowY -= 1;
            highY += 1;
        } else {
            // The lag settles at its largest value: the rows that run along the top edge move
            // that limit out by four pixels, so the curve stays clear of the frame.
            int alongTop = 0;
            for (int i = 1; i <= n; ++i)
                alongTop += highY - state.results.curve[i].Y < (highY - lowY) / 600 ? 1 : 0;
            if (alongTop >= 5)
                highY += (highY - lowY) * 4 / 292;
        }
        const PlotLimits& limits = state.results.limits;
        EXPECT_EQ(limits.Xmin, lowX);
        EXPECT_EQ(limits.Xmax, highX);
        EXPECT_EQ(limits.Ymin, lowY);
        EXPECT_DOUBLE_EQ(limits.Ymax, highY);
        // The scale maps the limits onto the plot area's bottom and top rows.
        EXPECT_NEAR(ctx.screen.plotScale.ScaleY, 300 / (highY - lowY), 1e-9);
    }
    // The output of the silent case never left zero.
    EXPECT_EQ(state.results.limits.Ymin, -1);
    EXPECT_EQ(state.results.limits.Ymax, 1);
}

TEST_F(AnalysisScreenTest, EditorLeftForTheMainMenuWhileBindingBuildsTheScreenAgain) {
    // With no blocks the editor shows its menu, and F7 leaves it for the main menu.
    state.Transformed = 1;
    watchTop = 0;
    watchBottom = 349;
    On(AnalysisScreen::Stability);
    Item(1);
    Press(ScanCode::F7);
    Item(2);  // the bar moves on from where the screen was left
    Esc();    // the first pair of limits
    Esc();    // the second
    LeaveScreen();
    ASSERT_TRUE(Run(AnalysisScreen::Stability));
    EXPECT_EQ(host.ScriptLeft(), 0U);
    EXPECT_EQ(state.bindings.ParamSelectMode, BindingMode::Editing);
    // The editor's menu choice does not stay in ScreenId: help is the stability screen's again.
    EXPECT_EQ(ctx.screen.ScreenId, 6);
    // The screen after the editor is the screen before it, bar and all.
    // Waits 1 and 2 read F7 in the editor.
    ASSERT_GE(waits.size(), 4U);
    EXPECT_EQ(waits[3], waits[0]);
}

TEST_F(AnalysisScreenTest, BindingTheRootParameterBringsTheScreenBackAndLeavingRetransforms) {
    FeedbackScheme();
    state.Transformed = 1;
    watchTop = 0;
    watchBottom = 349;
    // A function left by trial values: leaving must put the nominal one back.
    state.tf = EquivalentTF{};
    state.tf.Num[1] = 99;
    On(AnalysisScreen::RootDistribution);
    Item(1);
    Enter();               // the model editor: Enter on block 1
    Press(ScanCode::F1);   // binds its P0
    Press(ScanCode::F2);   // ends the parameter step
    Press(ScanCode::F10);  // the help of the first item
    Byte(' ');
    Item(8);
    ASSERT_TRUE(Run(AnalysisScreen::RootDistribution));

    EXPECT_EQ(state.bindings.RootParam, (CoefRef{1, 1}));
    EXPECT_EQ(state.bindings.ParamSelectMode, BindingMode::Editing);
    EXPECT_EQ(ctx.screen.ScreenId, 5);
    // The wait before the binding and the wait after it show the same screen.
    ASSERT_GE(waits.size(), 4U);
    const Page& beforeBinding = waits.front();
    bool backAsItWas = false;
    for (std::size_t i = 1; i < waits.size(); ++i)
        backAsItWas = backAsItWas || waits[i] == beforeBinding;
    EXPECT_TRUE(backAsItWas);
    // 2 / ((s + 1)(s + 5)): the nominal function again.
    const EquivalentTF& tf = state.tf;
    ASSERT_EQ(tf.NumDeg, 0);
    ASSERT_EQ(tf.DenDeg, 2);
    EXPECT_DOUBLE_EQ(tf.Num[1] / tf.Den[1], 2);
    EXPECT_DOUBLE_EQ(tf.Den[2] / tf.Den[1], 6);
    EXPECT_DOUBLE_EQ(tf.Den[3] / tf.Den[1], 5);
    // The title screen is shown again, with the main menu's item still highlighted.
    EXPECT_EQ(TextPicture(240, 68, "<< В О Р Е Л И Н >>"_cp866, 14, 7).DifferencesOn(gfx, 0), 0);
}

}  // namespace
}  // namespace vorelin
