/*
 * Examines a scheme's blocks and reports the first problem found, leaving the model unchanged. The
 * exit check runs from the general to the particular: terminals set, terminals used by a block,
 * then the connections of each node. The coefficient and selectable-block queries stand apart from
 * that sequence.
 */
#include "core/scheme_checks.h"

#include <algorithm>

namespace vorelin {

namespace {

bool SomeBlock(const SchemeModel& model, auto predicate) {
    for (int i = 1; i <= model.BlockCount; ++i) {
        if (predicate(model.Blocks[i]))
            return true;
    }
    return false;
}

bool IsZeroRow(const CoefRow& row) {
    return std::all_of(row.begin(), row.end(), [](double c) { return c == 0.0; });
}

}  // namespace

int CheckNodes(const SchemeModel& model) {
    IndexedArray<bool, 1, kNodeCount> hasOut;
    IndexedArray<bool, 1, kNodeCount> hasIn;
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        // Node numbers outside 1..100, such as the 0 of an unset block, are passed over rather
        // than used as an index.
        if (hasOut.Contains(b.fromNode))
            hasOut[b.fromNode] = true;
        if (hasIn.Contains(b.toNode))
            hasIn[b.toNode] = true;
    }
    // With blocks 1 to 2 and 2 to 3, input 1 and output 3, the result is 0; with output 2 it is 3,
    // which is entered but never left. Nodes that no block touches are ignored.
    for (int n = 1; n <= kNodeCount; ++n) {
        if (hasOut[n] && !hasIn[n] && n != model.InputNode)
            return n;
        if (hasIn[n] && !hasOut[n] && n != model.OutputNode)
            return n;
    }
    return 0;
}

SchemeExitCheck CheckSchemeForExit(const SchemeModel& model) {
    if (model.InputNode == 0 || model.OutputNode == 0)
        return {MessageId::InputOrOutputNotSet, 0};
    // CheckNodes cannot notice an input or output that no block touches, so these two tests are
    // needed before it.
    if (!SomeBlock(model, [&](const Block& b) { return b.fromNode == model.InputNode; })) {
        return {MessageId::WrongSchemeInput, 0};
    }
    if (!SomeBlock(model, [&](const Block& b) { return b.toNode == model.OutputNode; })) {
        return {MessageId::WrongSchemeOutput, 0};
    }
    if (const int bad = CheckNodes(model); bad != 0)
        return {MessageId::WrongNodeConnection, bad};
    return {};
}

int FirstLinearBlockWithZeroRow(const SchemeModel& model) {
    for (int i = 1; i <= model.BlockCount; ++i) {
        // Rows of other kinds are not examined, so zeros there are accepted.
        if (model.Blocks[i].kind != BlockKind::Linear)
            continue;
        if (IsZeroRow(model.Coef[NumeratorRow(i)]) || IsZeroRow(model.Coef[DenominatorRow(i)])) {
            return i;
        }
    }
    return 0;
}

bool HasSelectableBlock(const SchemeModel& model) {
    return SomeBlock(model, [](const Block& b) {
        return b.kind == BlockKind::Linear || b.kind == BlockKind::MacroBlock;
    });
}

}  // namespace vorelin
