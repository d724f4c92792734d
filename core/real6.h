#pragma once

// Real6: the 6-byte binary floating-point format of every real in the program's files.
// Byte 0 is the exponent with bias 129 (0 means zero), bytes 1..4 and the low 7 bits of byte 5
// hold a 39-bit fraction below a hidden leading 1 (least significant byte first), and bit 7 of
// byte 5 is the sign.

#include <array>
#include <cstdint>

namespace vorelin {

using Real6Bytes = std::array<std::uint8_t, 6>;

// Rounds to the nearest Real6. Magnitudes below 2^-128 become zero; magnitudes too large
// (infinities included) become the largest Real6 of the same sign; a not-a-number becomes zero.
Real6Bytes ToReal6(double value);

// Exact: every Real6 value is representable as a double.
double FromReal6(const Real6Bytes& bytes);

// The value a Real6 holds when read back, i.e. FromReal6(ToReal6(value)).
double RoundToReal6(double value);

// Whether a Real6 holds the value up to its rounding: 0, or a finite magnitude from 2^-128 to
// the largest Real6 (about 2.9e-39 to 1.7e38). Any other value would come back as another.
bool HeldByReal6(double value);

// An integer field of a file: the real rounded to the nearest integer (halves away from zero),
// taken as a 16-bit value (saturated at the ends of the range; a not-a-number gives 0).
std::int16_t IntegerField(double value);

}  // namespace vorelin
