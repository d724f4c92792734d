/*
 * Feeds fixed and random texts to DecimalFromCharsByStrtod and to std::from_chars, and compares
 * where each stopped, its error code and the value it left.
 */
#include "core/decimal_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace vorelin {
namespace {

// The browser build's way must read every text as std::from_chars does: the same prefix, the
// same error and the same double, bit for bit.
void ExpectSameAsFromChars(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Both results start from the same marker, so for text such as "abc", where from_chars stores
    // nothing, the other reader must leave its output alone too.
    double expected = -7.0;
    double actual = -7.0;
    const auto want = std::from_chars(first, last, expected, std::chars_format::general);
    const auto got = DecimalFromCharsByStrtod(first, last, actual);
    EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
    EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
    // NaNs can differ in sign or payload, so only being NaN is compared.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
    } else {
        // Comparing bits tells -0.0 from 0.0, which == would not.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
            << '"' << text << '"';
    }
}

TEST(DecimalChars, ReadsEveryFormAsFromCharsDoes) {
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, so it must round to the even one,
    // 9007199254740992.
    const std::vector<std::string> texts = {
        "0",
        "1.5",
        "-2.25e3",
        ".5",
        "5.",
        "-.5e-2",
        "1e",
        "1e+",
        "1e-5x",
        "1.2.3",
        "abc",
        "",
        "-",
        "-.",
        ".",
        "e5",
        "+5",
        " 5",
        "5 ",
        "inf",
        "-Infinity",
        "INF",
        "nan",
        "0x10",
        "1E5",
        "00012.50",
        "1e0400",
        "-1e400",
        "0.1",
        "1.7976931348623157e308",
        "123456789012345678901234567890",
        "2.2250738585072014e-308",
        "0.30000000000000004",
        "9007199254740993",
        "1.00000000000000011102230246251565404236316680908203125",
    };
    for (const std::string& text : texts)
        ExpectSameAsFromChars(text);
}

TEST(DecimalChars, RoundsRandomNumbersAsFromChars) {
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::uniform_int_distribution<int> digits(1, 25);
    for (int i = 0; i < 2000; ++i) {
        char text[64];
        // With one digit, 9.7 prints as 1e+01, giving texts like "1e+01e5", where reading must
        // stop at the second e.
        std::snprintf(text, sizeof text, "%.*ge%d", digits(random), mantissa(random),
                      exponent(random));
        ExpectSameAsFromChars(text);
    }
}

}  // namespace
}  // namespace vorelin
