#pragma once

// Reduction of the scheme to one transfer function between its input and output node.

#include <cstdint>
#include <memory>

#include "core/messages.h"
#include "core/state.h"

namespace vorelin {

// The cycles of the reduction rules above which they give up on a scheme.
inline constexpr int kMaxTransformCycles = 100;

enum class TransformStatus {
    Ok,
    OrderOverflow,  // the function's numerator or denominator is above degree 20
    CycleLimit,     // the rules cannot reduce the scheme and some block lies on no path from
                    // the input to the output, so the node equations cannot stand in
    NoBlocks,       // refused: the scheme has no blocks
    NoInputBlock,   // refused: no block leaves the input node
    Singular,       // the node equations have no unique solution (a positive unit loop)
    OutOfRange,     // a coefficient of the function leaves the range of real numbers
};

// How the function was found.
enum class TransformMethod {
    Rules,          // the reduction rules brought the list down to one block
    NodeEquations,  // the rules ended in the cycle limit or above degree 20: solved directly
};

struct TransformResult {
    EquivalentTF tf;
    // Cycles of the rules; at most kMaxTransformCycles whenever a function is delivered.
    std::int16_t TransformCycles = 0;
    std::int16_t OrderOverflow = 0;  // 1 only with status OrderOverflow
    TransformStatus status = TransformStatus::Ok;
    TransformMethod method = TransformMethod::Rules;
};

// Pure: reads the model, never changes it. Where the reduction rules finish, the function is
// theirs coefficient for coefficient; where they end in the cycle limit or above degree 20, it
// comes from the node equations (transform/node_equations/node_equations.h). Either way both
// polynomials are normalised by one power of ten (NormalisePair).
TransformResult TransformScheme(const SchemeModel& model);

// The judgement of an outcome, the same wherever a model is transformed: MessageId::None when it
// delivers a function, otherwise the message that refuses it (TransformedOrderAbove20, or
// ModelNotTransformable for every other failure).
MessageId TransformRefusal(const TransformResult& result);

// The working memory of a transformation, some 36 KB, which every transformation would clear
// first: a caller that transforms one scheme after another (the tuning) keeps one, and each
// transformation then clears only the part its scheme uses.
class TransformWorkspace {
  public:
    TransformWorkspace();
    ~TransformWorkspace();
    TransformWorkspace(const TransformWorkspace&) = delete;
    TransformWorkspace& operator=(const TransformWorkspace&) = delete;

    struct Memory;  // what a transformation works in, known to the transformation alone

  private:
    friend TransformResult TransformScheme(const SchemeModel& model, TransformWorkspace& workspace);
    std::unique_ptr<Memory> memory_;
};

// The same function as TransformScheme (model), worked out in the workspace.
TransformResult TransformScheme(const SchemeModel& model, TransformWorkspace& workspace);

// Cancels common factors p: while the constant terms of Num and Den are both zero and neither
// degree is 0, both degrees drop by one.
void CancelCommonFactorsP(EquivalentTF& tf);

}  // namespace vorelin
