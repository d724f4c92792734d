#include "host/desktop/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "host/desktop/key_buffer.h"
#include "host/desktop/key_translation.h"
#include "host/desktop/speaker.h"
#include "host/frame_conversion.h"
#include "host/frame_layout.h"
#include "host/pointer_arrow.h"
#include "host/pointer_queue.h"

namespace vorelin {

namespace {

constexpr const char* kWindowTitle = "vorelin";
// Room left on the desktop for the window's title bar and frame.
constexpr int kDecorationAllowance = 64;
constexpr PixelSize kMinimumWindow{320, 240};
// Keys typed ahead while the program is busy; more are dropped rather than replayed for ages.
constexpr std::size_t kKeyBufferLimit = 64;
// While waiting for a key: how often to look round (quit requests from signals, idle speaker).
constexpr int kWaitSliceMs = 100;
// While the program computes: how often KeyWaiting reads events and shows the picture.
constexpr double kPumpIntervalMs = 4;
constexpr double kFrameIntervalMs = 1000.0 / 60;

// The picture's size on a 4:3 monitor: the width kept, the lines stretched (640 x 480).
PixelSize LogicalSize(int frameWidth) {
    return {frameWidth, frameWidth * kDisplayRatio.h / kDisplayRatio.w};
}

class DesktopHost final : public Host {
  public:
    explicit DesktopHost(GraphicsKernel& kernel)
        : kernel_(kernel), display_(kernel), epoch_(std::chrono::steady_clock::now()) {}
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window; false with `error` set when it cannot.
    bool Open(std::string& error);

    int ReadKey() override;
    bool KeyWaiting() override;
    void UnreadKeys(std::span<const std::uint8_t> bytes) override { keys_.Unread(bytes); }
    void StartTone(int hertz) override;
    void StopTone() override;
    void Pause(int milliseconds) override;
    double NowMs() override;
    void Present() override { ShowIfChanged(); }

  private:
    void HandleEvent(const SDL_Event& event);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    void HandleText(const char* text);
    void HandleMouse(const SDL_Event& event);
    // The picture's pixel under a window point, if any.
    std::optional<FramePoint> PictureAt(int wx, int wy);
    void HidePointerNow();
    // Turns the oldest mouse event into the keys it stands for on the waiting screen.
    void TranslatePointer();
    // Waits up to timeoutMs for events and handles all that came.
    void WaitForEvents(int timeoutMs);
    void DrainEvents();
    void ShowIfChanged();
    void UploadFrame();
    void Draw();
    void ToggleFullscreen();

    GraphicsKernel& kernel_;
    const Display& display_;
    const std::chrono::steady_clock::time_point epoch_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    PixelSize textureSize_{};
    std::unique_ptr<Speaker> speaker_;

    DisplayFrame frame_;
    bool frameShown_ = false;  // the texture holds a picture of shownRevision_
    std::uint64_t shownRevision_ = 0;
    bool redrawNeeded_ = true;  // the window lost its contents (exposed, resized)
    double lastPumpMs_ = -kPumpIntervalMs;
    double lastShownMs_ = -kFrameIntervalMs;

    KeyBuffer keys_{kKeyBufferLimit};
    bool quitRequested_ = false;

    PointerQueue pointerEvents_;
    bool pointerShown_ = false;
    FramePoint pointerAt_{};
};

bool DesktopHost::Open(std::string& error) {
    auto fail = [&error](const char* what, bool withReason) {
        std::string reason = withReason ? SDL_GetError() : "";
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        error = std::string("vorelin: ") + what + (reason.empty() ? "" : " (" + reason + ")") +
                "; without a display, run the program headless with vorelin-replay";
        return false;
    };
    // SDL turns SIGINT and SIGTERM into a quit event, which ends the program like closing the
    // window does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // Only drivers that show something: SDL would otherwise fall back to an invisible window.
    // Wayland is tried only where a session could have one; its library complains on standard
    // error otherwise, and the person should see one clear line.
    const bool waylandPossible =
        std::getenv("WAYLAND_DISPLAY") != nullptr || std::getenv("XDG_RUNTIME_DIR") != nullptr;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, waylandPossible ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("no display to open a window on", false);
    videoStarted_ = true;

    SDL_Rect usable{};
    PixelSize area{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        area = {usable.w - kDecorationAllowance / 4, usable.h - kDecorationAllowance};
    }
    const PixelSize size = InitialWindowSize(LogicalSize(640), area);
    window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr)
        return fail("cannot open a window", true);
    SDL_SetWindowMinimumSize(window_, kMinimumWindow.w, kMinimumWindow.h);

