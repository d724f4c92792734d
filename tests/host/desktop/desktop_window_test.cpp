// The desktop window under a virtual display (Xvfb): mouse events in window coordinates reach
// the waiting screen's pointer handler as points of the 640 x 350 picture, through the window's
// scaling and letterboxing, in a resized window and in full screen; the kernel's pointer shows
// on a move and goes on a key.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/kernel.h"
#include "host/desktop/desktop_host.h"

extern char** environ;

namespace vorelin {
namespace {

constexpr char kXvfb[] = "/usr/bin/Xvfb";
constexpr int kScreenW = 1280;
constexpr int kScreenH = 1024;

// An X server of its own on a free display number, ended with the object.
class VirtualDisplay {
  public:
    bool Start() {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        const std::string screen =
            std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24";
        std::vector<std::string> args = {kXvfb, "-displayfd", fd,          "-screen",
                                         "0",   screen,       "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid_, kXvfb, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            pid_ = 0;
            return false;
        }
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return false;
        display_ = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    const std::string& Name() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};

struct Seen {
    int x = 0;
    int y = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Records the events and answers each click with the key 'c'.
class RecordingPointer final : public PointerHandler {
  public:
    std::vector<std::uint8_t> KeysFor(const PointerEvent& event) override {
        seen.push_back(event);
        if (event.action == PointerAction::Click)
            return {'c'};
        return {};
    }
    std::vector<PointerEvent> seen;
};

class DesktopWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kXvfb))
            GTEST_SKIP() << "no Xvfb to open a window on";
        ASSERT_TRUE(xvfb_.Start());
        ::setenv("DISPLAY", xvfb_.Name().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        OpenGraphics(kernel_, 1);
        ShowPage(kernel_, 0);
        SetColor(kernel_, 4);
        FillRect(kernel_, 0, 0, 639, 349);
        std::string error;
        host_ = CreateDesktopHost(kernel_, error);
        ASSERT_NE(host_, nullptr) << error;
        window_ = SDL_GetWindowFromID(1);
        ASSERT_NE(window_, nullptr);
        host_->SetPointerHandler(&pointer_);
    }
    void TearDown() override {
        if (host_)
            host_->SetPointerHandler(nullptr);
        host_.reset();
    }

    // A pixel of the displayed page.
    int Shown(int x, int y) {
        DisplayFrame frame;
        kernel_.Capture(frame);
        return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
    }

    // Lets the window settle into the size asked for.
    bool WaitForSize(int w, int h) {
        for (int i = 0; i < 100; ++i) {
            host_->Pause(20);
            int cw = 0;
            int ch = 0;
            SDL_GetWindowSize(window_, &cw, &ch);
            if (cw == w && ch == h)
                return true;
        }
        return false;
    }

    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(window_);
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = SDL_GetWindowID(window_);
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = SDL_PRESSED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    // Clicks at each window point (the last one on the picture) and returns the picture points
    // of the clicks the handler was given (the X server's own pointer may add moves).
    std::vector<Seen> Clicks(const std::vector<std::pair<int, int>>& points) {
        pointer_.seen.clear();
        for (const auto& [x, y] : points)
            PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        EXPECT_EQ(host_->ReadKey(), 'c');
        std::vector<Seen> seen;
        for (const PointerEvent& e : pointer_.seen)
            if (e.action == PointerAction::Click)
                seen.push_back({e.x, e.y});
        return seen;
    }

    VirtualDisplay xvfb_;
    GraphicsKernel kernel_;
    std::unique_ptr<Host> host_;
    SDL_Window* window_ = nullptr;
    RecordingPointer pointer_;
};

TEST_F(DesktopWindowTest, ClicksInAScaledWindowFindThePicturesPixels) {
    // 1200 x 600: the picture 800 x 600 from x = 200, 1.25 window pixels a column and 600/350
    // a line; black bars left and right.
    SDL_SetWindowSize(window_, 1200, 600);
    ASSERT_TRUE(WaitForSize(1200, 600));
    EXPECT_EQ(Clicks({{199, 300}, {1000, 300}, {600, 300}}), (std::vector<Seen>{{320, 175}}));
    EXPECT_EQ(Clicks({{200, 0}}), (std::vector<Seen>{{0, 0}}));
    EXPECT_EQ(Clicks({{999, 599}}), (std::vector<Seen>{{639, 349}}));
    EXPECT_EQ(Clicks({{325, 120}}), (std::vector<Seen>{{100, 70}}));
}

TEST_F(DesktopWindowTest, ClicksInFullScreenFindThePicturesPixels) {
    // Alt+Enter: the whole 1280 x 1024 screen, the picture 1280 x 960 from y = 32.
    SDL_Event alt{};
    alt.type = SDL_KEYDOWN;
    alt.key.windowID = SDL_GetWindowID(window_);
    alt.key.state = SDL_PRESSED;
    alt.key.keysym.sym = SDLK_RETURN;
    alt.key.keysym.scancode = SDL_SCANCODE_RETURN;
    alt.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&alt);
    ASSERT_TRUE(WaitForSize(kScreenW, kScreenH));
    EXPECT_NE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(Clicks({{640, 31}, {640, 992}, {640, 512}}), (std::vector<Seen>{{320, 175}}));
    EXPECT_EQ(Clicks({{0, 32}}), (std::vector<Seen>{{0, 0}}));
    EXPECT_EQ(Clicks({{1279, 991}}), (std::vector<Seen>{{639, 349}}));
}

TEST_F(DesktopWindowTest, TheKernelsPointerShowsOnAMoveAndGoesOnAKey) {
    SDL_SetWindowSize(window_, 1200, 600);
    ASSERT_TRUE(WaitForSize(1200, 600));
    // The X server's pointer moved onto the picture's (320, 175).
    SDL_WarpMouseInWindow(window_, 600, 300);
    for (int i = 0; i < 50 && Shown(321, 177) != 15; ++i)
        host_->Pause(20);
    PushMouse(SDL_MOUSEBUTTONDOWN, 600, 300);
    EXPECT_EQ(host_->ReadKey(), 'c');
    ASSERT_FALSE(pointer_.seen.empty());
    EXPECT_EQ(pointer_.seen.front(), (PointerEvent{PointerAction::Move, 320, 175, 0}));
    // The arrow's tip: black outline, white inside below it, the red page around.
    EXPECT_EQ(Shown(320, 175), 0);
    EXPECT_EQ(Shown(321, 177), 15);
    EXPECT_EQ(Shown(318, 175), 4);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window_);
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_RETURN;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&key);
    EXPECT_EQ(host_->ReadKey(), 13);
    for (int y = 175; y < 175 + 16; ++y)
        for (int x = 320; x < 320 + 16; ++x)
            EXPECT_EQ(Shown(x, y), 4) << x << ' ' << y;
}

}  // namespace
}  // namespace vorelin
