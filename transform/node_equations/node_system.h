#pragma once

// The node equations of a scheme as a polynomial system: one row per node the blocks touch (the
// output node last), each multiplied by the product of the distinct denominators of the blocks
// entering its node, with the input vector as an extra column. Filled at a complex point, it is
// the bordered matrix whose elimination gives both determinants of the transfer function.

#include <array>
#include <vector>

#include "core/state.h"
#include "transform/complex_arithmetic.h"
#include "transform/node_equations/bordered_lu.h"

namespace vorelin::node_equations {

// A block's numerator or denominator, ascending powers, the degree its highest nonzero term.
struct BlockPoly {
    std::array<double, kCoefsPerRow> c{};
    int degree = 0;
    friend bool operator==(const BlockPoly&, const BlockPoly&) = default;

    ExtendedComplex At(ExtendedComplex s) const;
};

BlockPoly FromRow(const CoefRow& row);
BlockPoly Constant(double value);

// Whether both ends of the scheme are nodes and every block lies on a path from the input node
// to the output node.
bool OnEveryPath(const SchemeModel& model);

// The radii of the circles the determinants are sampled on: the determinants' coefficients are
// each best found on a circle near the magnitudes of the roots that dominate them, which lie
// around the block polynomials' root scales.
std::vector<double> CircleRadii(const std::vector<BlockPoly>& polys);

class NodeSystem {
  public:
    // False when some block lies on no path from the input to the output. The blocks listed in
    // ownDenominator keep their denominator in a class of its own even where another block's
    // is equal to it, so that systems of models that differ only in such a block's
    // coefficients have the same structure.
    bool Build(const SchemeModel& model, const std::vector<int>& ownDenominator = {});
    int DegreeBound() const { return degreeBound_; }
    // The lowest power either determinant can have (kNoPower when they vanish), from the rows'
    // lowest powers as the degree bound is from their degrees.
    static constexpr int kNoPower = 1 << 20;
    int LowestPowerBound() const { return lowestPowerBound_; }
    // Whether det M certainly reaches the degree bound: the matrix of each row's coefficients
    // at the row's degree is clearly regular.
    bool ReachesDegreeBound() const;
    // How far the common factors of the two determinants can lower their degrees: a denominator
    // shared by blocks entering different nodes is in several rows' products, and all but the
    // copies the function keeps cancel. Counted in full, as an upper bound.
    int CancellableDegree() const { return cancellableDegree_; }
    const std::vector<BlockPoly>& Denominators() const { return denominators_; }
    const std::vector<double>& Radii() const { return radii_; }
    // Both determinants at s; zero where a row vanishes there.
    PointValue Solve(ExtendedComplex s);

  private:
    // A block entering a row's node: the column of its start node, its numerator and the class
    // of its denominator among the distinct denominators of the scheme.
    struct Branch {
        int column = 0;
        int numerator = 0;
        int denominatorClass = 0;
    };

    struct Row {
        std::vector<int> classes;  // distinct denominators of the blocks entering the node
        std::vector<Branch> branches;
        bool isInput = false;
        std::vector<int> columns;  // where the row's entries can be nonzero
    };

    // Writes the rows at s into matrix_, each scaled by a power of two to unit size; false when
    // a row vanishes at s.
    bool Fill(ExtendedComplex s);

    std::vector<BlockPoly> numerators_;
    std::vector<BlockPoly> denominators_;  // one per class
    std::vector<Row> rows_;
    int degreeBound_ = 0;
    int lowestPowerBound_ = 0;
    int cancellableDegree_ = 0;
    std::vector<int> rowDegrees_;
    std::vector<double> radii_;
    // Working storage of Solve.
    BorderedMatrix matrix_;
    std::vector<ExtendedComplex> numeratorValues_;
    std::vector<ExtendedComplex> classValues_;
};

}  // namespace vorelin::node_equations
