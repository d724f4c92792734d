#pragma once

// The panel of figures the analysis screens show over a graph (the step figures, the margins):
// a title and lines of a label and its value on the light grey of the analysis pop-ups, until
// a key or a click, after which the covered picture is given back.

#include <string>
#include <vector>

#include "core/text_name.h"
#include "screens/screen_context.h"

namespace vorelin {

inline constexpr int kFigurePanelLeft = 290;
inline constexpr int kFigurePanelRight = 518;

struct FigurePanelLine {
    TextName label;
    std::string value;  // code page 866
};

// The panel between the rows top and bottom of the fixed columns; leaves the write mode
// exclusive-or, colour 15 and a transparent background, as the analysis screens draw.
void ShowFigurePanel(ScreenContext& ctx, int top, int bottom, TextName title,
                     const std::vector<FigurePanelLine>& lines);

}  // namespace vorelin
