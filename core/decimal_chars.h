#pragma once

// std::from_chars for a double in the general format, for every standard library the program
// is built with: where the library has no floating-point from_chars (the browser build's), the
// same longest decimal prefix is found here and converted by strtod, which rounds correctly too.

#include <charconv>
#include <system_error>

namespace vorelin {

std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value);

// The way DecimalFromChars takes where the library has no floating-point from_chars.
std::from_chars_result DecimalFromCharsByStrtod(const char* first, const char* last, double& value);

}  // namespace vorelin
