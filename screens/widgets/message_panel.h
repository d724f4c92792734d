#pragma once

// The message panel.

#include <string_view>

#include "core/messages.h"
#include "screens/screen_context.h"

namespace vorelin {

// The message panel. The caller waits for a key between the two. A detail (code page 866) goes
// on a second line under the message, both centred.
void ShowMessage(ScreenContext& ctx, MessageId message, int shift, std::string_view detail = {});
void HideMessage(ScreenContext& ctx, MessageId message, int shift);
// ShowMessage, one key, HideMessage; whether the key was Esc.
bool ShowMessageAndWait(ScreenContext& ctx, MessageId message, int shift,
                        std::string_view detail = {});

}  // namespace vorelin
