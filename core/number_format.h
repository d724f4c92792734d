#pragma once

// The two number forms of the screens and printouts, and the conversion of typed text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorelin {

// Scientific notation in `width` characters: a sign position (blank or "-"), one digit, ".",
// width - 7 digits, "E", the exponent's sign and two digits. FormatScientific(1234.56, 12) is
// " 1.23456E+03". An exponent of three digits makes the text one character wider.
std::string FormatScientific(double value, int width);

// Fixed point with `decimals` decimals, right-aligned in `width` characters (wider when the
// number needs it).
std::string FormatFixed(double value, int width, int decimals);

// Plain decimal, right-aligned in `width` characters (wider when needed).
std::string FormatInteger(int value, int width);

// Decimal text to a real: leading spaces are skipped, an optional sign, digits with an optional
// point and exponent. Text that is not a number as a whole ("1.2.3", "-", "") gives 0.
double ParseReal(std::string_view text);

// Whether typed text is a number as a whole: an optional sign, digits with an optional point (at
// least one digit), an optional exponent ("e" or "E", an optional sign, digits), and a value
// within the range of reals. ParseReal gives its value.
bool IsTypedNumber(std::string_view text);

// A whole number as a 16-bit count: leading spaces skipped, an optional sign, digits only, and
// within -32768..32767; nothing for any other text ("2.5", "1e3", "100000").
std::optional<std::int16_t> ParseCount(std::string_view text);

}  // namespace vorelin
