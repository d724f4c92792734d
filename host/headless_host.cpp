/*
 * Replays a queue of scripted keys, mouse events and shots against a virtual clock. Entries leave
 * the queue strictly from the front: ReadKey takes whatever comes next, while KeyWaiting takes
 * only a key marked as busy. Both move key bytes into one buffer, which is emptied before the
 * script is touched again. Shots are written from the frame Present last captured, so presenting
 * has to come first.
 */
#include "host/headless_host.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "host/png_writer.h"

namespace vorelin {

namespace {

// What a shot shows while the kernel has no picture (text mode): a black page.
constexpr int kBlankWidth = 640;
constexpr int kBlankHeight = 350;

// An empty key would make KeyWaiting answer true with nothing buffered, and the following ReadKey
// would go on to a later entry or quit.
void CheckKeyBytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        throw std::invalid_argument("a scripted key needs at least one byte");
}

}  // namespace

HeadlessHost::HeadlessHost(const Display& display) : display_(display) {}

void HeadlessHost::QueueKey(std::vector<std::uint8_t> bytes) {
    CheckKeyBytes(bytes);
    script_.emplace_back(ScriptKey{std::move(bytes), KeyTiming::AtWait});
}

void HeadlessHost::QueueBusyKey(std::vector<std::uint8_t> bytes) {
    CheckKeyBytes(bytes);
    script_.emplace_back(ScriptKey{std::move(bytes), KeyTiming::WhileBusy});
}

void HeadlessHost::QueuePointer(PointerEvent event) {
    script_.emplace_back(event);
}

void HeadlessHost::QueueShot(std::filesystem::path path) {
    script_.emplace_back(std::move(path));
}

void HeadlessHost::Press(const ScriptKey& key) {
    keyBuffer_.insert(keyBuffer_.end(), key.bytes.begin(), key.bytes.end());
}

int HeadlessHost::ReadKey() {
    // Bytes already pressed (the rest of an extended key, a key KeyWaiting found) come first:
    // the program does not wait for them.
    // A pointer event that stands for no key leaves the program waiting for the next entry.
    while (keyBuffer_.empty()) {
        Present();
        while (!script_.empty() && std::holds_alternative<std::filesystem::path>(script_.front())) {
            TakeShot(std::get<std::filesystem::path>(script_.front()));
            script_.pop_front();
        }
        // Checked after the shots, so those at the end of the script are still written before the
        // run ends.
        if (script_.empty())
            throw QuitRequest{};
        if (const auto* pointer = std::get_if<PointerEvent>(&script_.front())) {
            // Copied because the pointer refers into the entry that pop_front destroys.
            const PointerEvent event = *pointer;
            script_.pop_front();
            const std::vector<std::uint8_t> keys = KeysForPointer(event);
            keyBuffer_.insert(keyBuffer_.end(), keys.begin(), keys.end());
            continue;
        }
        Press(std::get<ScriptKey>(script_.front()));
        script_.pop_front();
    }
    const std::uint8_t byte = keyBuffer_.front();
    keyBuffer_.pop_front();
    return byte;
}

bool HeadlessHost::KeyWaiting() {
    if (!keyBuffer_.empty())
        return true;
    if (script_.empty())
        return endAsQuit_;
    // Only the front entry counts: a shot, a mouse event or an at-wait key hides busy keys queued
    // behind it until ReadKey has passed it.
    const auto* key = std::get_if<ScriptKey>(&script_.front());
    if (key == nullptr || key->timing != KeyTiming::WhileBusy)
        return false;
    Press(*key);
    script_.pop_front();
    return true;
}

void HeadlessHost::UnreadKeys(std::span<const std::uint8_t> bytes) {
    // Inserting as one range keeps the order: 0, 72 put back before a waiting 13 reads as 0, 72,
    // 13.
    keyBuffer_.insert(keyBuffer_.begin(), bytes.begin(), bytes.end());
}

void HeadlessHost::StartTone(int hertz) {
    tones_.push_back({nowMs_, std::max(hertz, 0)});
}

void HeadlessHost::StopTone() {
    tones_.push_back({nowMs_, 0});
}

void HeadlessHost::Pause(int milliseconds) {
    Present();
    // A negative pause is recorded as 0, so the clock never runs backwards.
    const int waited = std::max(milliseconds, 0);
    pauses_.push_back(waited);
    nowMs_ += waited;
}

void HeadlessHost::Present() {
    const std::uint64_t revision = display_.Revision();
    // The count test forces the first capture even when the display's revision equals the initial
    // 0.
    if (frameCount_ > 0 && revision == presentedRevision_)
        return;
    display_.Capture(lastFrame_);
    presentedRevision_ = revision;
    ++frameCount_;
}

void HeadlessHost::TakeShot(const std::filesystem::path& path) {
    bool written = false;
    if (lastFrame_.width > 0 && lastFrame_.height > 0 && !lastFrame_.textMode) {
        written = WriteDisplayPng(lastFrame_, path);
    } else {
        DisplayFrame blank;
        blank.width = kBlankWidth;
        blank.height = kBlankHeight;
        blank.pixels.assign(static_cast<std::size_t>(kBlankWidth * kBlankHeight), 0);
        written = WriteDisplayPng(blank, path);
    }
    (written ? shotsWritten_ : shotsFailed_).push_back(path);
}

}  // namespace vorelin
