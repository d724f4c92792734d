#pragma once

// The host for tests and scripted runs: keys come from a script, time is virtual, tones are
// recorded, and pictures of the displayed page can be written as PNG files on the way.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <variant>
#include <vector>

#include "graphics/display.h"
#include "host/host.h"

namespace vorelin {

struct ToneEvent {
    double timeMs = 0;
    int hertz = 0;  // 0: the speaker was switched off
    friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

class HeadlessHost : public Host {
  public:
    explicit HeadlessHost(const Display& display);

    // The script, taken in the order it was queued.
    // A key pressed when the program next waits for one (ReadKey); KeyWaiting does not see it.
    // bytes: one plain byte, or 0 followed by a scan code.
    void QueueKey(std::vector<std::uint8_t> bytes);
    // A key pressed while the program is busy: the next KeyWaiting finds it, and if none comes
    // first, the next ReadKey takes it.
    void QueueBusyKey(std::vector<std::uint8_t> bytes);
    // A mouse event when the program next waits for a key: the installed pointer handler turns
    // it into keys then (none when no handler is installed or the event means nothing there).
    // The headless host draws no pointer, so shots show none.
    void QueuePointer(PointerEvent event);
    // A picture of the displayed page, taken when the program next waits for a key.
    void QueueShot(std::filesystem::path path);

    // From now on the end of the script is seen by KeyWaiting too, as a closed window is: a
    // long computation polling the keys then stops and reaches the ReadKey that ends the run.
    // Without it a computation the script leaves running runs to its end.
    void SeeTheEndOfTheScriptWhileBusy() { endAsQuit_ = true; }

    // Throws QuitRequest once the script holds nothing more to read.
    int ReadKey() override;
    bool KeyWaiting() override;
    void UnreadKeys(std::span<const std::uint8_t> bytes) override;
    void StartTone(int hertz) override;
    void StopTone() override;
    void Pause(int milliseconds) override;
    double NowMs() override { return nowMs_; }
    void Present() override;

    const std::vector<ToneEvent>& Tones() const { return tones_; }
    const std::vector<int>& Pauses() const { return pauses_; }
    // Pictures presented so far (each change of the display counts once) and the last of them.
    std::uint64_t FrameCount() const { return frameCount_; }
    const DisplayFrame& LastFrame() const { return lastFrame_; }
    const std::vector<std::filesystem::path>& ShotsWritten() const { return shotsWritten_; }
    const std::vector<std::filesystem::path>& ShotsFailed() const { return shotsFailed_; }
    // Script entries not yet reached.
    std::size_t ScriptLeft() const { return script_.size(); }

  private:
    enum class KeyTiming { AtWait, WhileBusy };
    struct ScriptKey {
        std::vector<std::uint8_t> bytes;
        KeyTiming timing;
    };
    using ScriptEntry = std::variant<ScriptKey, std::filesystem::path, PointerEvent>;

    void Press(const ScriptKey& key);
    void TakeShot(const std::filesystem::path& path);

    const Display& display_;
    std::deque<ScriptEntry> script_;
    std::deque<std::uint8_t> keyBuffer_;  // bytes pressed but not yet read
    bool endAsQuit_ = false;
    double nowMs_ = 0;
    std::vector<ToneEvent> tones_;
    std::vector<int> pauses_;
    std::uint64_t frameCount_ = 0;
    std::uint64_t presentedRevision_ = 0;
    DisplayFrame lastFrame_;
    std::vector<std::filesystem::path> shotsWritten_;
    std::vector<std::filesystem::path> shotsFailed_;
};

}  // namespace vorelin
