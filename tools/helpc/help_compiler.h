#pragma once

// Turns the UTF-8 help source into the records of the help file. The source holds topics, each
// started by a line "@N title" (N: the record number of the topic's first line) and followed by
// its lines; lines starting with ";" are comments, blank lines at the end of a topic are
// dropped. A topic has at most 12 lines of at most 70 characters and must end before the next
// topic starts, with room for its closing "#" record unless it has 12 lines. Records between
// topics are closing records too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/help_file.h"

namespace vorelin {

struct HelpCompileError {
    int line = 0;
    std::string message;
};

struct CompiledHelp {
    std::vector<HelpRecord> records;
    std::optional<HelpCompileError> error;
};

CompiledHelp CompileHelp(std::string_view source);

}  // namespace vorelin
