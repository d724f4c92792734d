#pragma once

// The texts of the editors' refusals that the command-line tool reports, in UTF-8.

#include <string_view>

namespace vorelin {

// Message text by its number (1, 3, 4, 13, 20, 21, 22), without the screen's centring spaces;
// empty for other numbers.
std::string_view CliMessageText(int number);

}  // namespace vorelin
