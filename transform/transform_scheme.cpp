#include "transform/transform_scheme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "transform/node_equations/node_equations.h"
#include "transform/polynomial_store.h"
#include "transform/work_list.h"

namespace vorelin {

namespace {

constexpr int kMaxNodeNumber = 2 * kMaxBlocks + 1;

bool IsLive(const WorkBlock& b) {
    return b.kind != WorkKind::Removed;
}

bool IsZero(const Polynomial& p) {
    return std::all_of(p.c.begin(), p.c.begin() + p.degree + 1, [](double c) { return c == 0.0; });
}

// A block's two ends packed into one number.
constexpr std::uint32_t EndsKey(std::int16_t from, std::int16_t to) {
    return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(from)) << 16) |
           static_cast<std::uint16_t>(to);
}
constexpr std::uint32_t EndsKey(const WorkBlock& b) {
    return EndsKey(b.fromNode, b.toNode);
}

using EndsKeys = IndexedArray<std::uint32_t, 1, kMaxBlocks>;

// Quick tests whether a pass can find anything at all; most cycles of a long reduction find
// nothing, and the passes themselves compare every pair.
std::array<std::uint32_t, kMaxBlocks> SortedKeys(const EndsKeys& keys, int n) {
    std::array<std::uint32_t, kMaxBlocks> sorted{};
    std::copy(keys.begin(), keys.begin() + n, sorted.begin());
    std::sort(sorted.begin(), sorted.begin() + n);
    return sorted;
}

bool HasDuplicate(const EndsKeys& keys, int n) {
    const auto sorted = SortedKeys(keys, n);
    return std::adjacent_find(sorted.begin(), sorted.begin() + n) != sorted.begin() + n;
}

bool HasReversedPair(const EndsKeys& keys, int n) {
    const auto sorted = SortedKeys(keys, n);
    for (int m = 1; m <= n; ++m) {
        const std::uint32_t reversed = (keys[m] << 16) | (keys[m] >> 16);
        if (std::binary_search(sorted.begin(), sorted.begin() + n, reversed))
            return true;
    }
    return false;
}

class Reduction {
  public:
    Reduction(const SchemeModel& model, WorkList& list, PolynomialStore& store)
        : model_(model), list_(list), store_(store) {}

    TransformResult Run();

  private:
    // Singular: a step would divide by a function that is zero throughout; the rules stop there.
    enum class Pass { Changed, Unchanged, Overflow, Singular };

    bool Prepare();  // false when the scheme is refused
    bool ParallelCombine(int a, int b);
    Pass ParallelPass();
    // Joins series junctions until none is left or one entry remains.
    Pass SeriesPass();
    bool FindSeriesJunction(int& ending, int& starting) const;
    Pass LoopPass();
    bool CanClose(int forward, int feedback) const;
    Pass CloseLoop(int forward, int feedback);
    Pass SelfLoopPass();
    bool MoveSummingPoint();
    bool HasOtherLeaving(int node, int except) const;
    void FormResult(TransformResult& result) const;
    TransformResult FromNodeEquations(TransformResult result) const;

    WorkBlock& Entry(int i) { return list_.entries[i]; }
    const WorkBlock& Entry(int i) const { return list_.entries[i]; }
    int Count() const { return list_.count; }

    const SchemeModel& model_;
    WorkList& list_;
    PolynomialStore& store_;
    int maxNode_ = 0;
    int inputNode_ = 0;  // the input node's new number
    int summingNode_ = 1;
    TransformStatus refusal_ = TransformStatus::Ok;
};

