/*
 * Paints the editor's fixed screen parts with direct kernel calls at absolute pixel positions.
 * EditorLayout builds the whole screen and, while ParamSelectMode is positive, adds headings, grid
 * names and the lines obtained from BindingsShownFor. The other functions repaint one region each:
 * the command bar for the current step, or the lower panel's labels. Colour, text background and
 * write mode are shared kernel state that stays as the last call set it, so the order of the calls
 * matters.
 */
#include "screens/model_editor/layout.h"

#include <string>

#include "core/cp866.h"
#include "screens/model_editor/binding.h"
#include "screens/model_editor/selection.h"
#include "screens/widgets/elements.h"
#include "screens/widgets/panel_rise.h"

namespace vorelin {

namespace {

constexpr int kPanelLeft = 488;
constexpr int kPanelTop = 158;
constexpr int kPanelWidth = 80;
constexpr int kPanelRows = 162;

// Any positive mode counts, even one for which BindingsShownFor lists nothing, such as 4.
bool InBindingMode(const ScreenContext& ctx) {
    return ctx.state.bindings.ParamSelectMode > 0;
}

void DrawNodeDots(GraphicsKernel& gfx) {
    SetColor(gfx, 8);
    for (int node = 1; node <= kNodeCount; ++node) {
        const PixelPos at = NodePosition(node);
        FillRect(gfx, at.x - 3, at.y - 2, at.x + 3, at.y + 2);
    }
}

// Row digits and column letters in the small font, for pointing at nodes by name.
void DrawGridNames(ScreenContext& ctx) {
    // The letter J is skipped, so the tenth column is K.
    static constexpr char kColumns[] = "ABCDEFGHIK";
    SelectRomFont(ctx.gfx, 8, 1);
    for (int r = 0; r < 10; ++r) {
        const char digit = static_cast<char>('0' + r);
        TextAt(ctx, 5, 15 + 32 * r, std::string_view(&digit, 1));
    }
    for (int c = 0; c < 10; ++c) {
        TextAt(ctx, 21 + 48 * c, 3, std::string_view(&kColumns[c], 1));
    }
    // Goes back to the larger font, because the binding lines are written right after the grid
    // names.
    SelectRomFont(ctx.gfx, 14, 1);
}

}  // namespace

void EditorLayout(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetColor(gfx, 1);
    FillRect(gfx, 0, 0, 480, 320);
    FillRect(gfx, 485, 0, 638, 16);
    FillRect(gfx, 485, 140, 638, 156);
    SetColor(gfx, 7);
    FillRect(gfx, 485, 17, 638, 130);
    FillRect(gfx, 485, 157, 638, 320);
    SetColor(gfx, 4);
    FillRect(gfx, 0, 324, 639, 349);
    // The frames come after the fills because they share edges with them; a later fill would paint
    // over the lines.
    SetColor(gfx, 15);
    FrameRect(gfx, 0, 0, 480, 320);
    FrameRect(gfx, 1, 1, 479, 319);
    FrameRect(gfx, 485, 0, 638, 130);
    FrameRect(gfx, 485, 140, 638, 320);
    FrameRect(gfx, 485, 0, 638, 16);
    FrameRect(gfx, 485, 140, 638, 156);
    FrameRect(gfx, 0, 324, 639, 349);
    SetBackground(gfx, -1);
    // The "p" of both panel titles is the Latin letter.
    if (InBindingMode(ctx)) {
        TextAt(ctx, 510, 1, "Вар.Паpаметpы"_cp866);
    } else {
        TextAt(ctx, 526, 1, "Структура"_cp866);
    }
    TextAt(ctx, 526, 141, "Паpаметpы"_cp866);
    if (InBindingMode(ctx)) {
        SetColor(gfx, 0);
        TextAt(ctx, 496, 20, "Bxод Выход Парам"_cp866);  // Latin B and x
        TextAt(ctx, 488, 34, "------------------"_cp866);
    }
    DrawNodeDots(gfx);
    SetColor(gfx, 15);
    if (InBindingMode(ctx)) {
        DrawGridNames(ctx);
        const BindingLines lines = BindingsShownFor(ctx.state.bindings);
        for (int line = 1; line <= lines.count; ++line) {
            BindingLine(ctx, lines.refs[static_cast<std::size_t>(line - 1)], line);
        }
    }
}

void BindingLine(ScreenContext& ctx, CoefRef ref, int line) {
    const std::string text = BindingText(ctx.state.model, ref);
    if (text.empty())
        return;
    SetColor(ctx.gfx, 1);
    SetBackground(ctx.gfx, 7);
    TextAt(ctx, 502, 34 + 13 * line, text);
    SetBackground(ctx.gfx, -1);
}

void DrawEditorMenu(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetWriteMode(gfx, WriteMode::Replace);
    SetColor(gfx, 4);
    // Stays inside the bar's frame (0, 324)-(639, 349), so the frame need not be drawn again.
    FillRect(gfx, 2, 326, 637, 347);
    SetBackground(gfx, -1);
    SetColor(gfx, 11);
    TextAt(ctx, kEditorMenuX, kEditorMenuY, kEditorMenuLabels.view());
    SetColor(gfx, 15);
    // Second pass over the same line: the blanks here fall on the key labels already written.
    // Background must still be -1, since painted blanks would wipe those labels out.
    TextAt(ctx, 16, 330,
           "   Структур     Параметр     Загруз     Сохран     Принт     Выход     Аборт"_cp866);
}

void DrawCoefficientLabels(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetBackground(gfx, 7);
    SetColor(gfx, 1);
    // k counts coefficients from 1 and the label shows the power k - 1. Q0 at y = 238 comes one
    // 13-pixel step below P5 at 225, so both groups form one evenly spaced column.
    for (int k = 1; k <= kCoefsPerRow; ++k) {
        TextAt(ctx, kLabelColumn, 160 + 13 * (k - 1), "P" + std::to_string(k - 1) + "=");
    }
    SetColor(gfx, 4);
    for (int k = 1; k <= kCoefsPerRow; ++k) {
        TextAt(ctx, kLabelColumn, 238 + 13 * (k - 1), "Q" + std::to_string(k - 1) + "=");
    }
    SetColor(gfx, 15);
}

void RaiseCoefficientLabels(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetPages(gfx, 1, 1);
    SetColor(gfx, 7);
    SetBackground(gfx, 7);
    // Clears the panel area on page 1 first, so that nothing drawn there earlier rises together
    // with the labels.
    FillRect(gfx, 485, 157, 638, 320);
    DrawCoefficientLabels(ctx);
    RisePanelIntoView(ctx, kPanelLeft, kPanelTop, kPanelWidth, kPanelRows);
}

void DrawSelectionBar(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetColor(gfx, 11);
    SetBackground(gfx, 4);
    // While parameters are bound, help (F10) and clearing (F9) do nothing, so the bar leaves
    // their keys out.
    const bool binding = InBindingMode(ctx);
    // The full line is written first with gaps after the keys, and its painted background replaces
    // the old bar. The words then go into the gaps on an 8-pixel character grid: "Enter:" ends at
    // column 37, so its word starts at 8 + 8 * 37 = 304. Moving a key means moving its word and
    // the matching click line in the header.
    if (binding) {
        TextAt(
            ctx, 8, 330,
            "                ←,→:           Enter:                               F2:       "_cp866);
    } else {
        TextAt(
            ctx, 8, 330,
            "  F10:          ←,→:           Enter:                F9:            F2:       "_cp866);
    }
    SetColor(gfx, 14);
    if (!binding) {
        TextAt(ctx, 56, 330, "Помощь"_cp866);
        TextAt(ctx, 456, 330, "Очистка"_cp866);
    }
    TextAt(ctx, 168, 330, "Маркер"_cp866);
    TextAt(ctx, 304, 330, "Выбор_блока"_cp866);
    TextAt(ctx, 576, 330, "Конец"_cp866);
    SetBackground(gfx, 7);
    SetColor(gfx, 15);
    // The marker and block figures are removed by drawing them again, which works only in
    // exclusive-or.
    SetWriteMode(gfx, WriteMode::Xor);
}

// Leaves colour 14 and background 4 and does not touch the write mode. In binding mode the F1
// entry is written into the blank stretch between the two other keys.
void DrawEntryBar(ScreenContext& ctx) {
    GraphicsKernel& gfx = ctx.gfx;
    SetColor(gfx, 11);
    SetBackground(gfx, 4);
    TextAt(ctx, 8, 330,
           "         ↑,↓,Enter:                                Esc:                       "_cp866);
    SetColor(gfx, 14);
    TextAt(ctx, 160, 330, "Маркер"_cp866);
    TextAt(ctx, 448, 330, "Конец_ввода"_cp866);
    if (InBindingMode(ctx)) {
        SetColor(gfx, 11);
        TextAt(ctx, 256, 330, "F1:"_cp866);
        SetColor(gfx, 14);
        TextAt(ctx, 280, 330, "Выбор_пар"_cp866);
    }
}

}  // namespace vorelin
