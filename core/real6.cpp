/*
 * Converts doubles to and from the 6-byte format by splitting a number into a power of two and a
 * 40-bit significand whose top bit is implied. ToReal6 and FromReal6 share one set of constants
 * and mirror each other, so a change to the byte layout has to reach both. The rounding helper and
 * the range test are built on the same packing, while IntegerField is a separate saturating
 * conversion that never touches the packed form.
 */
#include "core/real6.h"

#include <cmath>
#include <limits>

namespace vorelin {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr int kMaxExponent = 255;

Real6Bytes Pack(int exponent, std::uint64_t fraction, bool negative) {
    Real6Bytes b{};
    b[0] = static_cast<std::uint8_t>(exponent);
    for (int i = 0; i < 4; ++i) {
        b[static_cast<std::size_t>(i + 1)] = static_cast<std::uint8_t>(fraction >> (8 * i));
    }
    b[5] = static_cast<std::uint8_t>(((fraction >> 32) & 0x7F) | (negative ? 0x80 : 0));
    return b;
}

}  // namespace

Real6Bytes ToReal6(double value) {
    if (std::isnan(value) || value == 0.0)
        return Real6Bytes{};
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    // 2^-128 is the value with exponent byte 1. Anything smaller would need byte 0 or less, and 0
    // is reserved for zero.
    if (magnitude < std::ldexp(1.0, 1 - kBias))
        return Real6Bytes{};
    if (std::isinf(magnitude))
        return Pack(kMaxExponent, kFractionMask, negative);

    int binaryExponent = 0;  // magnitude = m * 2^binaryExponent, 0.5 <= m < 1
    const double m = std::frexp(magnitude, &binaryExponent);
    // 40 significant bits: the hidden 1 and the fraction, rounded to nearest (ties to even).
    auto significand = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(m, kFractionBits + 1)));
    // For 1.0, frexp gives m = 0.5 and binaryExponent = 1, so the exponent byte is 129 and the
    // fraction is 0.
    int exponent = binaryExponent - 1 + kBias;
    // A mantissa just under 1 can round up to 2^40, one bit too many; halving it and raising the
    // exponent keeps the value.
    if (significand == 2 * kHiddenBit) {
        significand = kHiddenBit;
        ++exponent;
    }
    // Tested after the carry above, which can itself lift 255 to 256.
    if (exponent > kMaxExponent)
        return Pack(kMaxExponent, kFractionMask, negative);
    return Pack(exponent, significand & kFractionMask, negative);
}

double FromReal6(const Real6Bytes& bytes) {
    if (bytes[0] == 0)
        return 0.0;
    std::uint64_t fraction = std::uint64_t{bytes[5]} & 0x7F;
    for (int i = 4; i >= 1; --i)
        fraction = (fraction << 8) | bytes[static_cast<std::size_t>(i)];
    // The 40-bit integer fits a double's 53-bit significand, so neither the cast nor the scaling
    // rounds.
    const double magnitude =
        std::ldexp(static_cast<double>(kHiddenBit | fraction), bytes[0] - kBias - kFractionBits);
    return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

double RoundToReal6(double value) {
    return FromReal6(ToReal6(value));
}

bool HeldByReal6(double value) {
    if (!std::isfinite(value))
        return false;
    const double magnitude = std::fabs(value);
    const Real6Bytes largest = Pack(kMaxExponent, kFractionMask, false);
    return magnitude == 0 ||
           (magnitude >= std::ldexp(1.0, 1 - kBias) && magnitude <= FromReal6(largest));
}

std::int16_t IntegerField(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);  // halves away from zero
    // Saturating before the cast matters: converting an out-of-range double to an integer is
    // undefined behaviour.
    if (rounded <= std::numeric_limits<std::int16_t>::min()) {
        return std::numeric_limits<std::int16_t>::min();
    }
    if (rounded >= std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<std::int16_t>::max();
    }
    return static_cast<std::int16_t>(rounded);
}

}  // namespace vorelin
