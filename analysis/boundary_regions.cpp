/*
 * Turns the traced border into labelled regions in three passes over one grid: mark the cells the
 * border crosses, measure how far every other cell lies from a marked cell or the grid's edge,
 * then flood-fill the unmarked cells. The passes share one flat cell index, row * columns +
 * column, and must keep this order, because the distances depend on the marks and the fill picks
 * each region's sample cell by distance. The polynomial is evaluated once per region, at the
 * centre of that cell.
 */
#include "analysis/boundary_regions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "analysis/routh.h"

namespace vorelin {

namespace {

// Converts between parameter values and cells. Rows count downwards from max2 while the second
// parameter grows upwards, so Row and CentreY subtract from max2 where Column and CentreX add to
// min1.
class CellGrid {
  public:
    CellGrid(const ParamRectangle& rect, const RegionGrid& grid)
        : rect_(rect),
          columns_(grid.columns),
          rows_(grid.rows),
          cellWidth_((rect.max1 - rect.min1) / grid.columns),
          cellHeight_((rect.max2 - rect.min2) / grid.rows) {}

    int Size() const { return columns_ * rows_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int Index(int column, int row) const { return row * columns_ + column; }

    // The cell's column and row of a point, clamped to the grid (as reals, for the segments).
    double Column(double x) const {
        // The upper limit lies inside the last cell because callers truncate the result: with 400
        // columns, a point at max1 gives 400, is clamped to 399.5 and truncates to 399. Unclamped,
        // it would index the first cell of the next row.
        return std::clamp((x - rect_.min1) / cellWidth_, 0.0, columns_ - 0.5);
    }
    double Row(double y) const {
        return std::clamp((rect_.max2 - y) / cellHeight_, 0.0, rows_ - 0.5);
    }
    double CentreX(int column) const { return rect_.min1 + (column + 0.5) * cellWidth_; }
    double CentreY(int row) const { return rect_.max2 - (row + 0.5) * cellHeight_; }

  private:
    ParamRectangle rect_;
    int columns_;
    int rows_;
    double cellWidth_;
    double cellHeight_;
};

// Marks every cell a segment passes through, sampled at less than half a cell.
void MarkSegment(const CellGrid& g, double c0, double r0, double c1, double r1,
                 std::vector<char>& crossed) {
    // The added 1 keeps each sample less than half a cell from the last and the divisor nonzero
    // for a segment of no length. A span of 3.2 cells gives 1 + 7 = 8 steps of 0.4 cells.
    const int steps =
        1 + static_cast<int>(std::ceil(2 * std::max(std::fabs(c1 - c0), std::fabs(r1 - r0))));
    for (int s = 0; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        // Both ends are already clamped and so nonnegative, hence truncation rounds down and every
        // sample between them stays on the grid.
        const int c = static_cast<int>(c0 + (c1 - c0) * t);
        const int r = static_cast<int>(r0 + (r1 - r0) * t);
        crossed[static_cast<std::size_t>(g.Index(c, r))] = 1;
    }
}

}  // namespace

std::vector<BoundaryRegion> FindBoundaryRegions(const BilinearCharPoly& form,
                                                const ParamRectangle& rect,
                                                const std::vector<BoundaryBranch>& branches,
                                                const RegionGrid& grid) {
    std::vector<BoundaryRegion> regions;
    // The negated comparisons also refuse NaN limits. This comes before CellGrid is built, since
    // its constructor divides by the column and row counts.
    if (grid.columns < 1 || grid.rows < 1 || !(rect.max1 > rect.min1) || !(rect.max2 > rect.min2)) {
        return regions;
    }
    const CellGrid g(rect, grid);
    const auto size = static_cast<std::size_t>(g.Size());
    std::vector<char> crossed(size, 0);
    for (const BoundaryBranch& branch : branches) {
        for (std::size_t i = 0; i < branch.points.size(); ++i) {
            const BoundaryPoint& a = branch.points[i];
            // The last point is paired with itself, so a branch of a single point still marks its
            // cell.
            const BoundaryPoint& b = branch.points[i + 1 < branch.points.size() ? i + 1 : i];
            MarkSegment(g, g.Column(a.x), g.Row(a.y), g.Column(b.x), g.Row(b.y), crossed);
        }
    }
    // Chessboard distance of every free cell to the nearest crossed cell or the outside, in
    // two passes over the grid.
    std::vector<int> distance(size, 0);
    // Outside the grid the distance reads as 0, like a crossed cell, which gives free cells along
    // the edge a distance of 1.
    const auto at = [&](int c, int r) {
        return c < 0 || r < 0 || c >= g.Columns() || r >= g.Rows()
                   ? 0
                   : distance[static_cast<std::size_t>(g.Index(c, r))];
    };
    // The first pass looks only at neighbours already visited, left and above, so its values can
    // still be too large: in an uncrossed 5 x 5 grid the middle cell of the bottom row gets 3.
    for (int r = 0; r < g.Rows(); ++r) {
        for (int c = 0; c < g.Columns(); ++c) {
            const auto i = static_cast<std::size_t>(g.Index(c, r));
            if (!crossed[i]) {
                distance[i] =
                    1 + std::min({at(c - 1, r), at(c - 1, r - 1), at(c, r - 1), at(c + 1, r - 1)});
            }
        }
    }
    // The reverse pass brings in the right and lower neighbours and keeps the smaller value; that
    // bottom cell drops to 1 while the grid's centre stays at 3.
    for (int r = g.Rows() - 1; r >= 0; --r) {
        for (int c = g.Columns() - 1; c >= 0; --c) {
            const auto i = static_cast<std::size_t>(g.Index(c, r));
            if (!crossed[i]) {
                distance[i] = std::min(distance[i], 1 + std::min({at(c + 1, r), at(c + 1, r + 1),
                                                                  at(c, r + 1), at(c - 1, r + 1)}));
            }
        }
    }
    // The regions: 4-connected sets of free cells.
    std::vector<int> region(size, -1);
    std::vector<int> stack;
    for (int start = 0; start < g.Size(); ++start) {
        if (crossed[static_cast<std::size_t>(start)] ||
            region[static_cast<std::size_t>(start)] >= 0)
            continue;
        const int id = static_cast<int>(regions.size());
        BoundaryRegion found;
        int best = start;
        region[static_cast<std::size_t>(start)] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++found.cells;
            if (distance[static_cast<std::size_t>(i)] > distance[static_cast<std::size_t>(best)])
                best = i;
            const int r = i / g.Columns();
            const int c = i % g.Columns();
            // Diagonal neighbours are left out on purpose: border cells may touch only at their
            // corners, and a diagonal move would slip between them and join two regions.
            const std::array<std::array<int, 2>, 4> neighbours = {
                {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}}};
            for (const auto& [nc, nr] : neighbours) {
                if (nr < 0 || nc < 0 || nr >= g.Rows() || nc >= g.Columns())
                    continue;
                const auto n = static_cast<std::size_t>(g.Index(nc, nr));
                if (!crossed[n] && region[n] < 0) {
                    // Labelled when pushed, not when popped, so a cell reachable from several
                    // sides enters the stack once and is counted once.
                    region[n] = id;
                    stack.push_back(static_cast<int>(n));
                }
            }
        }
        found.clearance = distance[static_cast<std::size_t>(best)];
        found.x = g.CentreX(best % g.Columns());
        found.y = g.CentreY(best / g.Columns());
        PolyCoefs den{};
        CharPolyAt(form, found.x, found.y, den);
        // One count stands for the whole region. Taking it at the most inward cell keeps it away
        // from the border, where roots near the imaginary axis make it sensitive to rounding.
        found.unstableRoots = UnstableRootCount(den, form.degree);
        regions.push_back(found);
    }
    return regions;
}

// The branches have to be traced first, as they are what cuts the regions. A grid or rectangle
// that FindBoundaryRegions refuses leaves the regions empty but keeps the branches.
StabilityBoundary ComputeStabilityBoundary(const BilinearCharPoly& form,
                                           const BoundaryRequest& request, const RegionGrid& grid) {
    StabilityBoundary result;
    result.branches = TraceExactBoundary(form, request);
    result.regions = FindBoundaryRegions(form, request.rect, result.branches, grid);
    return result;
}

}  // namespace vorelin
