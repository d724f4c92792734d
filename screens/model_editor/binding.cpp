/*
 * Records which block coefficients serve as variable parameters and turns such bindings into text.
 * BindCoefficient writes a reference into the field chosen by ParamSelectMode and moves the mode
 * on, so repeated calls fill successive fields; BindingsShownFor reads the same fields back for
 * display. The text functions share one lookup, from coefficient row to block and from there to
 * the names of its two nodes.
 */
#include "screens/model_editor/binding.h"

namespace vorelin {

namespace {

// "P2" or "Q0": numerator or denominator, and the power.
std::string CoefficientName(CoefRef ref) {
    // Numerator rows run up to kMaxBlocks and denominator rows follow them. The index counts from
    // 1 but the power from 0, so index 3 in row 1 reads "P2".
    const char letter = ref.row <= kMaxBlocks ? 'P' : 'Q';
    return letter + std::to_string(ref.index - 1);
}

constexpr int kFirstOptMode = 6;
constexpr int kLastOptMode = 10;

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
    // The two rows of a block lead to the same names: row 2 and row kMaxBlocks + 2 both give block
    // 2.
    const int block = BlockOfRow(row);
    if (block < 1 || block > kMaxBlocks)
        return {"  ", "  "};
    const Block& b = model.Blocks[block];
    return {PaddedNodeName(b.fromNode), PaddedNodeName(b.toNode)};
}

}  // namespace

int BindCoefficient(ParameterBindings& bindings, CoefRef ref) {
    const int mode = bindings.ParamSelectMode;
    int line = 0;
    if (mode == 1) {
        bindings.RootParam = ref;
        line = 1;
    } else if (mode == 2) {
        bindings.StabParam1 = ref;
        bindings.ParamSelectMode = 3;
        line = 1;
    } else if (mode == 3) {
        bindings.StabParam2 = ref;
        bindings.ParamSelectMode = 2;
        line = 2;
    } else if (mode >= kFirstOptMode && mode <= kLastOptMode) {
        // Modes 6..10 stand for entries 1..5: mode 8 fills OptParam[3], sets the count to 3 and
        // steps to 9; mode 10 fills entry 5 and returns to 6.
        const int entry = mode - (kFirstOptMode - 1);
        bindings.OptParam[entry] = ref;
        bindings.OptParamCount = static_cast<std::int16_t>(entry);
        bindings.ParamSelectMode =
            static_cast<std::int16_t>(mode == kLastOptMode ? kFirstOptMode : mode + 1);
        line = entry;
    }
    return line;
}

BindingLines BindingsShownFor(const ParameterBindings& bindings) {
    BindingLines lines;
    const int mode = bindings.ParamSelectMode;
    if (mode == 1) {
        lines.count = 1;
        lines.refs[0] = bindings.RootParam;
    } else if (mode == 2 || mode == 3) {
        lines.count = 2;
        lines.refs[0] = bindings.StabParam1;
        lines.refs[1] = bindings.StabParam2;
    } else if (mode >= kFirstOptMode && mode <= kLastOptMode) {
        lines.count = 5;
        // OptParam counts from 1, refs from 0. Unbound entries are copied too, so each binding
        // keeps its line.
        for (int j = 1; j <= 5; ++j)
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

std::string BindingPrinterText(const SchemeModel& model, CoefRef ref) {
    if (!ref.IsBound())
        return {};
    const BlockNames names = NamesOfRow(model, ref.row);
    return "### " + names.from + "-" + names.to + " ###";
}

}  // namespace vorelin
