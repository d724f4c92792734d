/*
 * Parses a double from the start of a character range, either through the library's from_chars or,
 * in the Emscripten build, through strtod. On the strtod path a scanner first marks where the
 * number ends, and strtod then sees only that prefix. The returned pointer therefore comes from
 * the scanner, not from strtod.
 */
#include "core/decimal_chars.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vorelin {

namespace {

// Only the text is lowered, so `word` must be given in lower case.
bool StartsWithWord(const char* at, const char* last, std::string_view word) {
    if (last - at < static_cast<std::ptrdiff_t>(word.size()))
        return false;
    for (const char c : word) {
        if (std::tolower(static_cast<unsigned char>(*at++)) != c)
            return false;
    }
    return true;
}

const char* SkipDigits(const char* at, const char* last) {
    while (at != last && std::isdigit(static_cast<unsigned char>(*at)))
        ++at;
    return at;
}

// The end of the longest prefix from_chars would take, or `first` when there is none.
const char* DecimalPrefixEnd(const char* first, const char* last) {
    const char* at = first;
    // A leading plus is not skipped, so "+5" yields no prefix.
    if (at != last && *at == '-')
        ++at;
    if (StartsWithWord(at, last, "infinity"))
        return at + 8;
    // Tried after the longer word, so "infinit" ends after its first three characters.
    if (StartsWithWord(at, last, "inf") || StartsWithWord(at, last, "nan"))
        return at + 3;
    const char* digitsEnd = SkipDigits(at, last);
    bool anyDigit = digitsEnd != at;
    at = digitsEnd;
    if (at != last && *at == '.') {
        const char* fractionEnd = SkipDigits(at + 1, last);
        // Digits on either side of the point suffice: "5." and ".5" pass, "." alone does not.
        anyDigit = anyDigit || fractionEnd != at + 1;
        at = fractionEnd;
    }
    if (!anyDigit)
        return first;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        const char* exponentEnd = SkipDigits(exponent, last);
        // An exponent without digits is left unread: "2.5e+x" ends after "2.5".
        if (exponentEnd != exponent)
            at = exponentEnd;
    }
    return at;
}

}  // namespace

std::from_chars_result DecimalFromCharsByStrtod(const char* first, const char* last,
                                                double& value) {
    const char* end = DecimalPrefixEnd(first, last);
    if (end == first)
        return {first, std::errc::invalid_argument};
    // The copy supplies the terminating null strtod needs and hides what follows: "0x10" is cut to
    // "0", not read as hexadecimal.
    const std::string prefix(first, end);
    // strtod leaves errno alone on success, so an old ERANGE would look like its own.
    errno = 0;
    const double parsed = std::strtod(prefix.c_str(), nullptr);
    // `value` stays unchanged here, as it does when no number is found.
    if (errno == ERANGE)
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value) {
#if defined(__EMSCRIPTEN__)
    return DecimalFromCharsByStrtod(first, last, value);
#else
    return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

}  // namespace vorelin
