#pragma once

// The scheme editor's key list in the upper right panel and its status line on the command bar.

#include <cstdint>
#include <vector>

#include "screens/screen_context.h"

namespace vorelin {

// Composes the list of F1..F8 on page 1 and lets it rise into view on page 0 out of the
// panel's bottom edge. Leaves page 0 as the read and write page.
void RaiseSchemeKeyList(ScreenContext& ctx);

// Writes the editor's key hints over the red command bar.
void DrawSchemeStatusLine(ScreenContext& ctx);

// The key a click on the key list (a line of F1..F8) or on the status line (F10, F9, Esc)
// stands for, with the status line in the language given; none elsewhere.
std::vector<std::uint8_t> SchemeKeyListKeys(const PointerEvent& event,
                                            Language language = Language::Russian);

}  // namespace vorelin
