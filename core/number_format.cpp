/*
 * Formats numbers for fixed-width fields and parses typed text back. The real formatters share
 * Printf, while the parsers demand that the text be used up whole. ParseReal answers 0 for text it
 * refuses, so its result does not tell a typed zero from bad input; IsTypedNumber checks the form
 * itself and uses ParseReal for the range.
 */
#include "core/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/decimal_chars.h"

namespace vorelin {

namespace {

// Calls snprintf twice: the first call writes nothing and returns the length, the second fills a
// buffer with one extra byte for the closing zero. The format must take an int width, an int
// precision and a double, in that order.
std::string Printf(const char* format, int width, int precision, double value) {
    const int length = std::snprintf(nullptr, 0, format, width, precision, value);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, width, precision, value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string FormatScientific(double value, int width) {
    // The 7 covers the sign, the first digit, the point, E, the exponent's sign and two digits, so
    // width 12 leaves 5. At width 7 or less no decimals remain and the point goes too: 1234.56
    // gives " 1E+03".
    const int digits = std::max(width - 7, 0);
    if (value == 0.0)
        value = 0.0;  // no sign for a negative zero
    const std::string magnitude = Printf("%*.*E", 0, digits, std::fabs(value));
    return (std::signbit(value) ? "-" : " ") + magnitude;
}

std::string FormatFixed(double value, int width, int decimals) {
    if (value == 0.0)
        value = 0.0;
    return Printf("%*.*f", width, std::max(decimals, 0), value);
}

std::string FormatInteger(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    }
    return digits;
}

double ParseReal(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return 0.0;
    text.remove_prefix(first);
    // from_chars takes no leading "+"; a sign must be followed by the number itself.
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // This also keeps words such as "inf" and "nan", and a second sign, from reaching the
    // conversion.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
        return 0.0;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = DecimalFromChars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

bool IsTypedNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digitsFrom = [&text](std::size_t& at) {
        const std::size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        return at - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissaDigits = digitsFrom(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Digits on both sides of the point count together, so "5." and ".5" pass and "." fails.
        mantissaDigits += digitsFrom(i);
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digitsFrom(i) == 0)
            return false;
    }
    if (i != text.size())
        return false;
    // ParseReal gives 0 for a value beyond the range of reals ("1e999", "1e-400"); zero itself
    // is written with zero digits only.
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    // Looks for nonzero digits in the mantissa alone, so "0e5" counts as a typed zero.
    return mantissa.find_first_of("123456789") == std::string_view::npos || ParseReal(text) != 0;
}

std::optional<std::int16_t> ParseCount(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    // Reads into an int first, so 100000 converts and is then refused by the 16-bit check, while
    // "2.5" stops at the point and fails the end check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace vorelin