    // No vertical sync: presenting must never hold up the program's drawing.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr)
        return fail("cannot draw into the window", true);

    // The button's release means nothing here; it would only wake the key wait.
    SDL_EventState(SDL_MOUSEBUTTONUP, SDL_IGNORE);
    // The kernel draws the pointer, the system's own stays out of the picture.
    SDL_ShowCursor(SDL_DISABLE);
    SetPointerShape(kernel_, kArrowOutline, kArrowInner, 0, 0);
    SetPointerColours(kernel_, kPointerInnerColour, kPointerOutlineColour);
    speaker_ = std::make_unique<Speaker>(epoch_);
    SDL_StartTextInput();
    ShowIfChanged();
    return true;
}

DesktopHost::~DesktopHost() {
    speaker_.reset();
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

double DesktopHost::NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch_)
        .count();
}

int DesktopHost::ReadKey() {
    for (;;) {
        if (quitRequested_)
            throw QuitRequest{};
        if (keys_.Empty() && !pointerEvents_.Empty()) {
            TranslatePointer();
            continue;
        }
        if (!keys_.Empty()) {
            // Typed ahead: the program need not wait, but the picture still follows.
            if (NowMs() - lastShownMs_ >= kFrameIntervalMs)
                ShowIfChanged();
            return keys_.Pop();
        }
        ShowIfChanged();
        speaker_->Rest();
        WaitForEvents(kWaitSliceMs);
    }
}

bool DesktopHost::KeyWaiting() {
    const double now = NowMs();
    if (now - lastPumpMs_ >= kPumpIntervalMs) {
        lastPumpMs_ = now;
        DrainEvents();
    }
    if (now - lastShownMs_ >= kFrameIntervalMs)
        ShowIfChanged();
    // A quit request counts as a key, so a long computation soon reaches a ReadKey.
    return quitRequested_ || !keys_.Empty();
}

void DesktopHost::StartTone(int hertz) {
    speaker_->SetTone(hertz);
}

void DesktopHost::StopTone() {
    speaker_->SetTone(0);
}

void DesktopHost::Pause(int milliseconds) {
    const double end = NowMs() + milliseconds;
    for (;;) {
        ShowIfChanged();
        const double left = end - NowMs();
        if (left <= 0)
            break;
        WaitForEvents(static_cast<int>(std::ceil(left)));
    }
}

void DesktopHost::WaitForEvents(int timeoutMs) {
    // Given an event to fill, SDL really sleeps until an event or the timeout.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
        HandleEvent(event);
        DrainEvents();
    }
}

void DesktopHost::DrainEvents() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        HandleEvent(event);
    }
}

void DesktopHost::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_TEXTINPUT && event.type != SDL_KEYDOWN)
        keys_.OnOtherEvent();
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                quitRequested_ = true;
            redrawNeeded_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            frameShown_ = false;  // the texture's contents are gone
            redrawNeeded_ = true;
            break;
        case SDL_KEYDOWN:
            HidePointerNow();
            HandleKeyDown(event.key);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
            HandleMouse(event);
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            break;
        default:
            break;
    }
}

void DesktopHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
    const TranslatedKey translated =
        TranslateKeyDown(key.keysym.sym, key.keysym.scancode, key.keysym.mod, key.repeat != 0);
    keys_.OnKeyDown(translated);
    if (translated.action == KeyAction::ToggleFullscreen)
        ToggleFullscreen();
}

