#pragma once

// The numbered messages the program shows in its message panel, in code page 866. The CLI
// prints the same texts in UTF-8.

#include <string_view>

namespace vorelin {

struct MessageEntry {
    int number;
    std::string_view text;  // code page 866, leading spaces included
    int column;             // x of the text within the panel
};

// The entry of a message number, or nullptr for a number without a text.
const MessageEntry* FindMessage(int number);
// The text of a message (code page 866); empty for a number without a text.
std::string_view MessageText(int number);

}  // namespace vorelin
