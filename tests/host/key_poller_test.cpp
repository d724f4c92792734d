/*
 * Checks KeyPoller, which lets a busy program ask often for Esc while the host's keyboard is
 * tested just once per interval of calls. A test that finds keys reads them until Esc turns up or
 * none are left, and drops the others. CountingHost measures the number of tests and the keys left
 * over; HeadlessHost shows the same with keys scripted as pressed while busy.
 */
#include "host/key_poller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "host/headless_host.h"
#include "tests/host/fake_display.h"

namespace vorelin {
namespace {

constexpr std::uint8_t kEsc = static_cast<std::uint8_t>(KeyByte::Esc);
constexpr std::uint8_t kEnter = static_cast<std::uint8_t>(KeyByte::Enter);

// Counts the tests of the keyboard; keys are waiting from the start.
class CountingHost : public Host {
  public:
    explicit CountingHost(std::vector<std::uint8_t> keys = {}) : keys_(keys.begin(), keys.end()) {}
    int ReadKey() override {
        if (keys_.empty())
            throw QuitRequest{};
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    bool KeyWaiting() override {
        ++tests;
        return !keys_.empty();
    }
    void UnreadKeys(std::span<const std::uint8_t> bytes) override {
        keys_.insert(keys_.begin(), bytes.begin(), bytes.end());
    }
    void StartTone(int) override {}
    void StopTone() override {}
    void Pause(int) override {}
    double NowMs() override { return 0; }
    void Present() override {}

    std::size_t KeysLeft() const { return keys_.size(); }
    int tests = 0;

  private:
    std::deque<std::uint8_t> keys_;
};

TEST(KeyPollerTest, AsksTheHostOnTheFirstTestThenOnEveryIntervalthOne) {
    struct Case {
        int interval;
        int calls;
        int expectedTests;
    };
    // The first call tests, then each one an interval later: with interval 7, calls 1, 8 and 15
    // do, so 15 calls make 3 tests.
    const Case cases[] = {
        {1, 10, 10}, {7, 1, 1},  {7, 7, 1},
        {7, 8, 2},   {7, 15, 3}, {KeyPoller::kDefaultInterval, 1000, 8},
        {0, 5, 5},  // a nonsensical interval asks every time
    };
    for (const Case& c : cases) {
        CountingHost host;
        KeyPoller poller(host, c.interval);
        for (int i = 0; i < c.calls; ++i)
            EXPECT_FALSE(poller.EscPressed());
        EXPECT_EQ(host.tests, c.expectedTests) << "interval " << c.interval << ", " << c.calls;
    }
}

TEST(KeyPollerTest, ReportsEscAndDiscardsOtherKeysWithTheirScanCodes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> keys;
        bool esc;
        std::size_t keysLeft;
    };
    const Case cases[] = {
        {"nothing waiting", {}, false, 0},
        {"Esc alone", {kEsc}, true, 0},
        {"other keys only", {'a', kEnter, 0, 72}, false, 0},
        {"Esc after other keys", {'a', 0, 80, kEsc}, true, 0},
        {"keys after Esc are left", {kEsc, 'b', kEnter}, true, 2},
        // The scan code of an extended key is not a key of its own, whatever its value.
        {"scan code with the value of Esc", {0, kEsc}, false, 0},
    };
    for (const Case& c : cases) {
        CountingHost host(c.keys);
        // The interval is far longer than the single call made here, so all the discarding has to
        // happen within that one call.
        KeyPoller poller(host, 1000);
        EXPECT_EQ(poller.EscPressed(), c.esc) << c.name;
        EXPECT_EQ(host.KeysLeft(), c.keysLeft) << c.name;
    }
}

TEST(KeyPollerTest, SeesAKeyPressedWhileBusyOnTheFirstTest) {
    testing::FakeDisplay display;
    HeadlessHost host(display);
    host.QueueBusyKey({'x'});
    host.QueueBusyKey({kEsc});
    host.QueueKey({kEnter});
    KeyPoller poller(host);

    EXPECT_TRUE(poller.EscPressed()) << "busy keys are found by the very first test";
    EXPECT_EQ(host.ReadKey(), kEnter) << "the key for the next wait is left alone";

    // A new poller tests the keyboard on its first call, whereas the old one might still be inside
    // its interval and answer false without looking.
    KeyPoller later(host);
    EXPECT_FALSE(later.EscPressed());
}

}  // namespace
}  // namespace vorelin
