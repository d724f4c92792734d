#pragma once

// The title screen with the main menu, the program's home screen.

#include "screens/screen_context.h"

namespace vorelin {

enum class MainMenuMode {
    // Draw the title screen on the write page, show page 0 and run the keys.
    DrawAndRun = 0,
    // The title screen is already shown: run the keys only.
    KeysOnly = 1,
    // Draw the title screen on the write page and return (the caller brings it on with
    // CurtainClose over kFullScreen, or calls ReturnToMainMenu); leaves write mode 3.
    DrawOnly = 2,
};

// Runs the main menu and returns the item chosen (DrawOnly: the item highlighted). It starts
// with the bar on MainChoice and leaves it on the chosen item there for the next visit. Only
// Enter leaves the key loop; it leaves write mode 0.
MainMenuItem MainMenu(ScreenContext& ctx, MainMenuMode mode);

// What a screen does when it hands back to the main menu: the title screen drawn on page 1 in
// replace mode and the curtain closed over the screen shown; leaves page 0 written, colour 15
// and write mode 3.
void ReturnToMainMenu(ScreenContext& ctx);

enum class BevelStyle { Raised = 0, Sunken = 1 };
// The raised or sunken edge around the rectangle (x1, y1)-(x2, y2).
void Bevel(ScreenContext& ctx, BevelStyle style, int x1, int y1, int x2, int y2);

}  // namespace vorelin
