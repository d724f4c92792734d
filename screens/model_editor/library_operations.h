#pragma once

// The model editor's library commands: saving and loading models, saving the equivalent
// transfer function as a macro and loading a macro into a macro-block.

#include "screens/screen_context.h"

namespace vorelin {

// Asks for a name and saves the model as NAME.mod in the working directory. An existing
// NAME.mod is kept as NAME.mod~ and its model in vorelin.bak first.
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
// NAME.mac is kept as NAME.mac~ first.
void SaveMacro(ScreenContext& ctx);

// Asks for a macro name and loads that macro into block `block`'s coefficient rows; when no
// name is given or no such file exists, the macro library is offered instead.
void LoadMacro(ScreenContext& ctx, int block);

}  // namespace vorelin
