// Table values at the renderer's sharpness grid (0, 0.1, ... 1) whose
// linear interpolation covers what every sharpness percent needs.
#ifndef QVX_BRINGUP_GRID_COVER_H
#define QVX_BRINGUP_GRID_COVER_H

#include <quorvantelix.h>

#include <array>

namespace qvx_bringup {

constexpr int kSharpnessPercents = 101;  // 0 to 100 %
using PercentTable = std::array<double, kSharpnessPercents>;
using GridTable = std::array<double, QVX_BANK_SIZE>;

// The table interpolated at a sharpness percent.
double atPercent(const GridTable &grid, int percent);

// Raises grid points until the interpolation reaches `needed` at every
// percent. Each interval between two grid points is raised by the largest
// shortfall inside it, both ends together so that its shape is kept; a
// raise only lifts the neighbouring intervals, so one pass in order
// satisfies all of them.
void raiseToCover(GridTable &grid, const PercentTable &needed);

// The lowest grid that covers `needed` in that way, starting from its
// values at the grid points.
GridTable coverWithGrid(const PercentTable &needed);

}  // namespace qvx_bringup

#endif
