/*
 * Fits values on a coarse sharpness grid so that straight lines between them stay at or above a
 * per-percent requirement.
 */
#include "bringup/grid_cover.h"

#include <algorithm>

namespace qvx_bringup {

namespace {

constexpr int kPercentsPerStep = 10;

}  // namespace

double atPercent(const GridTable &grid, int percent) {
    // The cap lets 100 % use the last interval with weight 1 instead of reading past the table; 37
    // % mixes 0.3 of node 3 with 0.7 of node 4.
    const int j = std::min(percent / kPercentsPerStep, QVX_BANK_SIZE - 2);
    const double w = (percent - j * kPercentsPerStep) / static_cast<double>(kPercentsPerStep);
    return grid[static_cast<std::size_t>(j)] * (1.0 - w) +
           grid[static_cast<std::size_t>(j) + 1] * w;
}

void raiseToCover(GridTable &grid, const PercentTable &needed) {
    for (int j = 0; j + 1 < QVX_BANK_SIZE; ++j) {
        double raise = 1.0;
        for (int k = j * kPercentsPerStep; k <= (j + 1) * kPercentsPerStep; ++k) {
            // Starting from 1 means nodes are never lowered. The interpolated value must be
            // positive, as it is the divisor.
            raise = std::max(raise, needed[static_cast<std::size_t>(k)] / atPercent(grid, k));
        }
        grid[static_cast<std::size_t>(j)] *= raise;
        grid[static_cast<std::size_t>(j) + 1] *= raise;
    }
}

GridTable coverWithGrid(const PercentTable &needed) {
    GridTable grid;
    for (int j = 0; j < QVX_BANK_SIZE; ++j) {
        grid[static_cast<std::size_t>(j)] = needed[static_cast<std::size_t>(j * kPercentsPerStep)];
    }
    raiseToCover(grid, needed);
    return grid;
}

}  // namespace qvx_bringup
