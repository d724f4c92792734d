/*
 * Cuts a scheme at one block and reduces the way from the cut back to itself to one transfer
 * function. Two reachability sweeps, forward from the block's output node and backward from its
 * input node, select the blocks on a return path. These are copied into a new model, the cut block
 * last with its output moved to a free node, and TransformScheme reduces that model before the
 * sign is turned. Failures return early, so result.tf is L only when the status is Ok.
 */
#include "analysis/loop_opening.h"

#include <array>
#include <vector>

namespace vorelin {

namespace {

using NodeSet = std::array<bool, kNodeCount + 1>;

bool ValidNode(int node) {
    return node >= 1 && node <= kNodeCount;
}

// The nodes reachable from `start` along the blocks (forward), or from which `start` is
// reachable (backward), leaving out block `skip`.
NodeSet Reachable(const SchemeModel& model, int start, int skip, bool forward) {
    NodeSet reached{};
    reached[static_cast<std::size_t>(start)] = true;
    // Passes repeat until one adds no node, because the table may list blocks against the signal's
    // direction: from node 1 with blocks 2->3, 1->2 the first pass adds 2, the second 3, and the
    // third ends it.
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 1; i <= model.BlockCount; ++i) {
            const Block& b = model.Blocks[i];
            if (i == skip || b.kind == BlockKind::None || !ValidNode(b.fromNode) ||
                !ValidNode(b.toNode))
                continue;
            const int from = forward ? b.fromNode : b.toNode;
            const int to = forward ? b.toNode : b.fromNode;
            if (reached[static_cast<std::size_t>(from)] && !reached[static_cast<std::size_t>(to)]) {
                reached[static_cast<std::size_t>(to)] = true;
                grew = true;
            }
        }
    }
    return reached;
}

}  // namespace

LoopOpening OpenLoopAt(const SchemeModel& model, int block) {
    LoopOpening opening;
    if (block < 1 || block > model.BlockCount || model.Blocks[block].kind == BlockKind::None ||
        !ValidNode(model.Blocks[block].fromNode) || !ValidNode(model.Blocks[block].toNode)) {
        opening.status = LoopOpeningStatus::NoSuchBlock;
        return opening;
    }
    const Block& cut = model.Blocks[block];
    // The signal injected at the cut enters the block's output node; what arrives back is the
    // block's own output, driven by its input node.
    const NodeSet fromInjection = Reachable(model, cut.toNode, block, true);
    const NodeSet toReturn = Reachable(model, cut.fromNode, block, false);
    // The sweep skipped the cut block, so its input node is marked only if other blocks lead there
    // or the block joins a node to itself.
    if (!fromInjection[static_cast<std::size_t>(cut.fromNode)]) {
        opening.status = LoopOpeningStatus::NotOnLoop;
        return opening;
    }

    SchemeModel opened;
    std::array<bool, kNodeCount + 1> used{};
    // The copy takes the next number in the new model, so its coefficient rows must move to that
    // number with it.
    const auto keep = [&](int source) {
        const int index = ++opened.BlockCount;
        opened.Blocks[index] = model.Blocks[source];
        opened.Coef[NumeratorRow(index)] = model.Coef[NumeratorRow(source)];
        opened.Coef[DenominatorRow(index)] = model.Coef[DenominatorRow(source)];
        used[static_cast<std::size_t>(model.Blocks[source].fromNode)] = true;
        used[static_cast<std::size_t>(model.Blocks[source].toNode)] = true;
        return index;
    };
    for (int i = 1; i <= model.BlockCount; ++i) {
        const Block& b = model.Blocks[i];
        if (i == block || b.kind == BlockKind::None || !ValidNode(b.fromNode) ||
            !ValidNode(b.toNode))
            continue;
        // Both tests are needed: a branch that never returns fails the second, a block feeding the
        // loop from outside fails the first.
        if (fromInjection[static_cast<std::size_t>(b.fromNode)] &&
            toReturn[static_cast<std::size_t>(b.toNode)])
            keep(i);
    }
    const int cutIndex = keep(block);
    used[static_cast<std::size_t>(cut.toNode)] = true;
    // The block's output goes to a node of its own, where the returning signal is read.
    int returnNode = 0;
    // Nodes touched only by dropped blocks count as free.
    for (int node = 1; node <= kNodeCount && returnNode == 0; ++node) {
        if (!used[static_cast<std::size_t>(node)])
            returnNode = node;
    }
    if (returnNode == 0) {
        opening.status = LoopOpeningStatus::Refused;
        opening.result.status = TransformStatus::CycleLimit;
        return opening;
    }
    // cut still refers to the caller's model, so cut.toNode below remains the original output
    // node.
    opened.Blocks[cutIndex].toNode = static_cast<std::int16_t>(returnNode);
    opened.InputNode = cut.toNode;
    opened.OutputNode = static_cast<std::int16_t>(returnNode);

    opening.result = TransformScheme(opened);
    if (TransformRefusal(opening.result) != MessageId::None) {
        opening.status = LoopOpeningStatus::Refused;
        return opening;
    }
    EquivalentTF& tf = opening.result.tf;
    CancelCommonFactorsP(tf);
    for (int i = 1; i <= tf.NumDeg + 1; ++i)
        tf.Num[i] = -tf.Num[i];
    return opening;
}

}  // namespace vorelin
