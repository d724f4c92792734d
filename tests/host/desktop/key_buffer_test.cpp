/*
 * Feeds key-down, text and other events into a KeyBuffer and pops the bytes to see how a keypad
 * press settles. The movement 0, 72 is stored at key down. A digit arriving next replaces it while
 * it is unread, is typed as well after another event, and is dropped once its first byte was read.
 */
#include "host/desktop/key_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorelin {
namespace {

std::vector<std::uint8_t> Drain(KeyBuffer& keys) {
    std::vector<std::uint8_t> out;
    while (!keys.Empty())
        out.push_back(keys.Pop());
    return out;
}

TranslatedKey KeypadUp() {
    return TranslateKeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, false);
}

TEST(KeyBuffer, KeypadKeyMovesUnlessItsDigitFollows) {
    struct Case {
        const char* name;
        bool textFollows;
        bool otherEventBetween;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {"NumLock off: no text, the movement", false, false, {0, 72}},
        {"NumLock on: the digit instead", true, false, {'8'}},
        {"text after another event is typed too", true, true, {0, 72, '8'}},
    };
    for (const Case& c : cases) {
        KeyBuffer keys(64);
        keys.OnKeyDown(KeypadUp());
        if (c.otherEventBetween)
            keys.OnOtherEvent();
        if (c.textFollows)
            keys.OnText("8");
        EXPECT_EQ(Drain(keys), c.expected) << c.name;
    }
}

TEST(KeyBuffer, DigitIsDroppedOnceTheMovementWasRead) {
    KeyBuffer keys(64);
    keys.OnKeyDown(KeypadUp());
    EXPECT_EQ(keys.Pop(), 0);
    keys.OnText("8");
    EXPECT_EQ(Drain(keys), (std::vector<std::uint8_t>{72}));
}

TEST(KeyBuffer, KeysAheadOfTheKeypadKeyStay) {
    KeyBuffer keys(64);
    keys.OnText("1");
    keys.OnKeyDown(KeypadUp());
    // Taking '1' leaves the movement behind it untouched, so the digit can still replace both of
    // its bytes.
    EXPECT_EQ(keys.Pop(), '1');
    keys.OnText("8");
    EXPECT_EQ(Drain(keys), (std::vector<std::uint8_t>{'8'}));
}

TEST(KeyBuffer, UnreadBytesGoInFrontEvenWhenFull) {
    KeyBuffer keys(2);
    keys.OnKeyDown(KeypadUp());
    const std::vector<std::uint8_t> kept = {'x', 13};
    keys.Unread(kept);
    EXPECT_EQ(Drain(keys), (std::vector<std::uint8_t>{'x', 13, 0, 72}));
}

TEST(KeyBuffer, ForgetsBytesBeyondItsLimit) {
    // "ab" leaves one place of three; the movement is dropped whole, never as a lone 0, and "c"
    // then fits.
    KeyBuffer keys(3);
    keys.OnText("ab");
    keys.OnKeyDown(KeypadUp());  // two bytes: no room
    keys.OnText("c");
    EXPECT_EQ(Drain(keys), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

}  // namespace
}  // namespace vorelin
