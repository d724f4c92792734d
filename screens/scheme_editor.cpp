#include "screens/scheme_editor.h"

namespace vorelin {

void SchemeEditor(ScreenContext& /*ctx*/) {}
void EraseMarker(ScreenContext& /*ctx*/) {}
void DrawAllBlocks(ScreenContext& /*ctx*/) {}
void DrawNodeMark(ScreenContext& /*ctx*/, NodeMark /*which*/) {}

}  // namespace vorelin
