#pragma once

// The pictures of the scheme on the grid: block figures, the editor's marker box and the input
// and output marks. Everything is drawn with the kernel's current raster operation, which the
// editors keep at exclusive-or, so drawing a picture a second time removes it.

#include "core/state.h"
#include "graphics/kernel.h"

namespace vorelin {

// The figure of a block of the given kind that comes from `from` and goes to `to` (pixel
// centres of grid nodes). Kinds placed with the marker are drawn only between two positions
// that share a row or a column; a long line joins any two positions. Kind None draws nothing.
void DrawBlockFigure(GraphicsKernel& gfx, BlockKind kind, PixelPos from, PixelPos to);

// The marker box around a node centre.
void DrawMarkerBox(GraphicsKernel& gfx, PixelPos at);

// The small box left (input) or right (output) of a node centre, above the node's dot.
void DrawInputMarkAt(GraphicsKernel& gfx, PixelPos at);
void DrawOutputMarkAt(GraphicsKernel& gfx, PixelPos at);

}  // namespace vorelin