void DesktopHost::HandleText(const char* text) {
    keys_.OnText(text);
}

std::optional<FramePoint> DesktopHost::PictureAt(int wx, int wy) {
    if (frame_.textMode || frame_.width <= 0 || frame_.height <= 0)
        return std::nullopt;
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    return FramePointAt(wx, wy, {windowW, windowH}, {outW, outH}, {frame_.width, frame_.height});
}

void DesktopHost::HandleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEWHEEL) {
        const int notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches != 0 && pointerShown_)
            pointerEvents_.Push({PointerAction::Wheel, pointerAt_.x, pointerAt_.y, notches});
        return;
    }
    const bool motion = event.type == SDL_MOUSEMOTION;
    const std::optional<FramePoint> at = motion ? PictureAt(event.motion.x, event.motion.y)
                                                : PictureAt(event.button.x, event.button.y);
    if (!at) {
        HidePointerNow();
        return;
    }
    pointerAt_ = *at;
    ShowPointer(kernel_, at->x, at->y);
    pointerShown_ = true;
    if (motion) {
        pointerEvents_.Push({PointerAction::Move, at->x, at->y, 0});
    } else if (event.button.button == SDL_BUTTON_LEFT) {
        pointerEvents_.Push({PointerAction::Click, at->x, at->y, 0});
    } else if (event.button.button == SDL_BUTTON_RIGHT) {
        pointerEvents_.Push({PointerAction::RightClick, at->x, at->y, 0});
    }
}

void DesktopHost::HidePointerNow() {
    if (!pointerShown_)
        return;
    HidePointer(kernel_);
    pointerShown_ = false;
}

void DesktopHost::TranslatePointer() {
    const PointerEvent event = pointerEvents_.Pop();
    // Translated only when no key is waiting, so the keys go in as if just typed.
    const std::vector<std::uint8_t> keys = KeysForPointer(event);
    keys_.Unread(keys);
}

void DesktopHost::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redrawNeeded_ = true;
}

void DesktopHost::ShowIfChanged() {
    const std::uint64_t revision = display_.Revision();
    const bool changed = !frameShown_ || revision != shownRevision_;
    if (!changed && !redrawNeeded_)
        return;
    if (changed) {
        display_.Capture(frame_);
        shownRevision_ = revision;
        UploadFrame();
        frameShown_ = true;
    }
    Draw();
    redrawNeeded_ = false;
    lastShownMs_ = NowMs();
}

void DesktopHost::UploadFrame() {
    const bool hasPicture = !frame_.textMode && frame_.width > 0 && frame_.height > 0 &&
                            frame_.pixels.size() == static_cast<std::size_t>(frame_.width) *
                                                        static_cast<std::size_t>(frame_.height);
    if (!hasPicture) {
        if (texture_ != nullptr)
            SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        textureSize_ = {};
        return;
    }
    if (texture_ == nullptr || textureSize_ != PixelSize{frame_.width, frame_.height}) {
        if (texture_ != nullptr)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frame_.width, frame_.height);
        if (texture_ == nullptr) {
            textureSize_ = {};
            return;
        }
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        textureSize_ = {frame_.width, frame_.height};
    }
    void* pixels = nullptr;
    int pitchBytes = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitchBytes) != 0)
        return;
    ConvertFrameToArgb(frame_, static_cast<std::uint32_t*>(pixels),
                       pitchBytes / static_cast<int>(sizeof(std::uint32_t)));
    SDL_UnlockTexture(texture_);
}

void DesktopHost::Draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
        int outW = 0;
        int outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        const PixelRect place = LetterboxRect(outW, outH);
        const SDL_Rect destination{place.x, place.y, place.w, place.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Host> CreateDesktopHost(GraphicsKernel& kernel, std::string& error) {
    auto host = std::make_unique<DesktopHost>(kernel);
    if (!host->Open(error))
        return nullptr;
    error.clear();
    return host;
}

}  // namespace vorelin
