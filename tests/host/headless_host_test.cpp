/*
 * Checks a host that plays a queued script of keys, mouse events and screen shots in place of a
 * user at a window. The script tests queue their entries first, then call ReadKey and KeyWaiting
 * as a running program would, and check which entries each call uses up. A read that finds no key
 * left throws QuitRequest, so that exception also marks the end of a script. The remaining tests
 * cover the virtual clock, the recorded tones and the count of presented frames, with a fake
 * display whose pixels the test sets.
 */
#include "host/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "host/png_reader.h"
#include "tests/host/fake_display.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

using testing::FakeDisplay;

// An extended key is two bytes, 0 and then its scan code, so this value is always queued right
// after a 0.
constexpr std::uint8_t kUp = static_cast<std::uint8_t>(ScanCode::Up);
constexpr std::uint8_t kEnter = static_cast<std::uint8_t>(KeyByte::Enter);
constexpr std::uint8_t kEsc = static_cast<std::uint8_t>(KeyByte::Esc);

class HeadlessHostTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testing::FreshScratchDir("vorelin_headless_"); }
    void TearDown() override { testing::RemoveScratchDir(dir_); }

    std::filesystem::path dir_;
    FakeDisplay display_;
    // Built from display_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    HeadlessHost host_{display_};
};

TEST_F(HeadlessHostTest, PlainKeysComeInOrderThenTheScriptEndAsksToQuit) {
    host_.QueueKey({kEnter});
    host_.QueueKey({0, kUp});
    host_.QueueKey({'7'});

    EXPECT_EQ(host_.ReadKey(), kEnter);
    EXPECT_EQ(host_.ReadKey(), 0);
    EXPECT_TRUE(host_.KeyWaiting()) << "the scan code of an extended key is already waiting";
    EXPECT_EQ(host_.ReadKey(), kUp);
    EXPECT_EQ(host_.ReadKey(), '7');
    EXPECT_THROW(host_.ReadKey(), QuitRequest);
    // Reaching the end is not used up by the first throw; a further read asks to quit again.
    EXPECT_THROW(host_.ReadKey(), QuitRequest);
}

// Records the events it is handed and answers a click with Enter and a move with nothing.
class RecordingPointer final : public PointerHandler {
  public:
    std::vector<std::uint8_t> KeysFor(const PointerEvent& event) override {
        seen.push_back(event);
        // Three bytes for one click, so that a test can see the other two wait after the first is
        // read.
        if (event.action == PointerAction::Click)
            return {kEnter, 0, kUp};
        return {};
    }
    std::vector<PointerEvent> seen;
};

TEST_F(HeadlessHostTest, MouseEventsBecomeTheKeysTheWaitingScreensHandlerGives) {
    const PointerEvent move{PointerAction::Move, 10, 20, 0};
    const PointerEvent click{PointerAction::Click, 30, 40, 0};
    host_.QueuePointer(move);  // no handler yet: nothing happens
    host_.QueueKey({'a'});
    host_.QueuePointer(move);  // stands for no key: the wait goes on to the next entry
    host_.QueuePointer(click);
    host_.QueuePointer(click);
    RecordingPointer pointer;

    EXPECT_EQ(host_.ReadKey(), 'a');
    EXPECT_EQ(host_.SetPointerHandler(&pointer), nullptr);
    // This one read passes two entries: the move gives no keys, then the click gives three, of
    // which the first is returned here.
    EXPECT_EQ(host_.ReadKey(), kEnter);
    EXPECT_EQ(pointer.seen, (std::vector<PointerEvent>{move, click}));
    EXPECT_TRUE(host_.KeyWaiting()) << "the rest of the click's keys";
    EXPECT_EQ(host_.ReadKey(), 0);
    EXPECT_EQ(host_.ReadKey(), kUp);
    // Each call hands back the handler it replaces. The host outlives the local pointer object, so
    // it is detached before the test ends.
    EXPECT_EQ(host_.SetPointerHandler(nullptr), &pointer);
    EXPECT_THROW(host_.ReadKey(), QuitRequest);  // the last click, without a handler
    EXPECT_EQ(pointer.seen.size(), 2u);
}

