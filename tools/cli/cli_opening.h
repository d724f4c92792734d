#pragma once

// --open B of vorelin-cli's tf, margins and export: the scheme's loop opened at the output of
// block B (numbered as --coef numbers them), its return ratio L(p) (analysis/loop_opening.h).

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/state.h"
#include "tools/cli/cli.h"

namespace vorelin {

// L(p), or nothing and the exit status to end with after the message on err: a word that is no
// block of the model is a wrong command line (with the usage), a scheme the editors refuse and a
// block on no loop are refused.
struct OpenedLoop {
    std::optional<EquivalentTF> tf;
    int status = kCliOk;
};
OpenedLoop OpenLoopOption(const SchemeModel& model, const std::string& blockWord,
                          std::string_view usage, std::ostream& err);

}  // namespace vorelin
