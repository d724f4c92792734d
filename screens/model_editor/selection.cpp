/*
 * Works out block selection, its frame and the field-to-coefficient mapping from the model and
 * pixel rows alone, without drawing or changing anything. Stepping runs over table order, not
 * screen position.
 */
#include "screens/model_editor/selection.h"

namespace vorelin {

namespace {

bool IsNode(int node) {
    return node >= 1 && node <= kNodeCount;
}

bool SelectableAt(const SchemeModel& model, int index) {
    return IsSelectable(model.Blocks[index].kind);
}

}  // namespace

bool IsSelectable(BlockKind kind) {
    return kind == BlockKind::Linear || kind == BlockKind::MacroBlock;
}

int FirstSelectableBlock(const SchemeModel& model) {
    for (int i = 1; i <= model.BlockCount; ++i) {
        if (SelectableAt(model, i))
            return i;
    }
    return 0;
}

int PreviousSelectableBlock(const SchemeModel& model, int current) {
    for (int i = current - 1; i >= 1; --i) {
        if (SelectableAt(model, i))
            return i;
    }
    // The wrapped pass includes current itself. With blocks 2 and 5 of 6 selectable, stepping back
    // from 2 finds nothing at 1, then passes 6 and stops at 5.
    for (int i = model.BlockCount; i >= current && i >= 1; --i) {
        if (SelectableAt(model, i))
            return i;
    }
    return current;
}

int NextSelectableBlock(const SchemeModel& model, int current) {
    for (int i = current + 1; i <= model.BlockCount; ++i) {
        if (SelectableAt(model, i))
            return i;
    }
    for (int i = 1; i <= current && i <= model.BlockCount; ++i) {
        if (SelectableAt(model, i))
            return i;
    }
    // Reached when nothing is selectable, so the result is not proof of a selectable block.
    return current;
}

std::optional<FrameCorners> BlockFrame(const SchemeModel& model, int block) {
    if (block < 1 || block > model.BlockCount)
        return std::nullopt;
    const Block& b = model.Blocks[block];
    // Node numbers are checked before they are turned into pixel positions.
    if (!IsNode(b.fromNode) || !IsNode(b.toNode))
        return std::nullopt;
    const PixelPos from = NodePosition(b.fromNode);
    const PixelPos to = NodePosition(b.toNode);
    if (from.y == to.y) {
        // The sign pulls both ends inward whichever way the block runs: x from 100 to 180 gives
        // 107 and 173, the reverse gives 173 and 107. So x0 may exceed x1.
        const int d = from.x <= to.x ? 1 : -1;
        return FrameCorners{from.x + 7 * d, from.y + 10, to.x - 7 * d, from.y - 10};
    }
    if (from.x == to.x) {
        const int d = from.y <= to.y ? 1 : -1;
        return FrameCorners{from.x - 14, from.y + 5 * d, from.x + 14, to.y - 5 * d};
    }
    return std::nullopt;
}

// Expects one of the twelve field rows. Row 238 gives 78 / 13 + 1 = 7, past the six numerator
// places, so it is denominator place 1, shown as Q0.
CoefRef CoefficientOfField(int block, int fieldRow) {
    const int k = (fieldRow - kFirstFieldRow) / kFieldRowStep + 1;
    if (k <= kCoefsPerRow) {
        return CoefRef{static_cast<std::int16_t>(NumeratorRow(block)),
                       static_cast<std::int16_t>(k)};
    }
    return CoefRef{static_cast<std::int16_t>(DenominatorRow(block)),
                   static_cast<std::int16_t>(k - kCoefsPerRow)};
}

int FieldRowAbove(int fieldRow) {
    const int row = fieldRow - kFieldRowStep;
    return row < kFirstFieldRow ? kLastFieldRow : row;
}

int FieldRowBelow(int fieldRow) {
    const int row = fieldRow + kFieldRowStep;
    return row > kLastFieldRow ? kFirstFieldRow : row;
}

}  // namespace vorelin
