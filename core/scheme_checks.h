#pragma once

// The checks a scheme must pass before it can be transformed. Pure functions of the model, used
// by the scheme editor, the model editor and the command-line tool alike.

#include "core/messages.h"
#include "core/state.h"

namespace vorelin {

// The first node (1..100) that has a block leaving it but none entering it and is not the input,
// or a block entering it but none leaving it and is not the output; 0 when there is none.
int CheckNodes(const SchemeModel& model);

struct SchemeExitCheck {
    MessageId message = MessageId::None;  // None when the scheme passed
    int badNode = 0;                      // the node for WrongNodeConnection
};

// The scheme editor's checks on leaving, in its order; the first that fails is reported.
SchemeExitCheck CheckSchemeForExit(const SchemeModel& model);

// The first Linear block whose numerator or denominator row is all zero
// (MessageId::WrongBlockCoefficients), or 0.
int FirstLinearBlockWithZeroRow(const SchemeModel& model);

// Whether some block is Linear or MacroBlock, i.e. has coefficients the user can enter.
bool HasSelectableBlock(const SchemeModel& model);

}  // namespace vorelin