bool Reduction::Prepare() {
    const int n = model_.BlockCount;
    store_.Reset(n);
    for (int i = 1; i <= n; ++i) {
        const Block& b = model_.Blocks[i];
        WorkKind kind = WorkKind::Removed;
        switch (b.kind) {
            case BlockKind::Linear:
            case BlockKind::MacroBlock:
                kind = WorkKind::Linear;
                break;
            case BlockKind::Inverter:
                kind = WorkKind::Inverter;
                break;
            case BlockKind::ShortLine:
            case BlockKind::LongLine:
                kind = WorkKind::Line;
                break;
            case BlockKind::None:
                break;
        }
        Entry(i) = WorkBlock{b.fromNode, b.toNode, kind, 0};
    }
    for (int i = 1; i <= n; ++i) {
        WorkBlock& w = Entry(i);
        if (w.kind == WorkKind::Inverter) {
            w.slot = static_cast<std::int16_t>(i);
            store_.SetConstant(i, -1);
            store_.SetConstant(i + kMaxBlocks, 1);
        } else if (w.kind == WorkKind::Linear) {
            w.slot = static_cast<std::int16_t>(i);
            store_.LoadRow(i, model_.Coef[NumeratorRow(i)]);
            store_.LoadRow(i + kMaxBlocks, model_.Coef[DenominatorRow(i)]);
        }
    }
    // A line is a block with transfer function 1.
    for (int i = 1; i <= n; ++i) {
        WorkBlock& w = Entry(i);
        if (w.kind == WorkKind::Line) {
            w.kind = WorkKind::Linear;
            w.slot = static_cast<std::int16_t>(i);
            store_.SetConstant(i, 1);
            store_.SetConstant(i + kMaxBlocks, 1);
        }
    }
    list_.count = n;
    Compact(list_);

    // Without a block leaving the input node there is no entry to form the result from.
    if (Count() == 0) {
        refusal_ = TransformStatus::NoBlocks;
        return false;
    }
    bool inputFed = false;
    for (int i = 1; i <= Count(); ++i)
        inputFed = inputFed || Entry(i).fromNode == model_.InputNode;
    if (!inputFed) {
        refusal_ = TransformStatus::NoInputBlock;
        return false;
    }

    Arrange(list_, model_.InputNode, model_.OutputNode);
    maxNode_ = Renumber(list_, model_.OutputNode);
    inputNode_ = Entry(1).fromNode;
    return true;
}

bool Reduction::ParallelCombine(int a, int b) {
    const int da = store_[a + kMaxBlocks].degree;
    const int db = store_[b + kMaxBlocks].degree;
    const int aDen = a + kMaxBlocks;
    const int bDen = b + kMaxBlocks;
    if (da == db) {
        const PolyCoefs& ca = store_[aDen].c;
        const PolyCoefs& cb = store_[bDen].c;
        if (std::equal(ca.begin(), ca.begin() + da + 1, cb.begin())) {
            store_.AddScaled(a, b, a, 1);
            return true;
        }
    } else if (da < db) {
        // The larger denominator a multiple of the smaller one: Na * Q + Nb over Db.
        if (store_.Divide(bDen, aDen, kScratchSlot)) {
            if (!store_.Multiply(a, kScratchSlot, kScratchSlot))
                return false;
            store_.AddScaled(b, kScratchSlot, a, 1);
            store_[aDen] = store_[bDen];
            return true;
        }
    } else {
        if (store_.Divide(aDen, bDen, kScratchSlot)) {
            if (!store_.Multiply(b, kScratchSlot, b))
                return false;
            store_.AddScaled(a, b, a, 1);
            return true;
        }
    }
    // (Na Db + Da Nb) / (Da Db)
    if (!store_.Multiply(a, bDen, a))
        return false;
    if (!store_.Multiply(aDen, b, b))
        return false;
    if (!store_.Multiply(aDen, bDen, aDen))
        return false;
    store_.AddScaled(a, b, a, 1);
    return true;
}

Reduction::Pass Reduction::ParallelPass() {
    const int n = Count();
    // The ends do not change during this pass; compare them packed.
    EndsKeys ends;
    for (int j = 1; j <= n; ++j)
        ends[j] = EndsKey(Entry(j));
    if (!HasDuplicate(ends, n))
        return Pass::Unchanged;
    bool changed = false;
    for (int i = 1; i <= n - 1; ++i) {
        for (int k = i + 1; k <= n; ++k) {
            if (ends[k] != ends[i] || !IsLive(Entry(i)) || !IsLive(Entry(k)))
                continue;
            if (!ParallelCombine(Entry(i).slot, Entry(k).slot))
                return Pass::Overflow;
            Entry(k).kind = WorkKind::Removed;
            changed = true;
        }
    }
    if (!changed)
        return Pass::Unchanged;
    Compact(list_);
    return Pass::Changed;
}

bool Reduction::FindSeriesJunction(int& ending, int& starting) const {
    const int n = Count();
    // How many entries start and end at each node; renumbered nodes stay below 2n + 2.
    IndexedArray<std::int16_t, 0, kMaxNodeNumber> starts;
    IndexedArray<std::int16_t, 0, kMaxNodeNumber> ends;
    for (int j = 1; j <= n; ++j) {
        ++starts[Entry(j).fromNode];
        ++ends[Entry(j).toNode];
    }
    // The junction's signal disappears with it: nothing else may read it, and it may not be
    // the input or output.
    for (int m = 2; m <= n; ++m) {
        const int c = Entry(m).fromNode;
        if (c == maxNode_ || c == inputNode_ || starts[c] > 1 || ends[c] != 1)
            continue;
        int j = 1;
        while (Entry(j).toNode != c)
            ++j;
        if (j == m)
            continue;  // an entry from c to c
        ending = j;
        starting = m;
        return true;
    }
    return false;
}

