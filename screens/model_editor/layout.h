#pragma once

// The fixed parts of the model editor's picture: the empty screen with its panels, the menu on
// the command bar, the coefficient labels of the lower panel and the binding lines of the
// upper one.

#include "core/cp866.h"
#include "core/state.h"
#include "screens/screen_context.h"
#include "screens/widgets/screen_text.h"

namespace vorelin {

// The empty editor screen on the current write page: blue grid field with its node dots, the
// two grey panels with their titles and the red command bar; in binding mode also the column
// heads of the upper panel, the grid's row and column names and the current bindings.
void EditorLayout(ScreenContext& ctx);

// One binding on line `line` of the upper panel; nothing for an unbound reference.
void BindingLine(ScreenContext& ctx, CoefRef ref, int line);

// The menu F1..F7 on the command bar.
void DrawEditorMenu(ScreenContext& ctx);
// The editor menu's key labels, written at (kEditorMenuX, kEditorMenuY).
inline constexpr auto kEditorMenuLabels =
    "F1:          F2:          F3:        F4:        F5:       F6:       F7:"_cp866;
// The same with what each key does, as the bar shows them, for finding a click.
inline constexpr auto kEditorMenuLine = TextName::EditorMenuLine;
inline constexpr int kEditorMenuX = 16;
// The coefficient step's bars (selecting a block; entering its coefficients) with what each
// key does, as they show at (kStepBarX, kStepBarY), for finding a click; binding leaves some
// keys out.
inline constexpr auto kSelectionBarLine = TextName::SelectionBarLine;
inline constexpr auto kBindingSelectionBarLine = TextName::BindingSelectionBarLine;
inline constexpr auto kEntryBarLine = TextName::EntryBarLine;
inline constexpr auto kBindingEntryBarLine = TextName::BindingEntryBarLine;
inline constexpr int kStepBarX = 8;
inline constexpr int kStepBarY = 330;
inline constexpr int kEditorMenuY = 330;

// The labels P0= .. P5= and Q0= .. Q5= of the lower panel at their places on the current
// write page.
void DrawCoefficientLabels(ScreenContext& ctx);

// Composes the lower panel with its labels on page 1 and lets it rise into view on page 0.
void RaiseCoefficientLabels(ScreenContext& ctx);

// The command bar of the block selection; leaves text background 7, colour 15, write mode 3.
void DrawSelectionBar(ScreenContext& ctx);

// The command bar of the coefficient entry.
void DrawEntryBar(ScreenContext& ctx);

}  // namespace vorelin
