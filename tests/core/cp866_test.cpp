/*
 * Checks conversion between UTF-8 and code page 866, for literals at compile time and for strings
 * at run time.
 */
#include "core/cp866.h"

#include <gtest/gtest.h>

namespace vorelin {
namespace {

TEST(Cp866, CompileTimeLiteralGivesCodePageBytes) {
    constexpr auto text = "Выход ↑↓→←"_cp866;
    const std::string expected = "\x82\xEB\xE5\xAE\xA4 \x18\x19\x1A\x1B";
    EXPECT_EQ(text.view(), expected);
}

TEST(Cp866, RoundTripsEveryByteAboveControlCodes) {
    std::string all;
    for (int b = 0x18; b < 0x100; ++b) {
        // 0x18 to 0x1B hold the arrows and stay in; the four codes after them are left out.
        if (b >= 0x1C && b < 0x20)
            continue;
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(all)), all);
}

TEST(Cp866, UnknownCharacterBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp866("a€b"), "a?b");
}

}  // namespace
}  // namespace vorelin