Reduction::Pass Reduction::SeriesPass() {
    bool changed = false;
    int j = 0;
    int m = 0;
    while (FindSeriesJunction(j, m)) {
        const int a = Entry(j).slot;
        const int b = Entry(m).slot;
        if (!store_.Multiply(a, b, a))
            return Pass::Overflow;
        if (!store_.Multiply(a + kMaxBlocks, b + kMaxBlocks, a + kMaxBlocks)) {
            return Pass::Overflow;
        }
        Entry(j).toNode = Entry(m).toNode;
        Entry(m).kind = WorkKind::Removed;
        changed = true;
        Compact(list_);
        if (Count() < 2)
            break;
    }
    return changed ? Pass::Changed : Pass::Unchanged;
}

// Closing replaces the pair by one entry a -> b with W / (1 - W K), which is b's signal as a
// function of what else enters a. Sound only when b's signal is W times a's alone and nothing
// but the forward entry reads a's signal, which changes.
bool Reduction::CanClose(int forward, int feedback) const {
    const int a = Entry(forward).fromNode;
    const int b = Entry(forward).toNode;
    if (b == inputNode_ || a == maxNode_)
        return false;
    for (int t = 1; t <= Count(); ++t) {
        if (t == forward || t == feedback || !IsLive(Entry(t)))
            continue;
        if (Entry(t).fromNode == a || Entry(t).toNode == b)
            return false;
    }
    return true;
}

Reduction::Pass Reduction::CloseLoop(int i, int k) {
    const int a = Entry(i).slot;
    const int b = Entry(k).slot;
    Entry(k).kind = WorkKind::Removed;

    // Wi / (1 - Wi Wk) = Ni Dk / (Di Dk - Ni Nk)
    if (!store_.Multiply(a, b, kScratchSlot))
        return Pass::Overflow;
    if (!store_.Multiply(a + kMaxBlocks, b + kMaxBlocks, a + kMaxBlocks))
        return Pass::Overflow;
    store_.AddScaled(a + kMaxBlocks, kScratchSlot, a + kMaxBlocks, -1);
    if (IsZero(store_[a + kMaxBlocks]))
        return Pass::Singular;
    if (!store_.Multiply(a, b + kMaxBlocks, a))
        return Pass::Overflow;

    // A closed loop that nothing enters or leaves at its ends is turned round.
    bool connected = false;
    for (int t = 1; t <= Count() && !connected; ++t) {
        if (t == i || t == k)
            continue;
        connected = Entry(t).toNode == Entry(i).fromNode || Entry(t).fromNode == Entry(i).toNode;
    }
    if (!connected)
        std::swap(Entry(i).fromNode, Entry(i).toNode);
    return Pass::Changed;
}

Reduction::Pass Reduction::LoopPass() {
    const int n = Count();
    EndsKeys ends;
    for (int j = 1; j <= n; ++j)
        ends[j] = EndsKey(Entry(j));
    if (!HasReversedPair(ends, n))
        return Pass::Unchanged;
    bool changed = false;
    for (int m = 1; m <= n - 1; ++m) {
        // The entry that runs from m's end back to m's start.
        std::uint32_t back = EndsKey(Entry(m).toNode, Entry(m).fromNode);
        for (int m2 = 1; m2 <= n; ++m2) {
            if (ends[m2] != back || !IsLive(Entry(m)) || !IsLive(Entry(m2)) ||
                Entry(m).fromNode == Entry(m).toNode) {
                continue;
            }
            // The forward entry by the node numbers; the other way round where only that fits.
            int forward = Entry(m).fromNode < Entry(m).toNode ? m : m2;
            int feedback = forward == m ? m2 : m;
            if (!CanClose(forward, feedback)) {
                std::swap(forward, feedback);
                if (!CanClose(forward, feedback))
                    continue;
            }
            const Pass closed = CloseLoop(forward, feedback);
            if (closed != Pass::Changed)
                return closed;
            changed = true;
            // Closing may turn the forward entry round.
            ends[m] = EndsKey(Entry(m));
            ends[m2] = EndsKey(Entry(m2));
            back = EndsKey(Entry(m).toNode, Entry(m).fromNode);
        }
    }
    if (!changed)
        return Pass::Unchanged;
    Compact(list_);
    return Pass::Changed;
}

