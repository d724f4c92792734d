#pragma once

// Which blocks the model editor's parameter step can select, how it steps between them, the
// frame it draws around the selected block, and which coefficient a value field edits.

#include <optional>

#include "core/state.h"

namespace vorelin {

// Only blocks with coefficient rows of their own can be selected.
bool IsSelectable(BlockKind kind);

// The lowest selectable block index, or 0 when there is none.
int FirstSelectableBlock(const SchemeModel& model);
// The selectable block before / after `current`, wrapping round the table; `current` itself
// when it is the only one.
int PreviousSelectableBlock(const SchemeModel& model, int current);
int NextSelectableBlock(const SchemeModel& model, int current);

struct FrameCorners {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    friend bool operator==(const FrameCorners&, const FrameCorners&) = default;
};

// The frame around a block that runs along a row or a column; none for any other block.
std::optional<FrameCorners> BlockFrame(const SchemeModel& model, int block);

// The value fields of the lower panel: P0..P5 at y = 160, 173, ..., 225 and Q0..Q5 at
// y = 238, ..., 303.
inline constexpr int kFirstFieldRow = 160;
inline constexpr int kLastFieldRow = 303;
inline constexpr int kFieldRowStep = 13;
inline constexpr int kValueColumn = 540;
inline constexpr int kLabelColumn = 504;

// The coefficient of block `block` edited in the field at pixel row `fieldRow`.
CoefRef CoefficientOfField(int block, int fieldRow);

// The field row above / below, wrapping from P0 to Q5 and back.
int FieldRowAbove(int fieldRow);
int FieldRowBelow(int fieldRow);

}  // namespace vorelin
