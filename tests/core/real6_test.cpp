/*
 * Checks the six-byte real format in both directions: doubles go through ToReal6 to bytes, bytes
 * come back through FromReal6, and RoundToReal6 gives the nearest value the format can hold. Fixed
 * encodings pin the byte layout and both ends of the range, and the random tests then check round
 * trips and rounding error over many values. Their generators have fixed seeds, so a failure
 * repeats on the next run. IntegerField, which turns a double into a 16-bit integer, is tested
 * last.
 */
#include "core/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace vorelin {
namespace {

// Exponent byte 0xFF, all 39 fraction bits set and the sign bit, the top bit of the last byte,
// clear: (2 - 2^-39) * 2^126.
constexpr Real6Bytes kLargest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};

TEST(Real6, KnownEncodings) {
    struct Case {
        double value;
        Real6Bytes bytes;
    };
    // The first byte is the exponent plus 129, and the leading one of the mantissa is not stored.
    // So 10.0 = 1.25 * 2^3 gives 129 + 3 = 0x84, and the fraction 0.25 is bit 0x20 of the last
    // byte, just below 0x40 for one half.
    const Case cases[] = {
        {1.0, {0x81, 0, 0, 0, 0, 0}},
        {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
        {0.5, {0x80, 0, 0, 0, 0, 0}},
        {2.0, {0x82, 0, 0, 0, 0, 0}},
        {10.0, {0x84, 0, 0, 0, 0, 0x20}},
        {0.0, {0, 0, 0, 0, 0, 0}},
        {std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},            // smallest
        {std::ldexp(2.0 - std::ldexp(1.0, -39), 126), kLargest},   // largest
        {1.0 + std::ldexp(1.0, -39), {0x81, 0x01, 0, 0, 0, 0}},    // last fraction bit
        {-(1.0 + std::ldexp(1.0, -1)), {0x81, 0, 0, 0, 0, 0xC0}},  // -1.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToReal6(c.value), c.bytes);
        EXPECT_EQ(FromReal6(c.bytes), c.value);
    }
}

TEST(Real6, ValuesOutsideTheFormat) {
    const double inf = std::numeric_limits<double>::infinity();
    Real6Bytes negativeLargest = kLargest;
    negativeLargest[5] |= 0x80;
    struct Case {
        double value;
        Real6Bytes bytes;
    };
    // These values do not come back, so the encoding alone is compared: too small becomes zero,
    // too large becomes the largest value of the same sign, and -0.0 loses its sign.
    const Case cases[] = {
        {-0.0, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
        {std::ldexp(1.0, -129), {}},
        {std::nextafter(std::ldexp(1.0, -128), 0.0), {}},  // rounding must not lift it
        {-std::ldexp(1.0, -200), {}},
        {1e300, kLargest},
        {inf, kLargest},
        {-inf, negativeLargest},
        {std::ldexp(1.0, 127), kLargest},
        {std::ldexp(2.0 - std::ldexp(1.0, -45), 126), kLargest},  // rounds up past the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToReal6(c.value), c.bytes);
    }
}

TEST(Real6, ZeroExponentMeansZeroWhateverTheOtherBytes) {
    EXPECT_EQ(FromReal6({0, 0xFF, 0x12, 0x34, 0x56, 0xFF}), 0.0);
}

TEST(Real6, RoundsToNearestFortyBits) {
    // The spacing of values just above 1.0: 39 stored fraction bits after the implied one.
    const double ulp = std::ldexp(1.0, -39);
    EXPECT_EQ(RoundToReal6(1.0 + 0.4 * ulp), 1.0);
    EXPECT_EQ(RoundToReal6(1.0 + 0.6 * ulp), 1.0 + ulp);
    EXPECT_EQ(RoundToReal6(1.0 + 0.5 * ulp), 1.0);            // tie to even
    EXPECT_EQ(RoundToReal6(1.0 + 1.5 * ulp), 1.0 + 2 * ulp);  // tie to even
    EXPECT_EQ(RoundToReal6(2.0 - 0.25 * ulp), 2.0);           // carries into the exponent
    EXPECT_EQ(ToReal6(2.0 - 0.25 * ulp), ToReal6(2.0));
}

TEST(Real6, EveryInt16IsExact) {
    // The counter is an int because a 16-bit one could never pass the maximum and end the loop.
    for (int v = std::numeric_limits<std::int16_t>::min();
         v <= std::numeric_limits<std::int16_t>::max(); ++v) {
        ASSERT_EQ(FromReal6(ToReal6(v)), v);
    }
}

TEST(Real6, EveryEncodedValueSurvivesBothWays) {
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        Real6Bytes b{};
        for (auto& byte : b)
            byte = static_cast<std::uint8_t>(random());
        // A zero exponent byte decodes to 0.0 and would encode back as six zeros, losing the other
        // bytes.
        if (b[0] == 0)
            b[0] = 1;
        ASSERT_EQ(ToReal6(FromReal6(b)), b);
    }
}

TEST(Real6, WiderValuesKeepFortySignificantBits) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-120, 120);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        if (v == 0.0)
            continue;
        // Between 2^e and 2^(e+1) the spacing is 2^(e-39), so rounding to nearest is off by at
        // most 2^(e-40), which is no more than |v| * 2^-40.
        ASSERT_LE(std::fabs(RoundToReal6(v) - v), std::fabs(v) * std::ldexp(1.0, -40)) << v;
    }
}

TEST(Real6, IntegerFieldRoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        std::int16_t expected;
    };
    // Results outside 16 bits stop at the nearest limit instead of wrapping, and NaN gives 0.
    const Case cases[] = {
        {2.5, 3},       {-2.5, -3},       {2.4999, 2},
        {-0.4, 0},      {100.0, 100},     {1e9, 32767},
        {-1e9, -32768}, {32767.4, 32767}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntegerField(c.value), c.expected) << c.value;
    }
}

}  // namespace
}  // namespace vorelin
