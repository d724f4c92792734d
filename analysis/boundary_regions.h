#pragma once

// The regions the exact border cuts out of the rectangle, found on a grid of cells: the cells
// the border crosses separate them, each region is a 4-connected set of the others, and its
// number of roots with a positive real part is Routh's count at its most inward cell.

#include <vector>

#include "analysis/stability_boundary.h"

namespace vorelin {

struct BoundaryRegion {
    double x = 0;  // the centre of the cell farthest from the border and the rectangle's edge
    double y = 0;
    int unstableRoots = 0;  // -1 where the polynomial there has no roots to count
    // How far that cell is from the nearest crossed cell or the outside, in cells (1 for a cell
    // touching them): a square of 2 * clearance - 1 cells around it lies in the region.
    int clearance = 0;
    long cells = 0;
};

// The grid has columns x rows cells over the rectangle, column 0 at min1 and row 0 at max2 (the
// top, as on a screen).
struct RegionGrid {
    int columns = 400;
    int rows = 400;
};

// The regions in the order of their first cell, row by row from the top left.
std::vector<BoundaryRegion> FindBoundaryRegions(const BilinearCharPoly& form,
                                                const ParamRectangle& rect,
                                                const std::vector<BoundaryBranch>& branches,
                                                const RegionGrid& grid);

// Everything a command or a screen reports: the curves, then a point inside each region.
struct StabilityBoundary {
    std::vector<BoundaryBranch> branches;
    std::vector<BoundaryRegion> regions;
};
StabilityBoundary ComputeStabilityBoundary(const BilinearCharPoly& form,
                                           const BoundaryRequest& request,
                                           const RegionGrid& grid = {});

}  // namespace vorelin
