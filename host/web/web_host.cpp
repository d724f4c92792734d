#include "host/web/web_host.h"

#include <emscripten.h>

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/display.h"
#include "host/pointer_arrow.h"
#include "host/pointer_queue.h"
#include "host/web/browser_keys.h"
#include "host/web/clock_sampler.h"
#include "host/web/uploads.h"

// The page's side (host/web/page.js) of the calls below lives in the global VorelinPage. The
// bodies are JavaScript formatted as C++, so they keep to what reads the same in both (no ===).

// Shows width x height pixels of red, green, blue and alpha bytes.
EM_JS(void, vorelin_page_show, (const std::uint8_t* rgba, int width, int height),
      { VorelinPage.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, vorelin_page_show_text_mode, (), { VorelinPage.showTextMode(); });
// The oldest input event: numbers[0] its kind (0 none, 1 key, 2 pointer, 3 upload), then for a
// key its modifiers (1 Ctrl, 2 Alt, 4 Meta) and key + "\n" + code in text; for a pointer the
// action, x, y and notches.
EM_JS(int, vorelin_page_take_input, (int* numbers, char* text, int textCapacity),
      { return VorelinPage.takeInput(numbers, text, textCapacity); });
// An uploaded file's name in text and its bytes copied to `bytes` (at most `capacity`); the
// return value is its size.
EM_JS(int, vorelin_page_take_upload,
      (char* name, int nameCapacity, std::uint8_t* bytes, int capacity),
      { return VorelinPage.takeUpload(name, nameCapacity, bytes, capacity); });
EM_JS(int, vorelin_page_upload_size, (), { return VorelinPage.uploadSize(); });
EM_JS(void, vorelin_page_upload_done, (const char* message),
      { VorelinPage.uploadDone(UTF8ToString(message)); });
// Waits until an input event comes or the time is up.
EM_ASYNC_JS(void, vorelin_page_wait, (int milliseconds),
            { await VorelinPage.waitForInput(milliseconds); });
// Lets the browser handle its events and show the canvas, and comes straight back.
EM_ASYNC_JS(void, vorelin_page_yield, (), { await VorelinPage.yieldToBrowser(); });
// Writes the working directory to the browser's storage.
EM_ASYNC_JS(void, vorelin_page_keep_files, (), { await VorelinPage.keepFiles(); });
EM_JS(int, vorelin_page_hidden, (), { return VorelinPage.takeHidden() ? 1 : 0; });
EM_JS(void, vorelin_page_tone, (int hertz), { VorelinPage.tone(hertz); });
EM_JS(void, vorelin_page_toggle_fullscreen, (), { VorelinPage.toggleFullscreen(); });
// The program waits for a key with nothing typed ahead: the picture is what the person sees.
EM_JS(void, vorelin_page_waiting, (int waiting), { VorelinPage.setWaiting(waiting != 0); });

namespace vorelin {

namespace {

enum class InputKind { None = 0, Key = 1, Pointer = 2, Upload = 3 };
enum ModifierBit { kCtrl = 1, kAlt = 2, kMeta = 4 };

// Keys typed ahead while the program is busy; more are dropped rather than replayed for ages.
constexpr std::size_t kKeyBufferLimit = 64;
// While waiting for a key: how long one wait lasts before looking round.
constexpr int kWaitSliceMs = 100;
// While the program computes: how often the browser gets its turn (events, the canvas).
constexpr double kYieldIntervalMs = 25;
constexpr double kFrameIntervalMs = 1000.0 / 60;
// The person's work goes to the browser's storage once the keys have rested this long.
constexpr double kKeepAfterMs = 700;
constexpr int kKeyTextCapacity = 128;

class WebHost final : public Host {
  public:
    WebHost(GraphicsKernel& kernel, std::filesystem::path workDir, Language language)
        : kernel_(kernel), display_(kernel), workDir_(std::move(workDir)), language_(language) {
        SetPointerShape(kernel_, kArrowOutline, kArrowInner, 0, 0);
        SetPointerColours(kernel_, kPointerInnerColour, kPointerOutlineColour);
    }

    int ReadKey() override;
    bool KeyWaiting() override;
    void UnreadKeys(std::span<const std::uint8_t> bytes) override {
        keys_.insert(keys_.begin(), bytes.begin(), bytes.end());
    }
    void StartTone(int hertz) override { vorelin_page_tone(hertz); }
    void StopTone() override { vorelin_page_tone(0); }
    void Pause(int milliseconds) override;
    double NowMs() override { return emscripten_get_now(); }
    void Present() override { ShowIfChanged(); }

  private:
    void PullInput();
    void TakeKey(int modifiers, std::string_view keyAndCode);
    void TakePointer(const PointerEvent& event);
    void TakeUpload();
    void KeepWorkIfDue(bool now);
    void ShowIfChanged();
    // The browser has just had its turn.
    void Yielded() {
        lastYieldMs_ = NowMs();
        clockReads_.Restart(lastYieldMs_);
    }

    GraphicsKernel& kernel_;
    const Display& display_;
    std::filesystem::path workDir_;
    Language language_;
    std::deque<std::uint8_t> keys_;
    PointerQueue pointerEvents_;
    bool pointerShown_ = false;
    DisplayFrame frame_;
    std::vector<std::uint8_t> rgba_;
    bool frameShown_ = false;
    std::uint64_t shownRevision_ = 0;
    double lastShownMs_ = -kFrameIntervalMs;
    double lastYieldMs_ = 0;
    ClockSampler clockReads_;
    double lastKeyMs_ = 0;
    bool workUnkept_ = false;
};

int WebHost::ReadKey() {
    for (;;) {
        PullInput();
        if (keys_.empty() && !pointerEvents_.Empty()) {
            const std::vector<std::uint8_t> keys = KeysForPointer(pointerEvents_.Pop());
            keys_.insert(keys_.begin(), keys.begin(), keys.end());
            continue;
        }
        if (!keys_.empty()) {
            if (NowMs() - lastShownMs_ >= kFrameIntervalMs)
                ShowIfChanged();
            const std::uint8_t byte = keys_.front();
            keys_.pop_front();
            lastKeyMs_ = NowMs();
            workUnkept_ = true;
            return byte;
        }
        ShowIfChanged();
        vorelin_page_tone(0);
        KeepWorkIfDue(vorelin_page_hidden() != 0);
        vorelin_page_waiting(1);
        vorelin_page_wait(kWaitSliceMs);
        vorelin_page_waiting(0);
        Yielded();
    }
}

bool WebHost::KeyWaiting() {
    if (!clockReads_.Due())
        return !keys_.empty();
    const double now = NowMs();
    clockReads_.Read(now);
    if (now - lastYieldMs_ >= kYieldIntervalMs) {
        ShowIfChanged();
        vorelin_page_yield();
        Yielded();
        PullInput();
    }
    return !keys_.empty();
}

void WebHost::Pause(int milliseconds) {
    const double end = NowMs() + milliseconds;
    for (;;) {
        ShowIfChanged();
        const double left = end - NowMs();
        if (left <= 0)
            break;
        emscripten_sleep(static_cast<unsigned>(left + 0.5));
        Yielded();
    }
    PullInput();
}

void WebHost::PullInput() {
    std::array<int, 5> numbers{};
    std::array<char, kKeyTextCapacity> text{};
    for (;;) {
        const auto kind = static_cast<InputKind>(
            vorelin_page_take_input(numbers.data(), text.data(), static_cast<int>(text.size())));
        if (kind == InputKind::None)
            return;
        if (kind == InputKind::Key) {
            TakeKey(numbers[1], text.data());
        } else if (kind == InputKind::Pointer) {
            TakePointer(
                {static_cast<PointerAction>(numbers[1]), numbers[2], numbers[3], numbers[4]});
        } else if (kind == InputKind::Upload) {
            TakeUpload();
        }
    }
}

void WebHost::TakeKey(int modifiers, std::string_view keyAndCode) {
    const std::size_t split = keyAndCode.find('\n');
    const std::string_view key = keyAndCode.substr(0, split);
    const std::string_view code =
        split == std::string_view::npos ? std::string_view{} : keyAndCode.substr(split + 1);
    if (pointerShown_) {
        HidePointer(kernel_);
        pointerShown_ = false;
    }
    const BrowserKey translated = TranslateBrowserKey(
        key, code, {(modifiers & kCtrl) != 0, (modifiers & kAlt) != 0, (modifiers & kMeta) != 0});
    if (translated.action == BrowserKeyAction::ToggleFullscreen) {
        vorelin_page_toggle_fullscreen();
        return;
    }
    if (translated.action != BrowserKeyAction::Deliver)
        return;
    if (keys_.size() + translated.bytes.size() > kKeyBufferLimit)
        return;
    keys_.insert(keys_.end(), translated.bytes.begin(), translated.bytes.end());
}

void WebHost::TakePointer(const PointerEvent& event) {
    if (event.action == PointerAction::Move && event.x < 0) {
        // The pointer left the picture.
        if (pointerShown_)
            HidePointer(kernel_);
        pointerShown_ = false;
        return;
    }
    if (event.action != PointerAction::Wheel) {
        ShowPointer(kernel_, event.x, event.y);
        pointerShown_ = true;
    } else if (!pointerShown_) {
        return;
    }
    pointerEvents_.Push(event);
}

void WebHost::TakeUpload() {
    const int size = vorelin_page_upload_size();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size < 0 ? 0 : size));
    std::array<char, kKeyTextCapacity> name{};
    vorelin_page_take_upload(name.data(), static_cast<int>(name.size()), bytes.data(),
                             static_cast<int>(bytes.size()));
    const std::string message = StoreUpload(workDir_, name.data(), bytes, language_);
    vorelin_page_keep_files();
    vorelin_page_upload_done(message.c_str());
}

void WebHost::KeepWorkIfDue(bool now) {
    if (!workUnkept_ || (!now && NowMs() - lastKeyMs_ < kKeepAfterMs))
        return;
    workUnkept_ = false;
    SaveWork();
    vorelin_page_keep_files();
}

void WebHost::ShowIfChanged() {
    const std::uint64_t revision = display_.Revision();
    if (frameShown_ && revision == shownRevision_)
        return;
    display_.Capture(frame_);
    shownRevision_ = revision;
    frameShown_ = true;
    lastShownMs_ = NowMs();
    const std::size_t count =
        static_cast<std::size_t>(frame_.width) * static_cast<std::size_t>(frame_.height);
    if (frame_.textMode || count == 0 || frame_.pixels.size() != count) {
        vorelin_page_show_text_mode();
        return;
    }
    rgba_.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb& colour = frame_.palette[frame_.pixels[i] & 0x0F];
        rgba_[4 * i] = colour.r;
        rgba_[4 * i + 1] = colour.g;
        rgba_[4 * i + 2] = colour.b;
        rgba_[4 * i + 3] = 0xFF;
    }
    vorelin_page_show(rgba_.data(), frame_.width, frame_.height);
}

}  // namespace

std::unique_ptr<Host> CreateWebHost(GraphicsKernel& kernel, std::filesystem::path workDir,
                                    Language language) {
    return std::make_unique<WebHost>(kernel, std::move(workDir), language);
}

void KeepWebFiles() {
    vorelin_page_keep_files();
}

}  // namespace vorelin
