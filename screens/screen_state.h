#pragma once

// What only the screens keep between one key and the next and between visits: the main menu's
// choice, the open screen and its menu item, the text being typed, the library file chosen,
// the scheme editor's marker and the mapping of the last plot scale. It lives in the
// ScreenContext; the model and the analyses' data live in State.

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"

namespace vorelin {

// The scheme editor keeps its marker and a pending long line between visits.
struct SchemeEditorState {
    PixelPos MarkerPos;
    PixelPos PrevPos;
    PixelPos LongLineStart;
    std::int16_t LongLinePending = 0;
    std::int16_t EditSlot = 0;
};

// The mapping of the last scale drawn: pixel = origin + value * scale (y downwards).
struct PlotScale {
    double ScaleX = 1;
    double ScaleY = 1;
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
};

// A picture drawn over the stability region until it is taken away again: the rectangle and
// the coefficients the region was computed for (the limits and bindings may have changed
// since), the plot area's pixels beneath it, and the points of its curves as pixels with the
// frequency each reads (negative: none).
struct BoundaryOverlay {
    struct Mark {
        int x = 0;
        int y = 0;
        double omega = -1;
    };
    double min1 = 0;
    double max1 = 0;
    double min2 = 0;
    double max2 = 0;
    CoefRef param1;
    CoefRef param2;
    bool shown = false;
    std::vector<std::uint8_t> under;
    std::vector<Mark> marks;
};

// The items of the main menu, top to bottom.
enum class MainMenuItem : std::int16_t {
    ModelEditor = 1,
    FrequencyResponse = 2,
    TransientResponse = 3,
    RootDistribution = 4,
    StabilityRegions = 5,
    Exit = 6,
};

// The exact transient drawn beside Euler's on the transient screen: the settings the shown run
// was computed with (before it rounded the time), and the exact rows at its times while shown.
struct ExactTransientView {
    AnalysisSettings run;
    bool shown = false;
    CurveTable curve;
    std::int16_t pointCount = 0;
};

struct ScreenState {
    MainMenuItem MainChoice = MainMenuItem::ModelEditor;  // the item the main menu's bar is on
    bool MainMenuDrawn = false;                           // the title screen has been shown once
    std::int16_t ScreenId = 0;  // the help group of the screen or menu that is open
    std::int16_t MenuItem = 0;
    // The frequency kind the shown curve was computed for.
    FrequencyKind CurveKind = FrequencyKind::AmplitudePhase;
    std::string EntryText;  // the name the name field took
    std::string SelectedFile;
    SchemeEditorState schemeEditor;
    PlotScale plotScale;
    bool SaveFailed = false;  // a file of the person's work could not be written this run
    BoundaryOverlay boundaryOverlay;
    ExactTransientView exactTransient;
};

}  // namespace vorelin