// An entry e from v to itself: v's signal is (what else enters v) / (1 - L). Without e, every
// entry entering v is divided by 1 - L, or, at the input, where the input signal enters too,
// every entry leaving v is.
Reduction::Pass Reduction::SelfLoopPass() {
    bool changed = false;
    for (int e = 1; e <= Count(); ++e) {
        const WorkBlock loop = Entry(e);
        const int v = loop.fromNode;
        if (!IsLive(loop) || loop.toNode != v)
            continue;
        if (v == inputNode_ && v == maxNode_)
            continue;
        const int l = loop.slot;
        // Scratch := D_L - N_L, so that W / (1 - L) = N D_L / (D (D_L - N_L)).
        store_.AddScaled(l + kMaxBlocks, l, kScratchSlot, -1);
        if (IsZero(store_[kScratchSlot]))
            return Pass::Singular;
        Entry(e).kind = WorkKind::Removed;
        for (int t = 1; t <= Count(); ++t) {
            const WorkBlock& w = Entry(t);
            if (!IsLive(w) || (v == inputNode_ ? w.fromNode != v : w.toNode != v))
                continue;
            if (!store_.Multiply(w.slot, l + kMaxBlocks, w.slot))
                return Pass::Overflow;
            if (!store_.Multiply(w.slot + kMaxBlocks, kScratchSlot, w.slot + kMaxBlocks))
                return Pass::Overflow;
        }
        changed = true;
    }
    if (!changed)
        return Pass::Unchanged;
    Compact(list_);
    return Pass::Changed;
}

bool Reduction::HasOtherLeaving(int node, int except) const {
    for (int t = 1; t <= Count(); ++t) {
        if (t != except && IsLive(Entry(t)) && Entry(t).fromNode == node)
            return true;
    }
    return false;
}

// The blocks entering v other than p are moved to end at p's start a, divided by Wp; a's
// signal changes, so nothing else may read it.
bool Reduction::MoveSummingPoint() {
    ++summingNode_;
    if (summingNode_ > maxNode_)
        return true;
    const int v = summingNode_;
    int p = 0;
    for (int i = 1; i <= Count() && p == 0; ++i) {
        const WorkBlock& w = Entry(i);
        if (w.toNode == v && w.fromNode != v && w.fromNode != maxNode_ &&
            !HasOtherLeaving(w.fromNode, i) && !IsZero(store_[w.slot])) {
            p = i;
        }
    }
    if (p == 0)
        return true;
    const int a = Entry(p).fromNode;
    const int q = Entry(p).slot;
    // Every other block into v now ends at a, divided by Wp.
    for (int k = 1; k <= Count(); ++k) {
        WorkBlock& w = Entry(k);
        if (w.toNode != v || w.fromNode == a)
            continue;
        w.kind = WorkKind::Linear;
        w.toNode = static_cast<std::int16_t>(a);
        const int r = w.slot;
        if (!store_.Multiply(r, q + kMaxBlocks, r))
            return false;
        if (!store_.Multiply(r + kMaxBlocks, q, r + kMaxBlocks))
            return false;
    }
    return true;
}

void Reduction::FormResult(TransformResult& result) const {
    const int a = Entry(1).slot;
    const Polynomial& num = store_[a];
    const Polynomial& den = store_[a + kMaxBlocks];
    EquivalentTF& tf = result.tf;
    tf = EquivalentTF{};
    for (int i = 1; i <= num.degree + 1; ++i)
        tf.Num[i] = num.c[i];
    for (int i = 1; i <= den.degree + 1; ++i)
        tf.Den[i] = den.c[i];
    tf.NumDeg = num.degree;
    tf.DenDeg = den.degree;
    DropLeadingZeros(tf.Num, tf.NumDeg);
    DropLeadingZeros(tf.Den, tf.DenDeg);
    NormalisePair(tf.Num, tf.NumDeg, tf.Den, tf.DenDeg);
}

