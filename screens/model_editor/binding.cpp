/*
 * Stores a chosen coefficient in the parameter that ParamSelectMode names, moves the mode on to
 * the next parameter, and turns bindings into text. The mode is the only record of which parameter
 * comes next, so repeated calls of BindCoefficient fill a group in turn. The text functions share
 * one lookup from a coefficient's row to its block's node names.
 */
#include "screens/model_editor/binding.h"

namespace vorelin {

namespace {

constexpr int kMaxOptBindings = 5;

// "P2" or "Q0": numerator or denominator, and the power.
std::string CoefficientName(CoefRef ref) {
    // Rows up to kMaxBlocks hold numerators, the rows above them denominators. The index counts
    // from 1 and the power from 0, so index 3 in row 2 reads "P2".
    const char letter = ref.row <= kMaxBlocks ? 'P' : 'Q';
    return letter + std::to_string(ref.index - 1);
}

// The tuning's parameter 1..5 a mode binds, or 0.
int OptEntryOf(BindingMode mode) {
    // Relies on the five OptParam modes having consecutive values; a mode outside them falls
    // outside 1..5 and gives 0.
    const int entry = static_cast<int>(mode) - static_cast<int>(BindingMode::OptParam1) + 1;
    return entry >= 1 && entry <= kMaxOptBindings ? entry : 0;
}

// The inverse of OptEntryOf, for entries 1..5 only.
BindingMode OptModeOf(int entry) {
    return static_cast<BindingMode>(static_cast<int>(BindingMode::OptParam1) + entry - 1);
}

// Both rows of a block lead to the same number: 3 and kMaxBlocks + 3 give block 3.
int BlockOfRow(int row) {
    return row > kMaxBlocks ? row - kMaxBlocks : row;
}

// A node name, or two blanks for a block entry that no longer joins a node.
std::string PaddedNodeName(int node) {
    std::string name = NodeName(node);
    return name.empty() ? std::string("  ") : name;
}

struct BlockNames {
    std::string from;
    std::string to;
};

BlockNames NamesOfRow(const SchemeModel& model, int row) {
    const int block = BlockOfRow(row);
    // Keeps a row that belongs to no block from indexing Blocks; the blanks hold the width of the
    // text.
    if (block < 1 || block > kMaxBlocks)
        return {"  ", "  "};
    const Block& b = model.Blocks[block];
    return {PaddedNodeName(b.fromNode), PaddedNodeName(b.toNode)};
}

}  // namespace

// `ref` is stored as given, without a check that it is bound. In a mode that binds nothing, the
// bindings stay as they were.
int BindCoefficient(ParameterBindings& bindings, CoefRef ref) {
    const BindingMode mode = bindings.ParamSelectMode;
    int line = 0;
    if (mode == BindingMode::RootParam) {
        bindings.RootParam = ref;
        line = 1;
    } else if (mode == BindingMode::StabParam1) {
        bindings.StabParam1 = ref;
        bindings.ParamSelectMode = BindingMode::StabParam2;
        line = 1;
    } else if (mode == BindingMode::StabParam2) {
        bindings.StabParam2 = ref;
        bindings.ParamSelectMode = BindingMode::StabParam1;
        line = 2;
    } else if (const int entry = OptEntryOf(mode); entry != 0) {
        bindings.OptParam[entry] = ref;
        // The count follows the entry just bound, not the highest one ever bound: after the fifth
        // the mode returns to 1, and the next binding sets the count to 1 while entries 2..5 keep
        // their references.
        bindings.OptParamCount = static_cast<std::int16_t>(entry);
        bindings.ParamSelectMode = OptModeOf(entry == kMaxOptBindings ? 1 : entry + 1);
        line = entry;
    }
    return line;
}

// Both stability parameters are listed whichever is next, and all five tuning entries whatever
// OptParamCount says; an unbound one reads as empty text. Line n, as returned by BindCoefficient,
// is refs[n - 1].
BindingLines BindingsShownFor(const ParameterBindings& bindings) {
    BindingLines lines;
    const BindingMode mode = bindings.ParamSelectMode;
    if (mode == BindingMode::RootParam) {
        lines.count = 1;
        lines.refs[0] = bindings.RootParam;
    } else if (mode == BindingMode::StabParam1 || mode == BindingMode::StabParam2) {
        lines.count = 2;
        lines.refs[0] = bindings.StabParam1;
        lines.refs[1] = bindings.StabParam2;
    } else if (OptEntryOf(mode) != 0) {
        lines.count = kMaxOptBindings;
        for (int j = 1; j <= kMaxOptBindings; ++j)
            lines.refs[static_cast<std::size_t>(j - 1)] = bindings.OptParam[j];
    }
    return lines;
}

std::string BindingText(const SchemeModel& model, CoefRef ref) {
    if (!ref.IsBound())
        return {};
    const BlockNames names = NamesOfRow(model, ref.row);
    return names.from + "   " + names.to + "    " + CoefficientName(ref);
}

std::string BindingShortText(const SchemeModel& model, CoefRef ref) {
    if (!ref.IsBound())
        return {};
    const BlockNames names = NamesOfRow(model, ref.row);
    return names.from + "-" + names.to + " " + CoefficientName(ref);
}

// The coefficient's own name is left out, so bindings to different coefficients of one block read
// alike.
std::string BindingPrinterText(const SchemeModel& model, CoefRef ref) {
    if (!ref.IsBound())
        return {};
    const BlockNames names = NamesOfRow(model, ref.row);
    return "### " + names.from + "-" + names.to + " ###";
}

}  // namespace vorelin
