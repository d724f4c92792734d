/*
 * Checks how numbers are turned into padded text and how typed text is turned back into numbers.
 * ParseReal gives 0 for text it rejects, which looks the same as a typed zero; IsTypedNumber is
 * what tells the two apart.
 */
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace vorelin {
namespace {

TEST(NumberFormat, Scientific) {
    // The width sets the number of decimals: seven columns go to the sign, first digit, point and
    // exponent, so width 12 leaves five decimals and width 8 leaves one. A blank stands in for a
    // plus sign, and negative zero prints like zero.
    const struct {
        double value;
        int width;
        const char* text;
    } cases[] = {
        {1234.56, 12, " 1.23456E+03"},  {-1234.56, 12, "-1.23456E+03"},
        {0.0, 12, " 0.00000E+00"},      {-0.0, 12, " 0.00000E+00"},
        {999999.7, 12, " 1.00000E+06"},  // the mantissa's rounding lifts the exponent
        {2.5e-39, 12, " 2.50000E-39"},  {1.0, 10, " 1.000E+00"},
        {-0.012345, 11, "-1.2345E-02"}, {7.0, 8, " 7.0E+00"},
        {1e100, 12, " 1.00000E+100"},  // three exponent digits widen the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatScientific(c.value, c.width), c.text) << c.value << " width " << c.width;
    }
}

TEST(NumberFormat, FixedAndInteger) {
    // Text is padded on the left up to the width and never cut. With no decimals the point goes as
    // well.
    EXPECT_EQ(FormatFixed(3.14159, 8, 3), "   3.142");
    EXPECT_EQ(FormatFixed(-2.5, 6, 1), "  -2.5");
    EXPECT_EQ(FormatFixed(123456.0, 4, 1), "123456.0");  // wider when the number needs it
    EXPECT_EQ(FormatFixed(0.0, 5, 2), " 0.00");
    EXPECT_EQ(FormatFixed(2.0, 3, 0), "  2");
    EXPECT_EQ(FormatInteger(7, 2), " 7");
    EXPECT_EQ(FormatInteger(-15, 5), "  -15");
    EXPECT_EQ(FormatInteger(12345, 2), "12345");
}

TEST(NumberFormat, ParseReal) {
    // Leading blanks are accepted but a trailing one is not, and a value too large for a double is
    // rejected.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},
        {"  -2", -2},
        {"+3.25", 3.25},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"-1.5E-2", -0.015},
        // not numbers
        {"1.2.3", 0},
        {"-", 0},
        {"", 0},
        {"   ", 0},
        {".", 0},
        {"+-1", 0},
        {"1-", 0},
        {"12 ", 0},
        {"abc", 0},
        {"nan", 0},
        {"inf", 0},
        {"1e999", 0},
        {"--1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseReal(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberFormat, TypedNumbers) {
    for (const char* text : {"0", "-1.5", "+2", ".5", "5.", "1E3", "1e+3", "-2.5e-12", "0.0",
                             "0e999", "1e-310", "12345678901"}) {
        EXPECT_TRUE(IsTypedNumber(text)) << '"' << text << '"';
    }
    // "1e-400" is refused because its non-zero digits would shrink to zero, whereas "0e999" above
    // really is zero and "1e-310" is still representable as a subnormal.
    for (const char* text : {"", "-", ".", "+.", "1.2.3", "1e", "1e+", "e5", "1e5.5", "--1", "1-",
                             "1e999", "1e-400", "1 "}) {
        EXPECT_FALSE(IsTypedNumber(text)) << '"' << text << '"';
    }
    // A typed number converts as ever.
    EXPECT_EQ(ParseReal("1E3"), 1000);
    EXPECT_EQ(ParseReal("-2.5e-12"), -2.5e-12);
}

}  // namespace
}  // namespace vorelin
