#pragma once

// The model as text, for scripts and for example models: one statement a line, "#" starts a
// comment, blank lines are ignored.
//
//   input A0
//   output C0
//   block A0 B0 linear num 1 den 1 1    # P0 P1 ... and Q0 Q1 ..., ascending powers, up to six
//   block C0 C1 inverter
//
// Kinds: linear, inverter, shortline, longline, macro. Missing coefficients are 0; input and
// output may be left out (not set). Blocks are numbered in the order of their lines.

#include <optional>
#include <string>
#include <string_view>

#include "core/state.h"

namespace vorelin {

struct TextModelResult {
    std::optional<SchemeModel> model;  // set when the text is valid
    int errorLine = 0;                 // 1-based line of the first error
    std::string error;                 // what is wrong there
};

TextModelResult ParseTextModel(std::string_view text);

// The model in the text form; parsing it gives back a model that saves to the same bytes.
std::string FormatTextModel(const SchemeModel& model);

// The kind's word in the text form ("linear", "inverter", ...); empty for BlockKind::None.
std::string_view BlockKindWord(BlockKind kind);

// Node from its name ("A0".."K9", no J; letter case aside), 0 when it is not a node name.
int NodeFromName(std::string_view name);

}  // namespace vorelin
