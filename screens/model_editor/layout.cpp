/*
 * Paints the fixed picture of the model editor straight onto the current write page, piece by
 * piece, so the order of calls decides what lies on top. EditorLayout lays filled areas first,
 * then frames, titles and node dots, and in binding mode goes on to the grid names and the list of
 * bindings. The command bar is shared by three routines, which overwrite one another's text as the
 * editor moves between the menu, block selection and coefficient entry. Colour, text background
 * and write mode are kernel state that outlives each routine, so a caller inherits whatever the
 * last one set.
 */
#include "screens/model_editor/layout.h"

#include <string>

#include "core/cp866.h"
#include "screens/model_editor/binding.h"
#include "screens/model_editor/selection.h"
#include "screens/widgets/panel_rise.h"
#include "screens/widgets/screen_text.h"
#include "screens/widgets/text.h"

namespace vorelin {

namespace {

constexpr int kPanelLeft = 488;
// Together with the row count this reaches the lower panel's bottom edge: 158 + 162 = 320.
constexpr int kPanelTop = 158;
constexpr int kPanelWidth = 80;
constexpr int kPanelRows = 162;

bool InBindingMode(const ScreenContext& ctx) {
    return ctx.state.bindings.IsBinding();
}

void DrawNodeDots(GraphicsKernel& gfx) {
    SetColor(gfx, Colour::DarkGrey);
    // Nodes are numbered from 1; 0 stands for "no node" in the model's input and output fields.
    for (int node = 1; node <= kNodeCount; ++node) {
        const PixelPos at = NodePosition(node);
        FillRect(gfx, at.x - 3, at.y - 2, at.x + 3, at.y + 2);
    }
}

// Row digits and column letters in the small font, for pointing at nodes by name.
void DrawGridNames(ScreenContext& ctx) {
    // The letter J is left out, so the tenth column (c = 9) is K.
    static constexpr char kColumns[] = "ABCDEFGHIK";
    SelectRomFont(ctx.gfx, 8, 1);
    for (int r = 0; r < 10; ++r) {
        const char digit = static_cast<char>('0' + r);
        // Names follow the grid's pitch of 32 pixels a row and 48 a column: row 3 is written at y
        // = 15 + 96 = 111. The view is given length 1 because a lone character has no terminating
        // zero.
        TextAt(ctx, 5, 15 + 32 * r, std::string_view(&digit, 1));
    }
    for (int c = 0; c < 10; ++c) {
        TextAt(ctx, 21 + 48 * c, 3, std::string_view(&kColumns[c], 1));
    }
    // The 14-line font must be back before returning, since EditorLayout writes the binding lines
    // straight after this.
    SelectRomFont(ctx.gfx, 14, 1);
}

}  // namespace

void EditorLayout(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetColor(gfx, Colour::Blue);
    // Fills come before frames, because each frame runs along the edge of an area filled here and
    // would be painted over otherwise.
    FillRect(gfx, 0, 0, 480, 320);
    FillRect(gfx, 485, 0, 638, 16);
    FillRect(gfx, 485, 140, 638, 156);
    SetColor(gfx, Colour::LightGrey);
    FillRect(gfx, 485, 17, 638, 130);
    FillRect(gfx, 485, 157, 638, 320);
    SetColor(gfx, Colour::Red);
    FillRect(gfx, 0, 324, 639, 349);
    SetColor(gfx, Colour::White);
    FrameRect(gfx, 0, 0, 480, 320);
    FrameRect(gfx, 1, 1, 479, 319);
    FrameRect(gfx, 485, 0, 638, 130);
    FrameRect(gfx, 485, 140, 638, 320);
    FrameRect(gfx, 485, 0, 638, 16);
    FrameRect(gfx, 485, 140, 638, 156);
    FrameRect(gfx, 0, 324, 639, 349);
    SetTransparentBackground(gfx);
    // The "p" of both panel titles is the Latin letter.
    if (InBindingMode(ctx)) {
        TextAt(ctx, 510, 1, TextName::BoundParametersTitle);
    } else {
        TextAt(ctx, 526, 1, TextName::SchemeTitle);
    }
    TextAt(ctx, 526, 141, TextName::ParametersTitle);
    if (InBindingMode(ctx)) {
        SetColor(gfx, Colour::Black);
        TextAt(ctx, 496, 20, TextName::BindingHeads);  // Latin B and x
        TextAt(ctx, 488, 34, "------------------"_cp866);
    }
    DrawNodeDots(gfx);
    // The dots left the colour at dark grey, and the grid names take whatever colour is current.
    SetColor(gfx, Colour::White);
    if (InBindingMode(ctx)) {
        DrawGridNames(ctx);
        const BindingLines lines = BindingsShownFor(ctx.state.bindings);
        for (int line = 1; line <= lines.count; ++line) {
            BindingLine(ctx, lines.refs[static_cast<std::size_t>(line - 1)], line);
        }
    }
}

void BindingLine(ScreenContext& ctx, CoefRef ref, int line) {
    // An unbound reference gives an empty text and returns before any colour is touched. Its line
    // stays blank and later lines keep their places.
    const std::string text = BindingText(ctx.state.model, ref);
    if (text.empty())
        return;
    SetColor(ctx.gfx, Colour::Blue);
    SetBackground(ctx.gfx, Colour::LightGrey);
    TextAt(ctx, 502, 34 + 13 * line, text);
    SetTransparentBackground(ctx.gfx);
}

void DrawEditorMenu(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    // Under exclusive-or the red fill would mix with the old bar instead of covering it. The fill
    // stays inside the bar's white frame, which therefore survives.
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, Colour::Red);
    FillRect(gfx, 2, 326, 637, 347);
    SetTransparentBackground(gfx);
    SetColor(gfx, Colour::LightCyan);
    // Key labels and their words are two strings written from the same origin in different
    // colours. The transparent background keeps the blanks of the second from wiping out the
    // first.
    TextAt(ctx, kEditorMenuX, kEditorMenuY, kEditorMenuLabels.view());
    SetColor(gfx, Colour::White);
    TextAt(ctx, 16, 330, TextName::EditorMenuWords);
}