TEST_F(HeadlessHostTest, KeyWaitingSeesOnlyKeysPressedWhileBusy) {
    host_.QueueKey({kEnter});
    host_.QueueBusyKey({kEsc});
    host_.QueueBusyKey({0, kUp});

    EXPECT_FALSE(host_.KeyWaiting()) << "a plain key is pressed only when the program waits";
    EXPECT_EQ(host_.ReadKey(), kEnter);
    EXPECT_TRUE(host_.KeyWaiting());
    EXPECT_TRUE(host_.KeyWaiting()) << "testing does not take the key";
    EXPECT_EQ(host_.ReadKey(), kEsc);
    // With no test in between, the next read takes the busy key itself.
    EXPECT_EQ(host_.ReadKey(), 0);
    EXPECT_EQ(host_.ReadKey(), kUp);
    EXPECT_FALSE(host_.KeyWaiting());
    EXPECT_THROW(host_.ReadKey(), QuitRequest);
}

// vorelin-replay's host: a computation the script leaves running finds a key waiting, the
// quit request, as it would when the window is closed.
TEST_F(HeadlessHostTest, TheEndOfTheScriptCanBeSeenWhileBusy) {
    // Without this call KeyWaiting stays false even when the script is used up, as the end of the
    // previous test shows.
    host_.SeeTheEndOfTheScriptWhileBusy();
    host_.QueueKey({kEnter});
    host_.QueueShot(dir_ / "last.png");
    EXPECT_FALSE(host_.KeyWaiting());
    EXPECT_EQ(host_.ReadKey(), kEnter);
    EXPECT_FALSE(host_.KeyWaiting()) << "a shot is still to come";
    // This read takes the shot, finds nothing behind it and throws; only from then on does
    // KeyWaiting report the quit request.
    EXPECT_THROW(host_.ReadKey(), QuitRequest);
    EXPECT_TRUE(host_.KeyWaiting());
    EXPECT_THROW(host_.ReadKey(), QuitRequest);
}

TEST_F(HeadlessHostTest, UnreadKeysComeBackFirstInTheirOrder) {
    host_.QueueBusyKey({'a'});
    host_.QueueKey({kEnter});
    ASSERT_TRUE(host_.KeyWaiting());
    EXPECT_EQ(host_.ReadKey(), 'a');
    const std::vector<std::uint8_t> kept = {'a', 0, kUp};
    // The bytes go in front of the Enter still in the script, and they count as waiting although a
    // plain key does not.
    host_.UnreadKeys(kept);
    EXPECT_TRUE(host_.KeyWaiting());
    EXPECT_EQ(host_.ReadKey(), 'a');
    EXPECT_EQ(host_.ReadKey(), 0);
    EXPECT_EQ(host_.ReadKey(), kUp);
    EXPECT_EQ(host_.ReadKey(), kEnter);
}

