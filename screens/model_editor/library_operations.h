#pragma once

// The model editor's library commands: saving and loading models, saving the equivalent
// transfer function as a macro and loading a macro into a macro-block.

#include "screens/screen_context.h"

namespace vorelin {

// Before a destructive key: the model goes to vorelin.bak. When it cannot be written the message
// panel says why and the result is false: the key then does nothing.
bool BackUpModel(ScreenContext& ctx, const SchemeModel& model);

// Asks for a name and saves the model as NAME.mod in the working directory. An existing
// NAME.mod is kept as NAME.mod~ and its model in vorelin.bak first; when either cannot be
// written, nothing is saved. Every failure is shown in the message panel.
void SaveModel(ScreenContext& ctx);

// Lets the person choose a model from the library and puts it in place of the current one:
// the old picture goes, the new one is drawn, the parameter bindings are cleared and the marker
// returns to node A0. The model replaced goes to vorelin.bak first. A file that is refused
// changes nothing.
void LoadModel(ScreenContext& ctx);

// Ctrl+Z: the model of vorelin.bak in place of the current one, as a load puts it, once (the
// backup is used up); a refusal beep when there is none. Write mode 3 (exclusive-or) is left.
bool RestoreModelBackup(ScreenContext& ctx);

// Asks for a name and saves the equivalent transfer function as NAME.mac; an existing
// NAME.mac is kept as NAME.mac~ first. A failure is shown in the message panel.
void SaveMacro(ScreenContext& ctx);

// Asks for a macro name and loads that macro into block `block`'s coefficient rows; when no
// name is given or no such file exists, the macro library is offered instead.
void LoadMacro(ScreenContext& ctx, int block);

}  // namespace vorelin
