#include "host/desktop/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

// On a machine without a sound device the sound library under SDL complains on stderr at
// every start; the speaker stays silent and says nothing. Each driver is tried, the one that
// talks the most (ALSA) among them; on a machine with sound the check holds as well.
TEST(Speaker, WithoutASoundDeviceNothingIsSaidOnStderr) {
    const std::filesystem::path dir = testing::FreshScratchDir("vorelin-speaker-");
    const std::filesystem::path said = dir / "stderr";
    for (const char* driver : {"alsa", "pulseaudio", "dummy"}) {
        SCOPED_TRACE(driver);
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        const int capture = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(capture, 0);
        ::dup2(capture, STDERR_FILENO);
        ::close(capture);
        {
            Speaker speaker(std::chrono::steady_clock::now());
            speaker.SetTone(440);
            speaker.SetTone(0);
        }
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        EXPECT_EQ(testing::FileContents(said), "");
    }
    ::unsetenv("SDL_AUDIODRIVER");
    testing::RemoveScratchDir(dir);
}

}  // namespace
}  // namespace vorelin