// The fill colour tells at which wait a shot was taken. Colour 1 is on screen for the first read
// and 2 when the rest of that key is read, but neither read reaches a shot. The read that returns
// Esc takes the first shot with colour 2, the one that returns Enter takes the second with 3, and
// the one that throws takes the last with 4.
TEST_F(HeadlessHostTest, ShotsAreTakenAtTheNextWaitWithThePictureOfThatMoment) {
    const auto first = dir_ / "first.png";
    const auto second = dir_ / "second.png";
    const auto last = dir_ / "last.png";
    host_.QueueKey({0, kUp});
    host_.QueueShot(first);
    host_.QueueBusyKey({kEsc});
    host_.QueueShot(second);
    host_.QueueKey({kEnter});
    host_.QueueShot(last);

    display_.Fill(1);
    EXPECT_EQ(host_.ReadKey(), 0);
    display_.Fill(2);
    EXPECT_EQ(host_.ReadKey(), kUp) << "the rest of a key is read without waiting";
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(host_.KeyWaiting()) << "a shot stands before the busy key";
    EXPECT_FALSE(std::filesystem::exists(first));

    EXPECT_EQ(host_.ReadKey(), kEsc);
    display_.Fill(3);
    EXPECT_EQ(host_.ReadKey(), kEnter);
    display_.Fill(4);
    EXPECT_THROW(host_.ReadKey(), QuitRequest);

    const std::vector<std::pair<std::filesystem::path, std::uint8_t>> expected = {
        {first, 2}, {second, 3}, {last, 4}};
    for (const auto& [path, colour] : expected) {
        const auto frame = ReadDisplayPng(path);
        ASSERT_TRUE(frame) << path;
        EXPECT_EQ(frame->width, 640);
        EXPECT_EQ(frame->height, 350);
        EXPECT_EQ(IndexAt(*frame, 0, 0), colour) << path;
        EXPECT_EQ(IndexAt(*frame, 639, 349), colour) << path;
    }
    EXPECT_EQ(host_.ShotsWritten().size(), 3u);
    EXPECT_TRUE(host_.ShotsFailed().empty());
}

TEST_F(HeadlessHostTest, AShotThatCannotBeWrittenIsReportedAsFailed) {
    host_.QueueShot(dir_ / "no_such_folder" / "shot.png");
    // A failed shot does not stop the script: the read goes on to the end and throws the usual
    // quit request, and the failure shows only in ShotsFailed.
    EXPECT_THROW(host_.ReadKey(), QuitRequest);
    EXPECT_TRUE(host_.ShotsWritten().empty());
    ASSERT_EQ(host_.ShotsFailed().size(), 1u);
}

TEST_F(HeadlessHostTest, AnEmptyKeyIsRefused) {
    EXPECT_THROW(host_.QueueKey({}), std::invalid_argument);
    EXPECT_THROW(host_.QueueBusyKey({}), std::invalid_argument);
    // A refused key leaves no empty entry behind in the script.
    EXPECT_EQ(host_.ScriptLeft(), 0u);
}

TEST_F(HeadlessHostTest, PausesAdvanceTheVirtualClockAndTonesRecordTheirTime) {
    EXPECT_EQ(host_.NowMs(), 0);
    host_.StartTone(300);
    host_.Pause(100);
    host_.StartTone(600);
    host_.Pause(10);
    host_.StopTone();
    // A negative pause is recorded as 0 and does not turn the clock back, so the total stays 100 +
    // 10 = 110.
    host_.Pause(-5);
    EXPECT_EQ(host_.NowMs(), 110);
    EXPECT_EQ(host_.Pauses(), (std::vector<int>{100, 10, 0}));
    // Each tone carries the clock at its start, and stopping is recorded as a tone of frequency 0.
    EXPECT_EQ(host_.Tones(), (std::vector<ToneEvent>{{0, 300}, {100, 600}, {110, 0}}));
}

TEST_F(HeadlessHostTest, EachChangeOfThePictureIsPresentedOnce) {
    host_.QueueKey({kEnter});
    host_.Present();
    // Nothing has changed since the call before, so the display is not even captured a second
    // time.
    host_.Present();
    EXPECT_EQ(host_.FrameCount(), 1u);
    EXPECT_EQ(display_.Captures(), 1);

    display_.SetPixel(5, 6, 9);
    host_.Pause(1);
    // The pause and this call together add just one frame for the one changed pixel.
    host_.Present();
    EXPECT_EQ(host_.FrameCount(), 2u);
    EXPECT_EQ(IndexAt(host_.LastFrame(), 5, 6), 9);

    display_.SetPixel(5, 6, 10);
    // Waiting for a key presents a changed picture too, with no call to Present.
    EXPECT_EQ(host_.ReadKey(), kEnter);
    EXPECT_EQ(host_.FrameCount(), 3u);
    EXPECT_EQ(IndexAt(host_.LastFrame(), 5, 6), 10);
}

}  // namespace
}  // namespace vorelin