TransformResult Reduction::FromNodeEquations(TransformResult result) const {
    const NodeEquationsResult direct = SolveNodeEquations(model_);
    result.OrderOverflow = 0;
    switch (direct.status) {
        case NodeEquationsStatus::Ok:
            result.tf = direct.tf;
            DropLeadingZeros(result.tf.Num, result.tf.NumDeg);
            DropLeadingZeros(result.tf.Den, result.tf.DenDeg);
            NormalisePair(result.tf.Num, result.tf.NumDeg, result.tf.Den, result.tf.DenDeg);
            result.status = TransformStatus::Ok;
            result.method = TransformMethod::NodeEquations;
            result.TransformCycles = static_cast<std::int16_t>(
                std::min<int>(result.TransformCycles, kMaxTransformCycles));
            break;
        case NodeEquationsStatus::NotOnPath:
            result.status = TransformStatus::CycleLimit;
            break;
        case NodeEquationsStatus::Singular:
            result.status = TransformStatus::Singular;
            break;
        case NodeEquationsStatus::OrderOverflow:
            result.status = TransformStatus::OrderOverflow;
            result.OrderOverflow = 1;
            break;
    }
    return result;
}

TransformResult Reduction::Run() {
    TransformResult result;
    if (!Prepare()) {
        result.status = refusal_;
        return result;
    }
    // The rules' results stand wherever they finish; anything else is solved directly.
    auto stopped = [&](Pass pass) { return pass == Pass::Overflow || pass == Pass::Singular; };

    for (;;) {
        ++result.TransformCycles;
        if (result.TransformCycles > kMaxTransformCycles) {
            // The last join in the last cycle left one entry: that is the function.
            if (Count() == 1) {
                FormResult(result);
                result.TransformCycles = kMaxTransformCycles;
                return result;
            }
            return FromNodeEquations(result);
        }
        if (Count() < 2)
            break;

        const Pass parallel = ParallelPass();
        if (stopped(parallel))
            return FromNodeEquations(result);
        if (Count() == 1)
            break;

        const Pass series = SeriesPass();
        if (stopped(series))
            return FromNodeEquations(result);
        if (Count() < 2)
            continue;

        const Pass loop = LoopPass();
        if (stopped(loop))
            return FromNodeEquations(result);
        const Pass selfLoop = SelfLoopPass();
        if (stopped(selfLoop))
            return FromNodeEquations(result);

        if (parallel == Pass::Unchanged && series == Pass::Unchanged && loop == Pass::Unchanged &&
            selfLoop == Pass::Unchanged) {
            if (!MoveSummingPoint())
                return FromNodeEquations(result);
        }
    }
    FormResult(result);
    return result;
}

// A function whose coefficients left the range of double is no function.
TransformResult Judged(TransformResult result) {
    if (result.status == TransformStatus::Ok && result.OrderOverflow == 0) {
        // Products beyond double overflow to infinity (and sums of them to not-a-number), or
        // sink below its normal range where they lose their digits.
        auto outside = [](const PolyCoefs& c, int degree) {
            for (int i = 1; i <= degree + 1; ++i) {
                if (!std::isfinite(c[i]) || (c[i] != 0.0 && !std::isnormal(c[i])))
                    return true;
            }
            return false;
        };
        if (outside(result.tf.Num, result.tf.NumDeg) || outside(result.tf.Den, result.tf.DenDeg))
            result.status = TransformStatus::OutOfRange;
    }
    return result;
}

}  // namespace

struct TransformWorkspace::Memory {
    WorkList list;
    PolynomialStore store;
};

TransformWorkspace::TransformWorkspace() : memory_(std::make_unique<Memory>()) {}
TransformWorkspace::~TransformWorkspace() = default;

TransformResult TransformScheme(const SchemeModel& model) {
    TransformWorkspace::Memory memory;
    return Judged(Reduction(model, memory.list, memory.store).Run());
}

TransformResult TransformScheme(const SchemeModel& model, TransformWorkspace& workspace) {
    TransformWorkspace::Memory& memory = *workspace.memory_;
    return Judged(Reduction(model, memory.list, memory.store).Run());
}

MessageId TransformRefusal(const TransformResult& result) {
    if (result.OrderOverflow == 1 || result.status == TransformStatus::OrderOverflow)
        return MessageId::TransformedOrderAbove20;
    if (result.TransformCycles > kMaxTransformCycles || result.status != TransformStatus::Ok)
        return MessageId::ModelNotTransformable;
    return MessageId::None;
}

void CancelCommonFactorsP(EquivalentTF& tf) {
    while (tf.NumDeg > 0 && tf.DenDeg > 0 && tf.Num[tf.NumDeg + 1] == 0.0 &&
           tf.Den[tf.DenDeg + 1] == 0.0) {
        --tf.NumDeg;
        --tf.DenDeg;
    }
}

}  // namespace vorelin
