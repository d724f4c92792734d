#pragma once

// The analysis screens' menu texts by name (core/texts.h), drawn as stored: 9 characters,
// padded with underscores.

#include "core/text_name.h"

namespace vorelin {

inline constexpr TextName kDiagramItem = TextName::MenuDiagram;  // the last letter is a Latin a
inline constexpr TextName kFrequencyItem = TextName::MenuFrequency;
inline constexpr TextName kCalculateItem = TextName::MenuCalculate;
inline constexpr TextName kSeparatorItem = TextName::MenuSeparator;
inline constexpr TextName kLocatorItem = TextName::MenuLocator;
inline constexpr TextName kTableItem = TextName::MenuTable;
inline constexpr TextName kPrinterItem = TextName::MenuPrinter;
inline constexpr TextName kOptimiseItem = TextName::MenuOptimise;
inline constexpr TextName kMainMenuItem = TextName::MenuMainMenu;
inline constexpr TextName kInputItem = TextName::MenuInput;
inline constexpr TextName kTimeItem = TextName::MenuTime;
inline constexpr TextName kStepItem = TextName::MenuStep;
inline constexpr TextName kParameterItem = TextName::MenuParameter;
inline constexpr TextName kLimitsItem = TextName::MenuLimits;
inline constexpr TextName kContinueItem = TextName::MenuContinue;
inline constexpr TextName kParametersItem = TextName::MenuParameters;

}  // namespace vorelin