void DrawCoefficientLabels(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetBackground(gfx, Colour::LightGrey);
    SetColor(gfx, Colour::Blue);
    for (int k = 1; k <= kCoefsPerRow; ++k) {
        TextAt(ctx, kLabelColumn, 160 + 13 * (k - 1), "P" + std::to_string(k - 1) + "=");
    }
    SetColor(gfx, Colour::Red);
    for (int k = 1; k <= kCoefsPerRow; ++k) {
        // The Q rows follow on directly from the P rows: six rows of 13 pixels from y = 160 end at
        // 160 + 78 = 238. A change of kCoefsPerRow needs this start moved too.
        TextAt(ctx, kLabelColumn, 238 + 13 * (k - 1), "Q" + std::to_string(k - 1) + "=");
    }
    SetColor(gfx, Colour::White);
}

void RaiseCoefficientLabels(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetPages(gfx, 1, 1);
    SetColor(gfx, Colour::LightGrey);
    SetBackground(gfx, Colour::LightGrey);
    // Clears the panel on page 1 first, so nothing from an earlier use of that page rises together
    // with the labels.
    FillRect(gfx, 485, 157, 638, 320);
    DrawCoefficientLabels(ctx);
    RisePanelIntoView(ctx, kPanelLeft, kPanelTop, kPanelWidth, kPanelRows);
}

void DrawSelectionBar(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetColor(gfx, Colour::LightCyan);
    // An opaque red background lets the blanks in the label string erase the text the bar held
    // before.
    SetBackground(gfx, Colour::Red);
    // While parameters are bound, help (F10) and clearing (F9) do nothing, so the bar leaves
    // their keys out.
    const bool binding = InBindingMode(ctx);
    if (binding) {
        TextAt(
            ctx, 8, 330,
            "                ←,→:           Enter:                               F2:       "_cp866);
    } else {
        TextAt(
            ctx, 8, 330,
            "  F10:          ←,→:           Enter:                F9:            F2:       "_cp866);
    }
    SetColor(gfx, Colour::Yellow);
    if (!binding) {
        // Each word starts right behind its key label, at 8 pixels a character: "  F10:" is 6
        // characters, so its word begins at 8 + 6 * 8 = 56. Changing the blanks in the string
        // moves the labels but not these positions.
        TextAt(ctx, 56, 330, TextName::KeyHelp);
        TextAt(ctx, 456, 330, TextName::KeyClear);
    }
    TextAt(ctx, 168, 330, TextName::KeyMarker);
    TextAt(ctx, 304, 330, TextName::KeyPickBlock);
    TextAt(ctx, 576, 330, TextName::KeyEnd);
    SetBackground(gfx, Colour::LightGrey);
    SetColor(gfx, Colour::White);
    SetWriteMode(gfx, WriteMode::Xor);
}

void DrawEntryBar(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetColor(gfx, Colour::LightCyan);
    SetBackground(gfx, Colour::Red);
    // The write mode is not set here, so the bar is written in the caller's mode.
    TextAt(ctx, 8, 330,
           "         ↑,↓,Enter:                                Esc:                       "_cp866);
    SetColor(gfx, Colour::Yellow);
    TextAt(ctx, 160, 330, TextName::KeyMarker);
    TextAt(ctx, 448, 330, TextName::KeyEndEntry);
    if (InBindingMode(ctx)) {
        SetColor(gfx, Colour::LightCyan);
        // F1 goes into the blank stretch of the string between the marker word at x = 160 and the
        // Esc label at x = 416.
        TextAt(ctx, 256, 330, "F1:"_cp866);
        SetColor(gfx, Colour::Yellow);
        TextAt(ctx, 280, 330, TextName::KeyPickParameter);
    }
}

}  // namespace vorelin
