#include "bringup/grid_cover.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qvxbringuptest {
namespace {

// Whatever each percent needs, the cover reaches it everywhere, and where
// the need is itself linear between grid points it is met exactly.
TEST(GridCover, ReachesTheNeedAtEveryPercent) {
    qvx_bringup::PercentTable linear{}, bumpy{};
    for (int k = 0; k < qvx_bringup::kSharpnessPercents; ++k) {
        linear[static_cast<size_t>(k)] = 1.0 + 0.02 * k;
        bumpy[static_cast<size_t>(k)] =
            1.0 + 0.5 * std::fabs(std::sin(0.37 * k)) + (k == 55 ? 3.0 : 0.0);
    }
    const qvx_bringup::GridTable exact = qvx_bringup::coverWithGrid(linear);
    const qvx_bringup::GridTable cover = qvx_bringup::coverWithGrid(bumpy);
    for (int k = 0; k < qvx_bringup::kSharpnessPercents; ++k) {
        EXPECT_NEAR(qvx_bringup::atPercent(exact, k), linear[static_cast<size_t>(k)], 1e-12) << k;
        EXPECT_GE(qvx_bringup::atPercent(cover, k), bumpy[static_cast<size_t>(k)] * (1 - 1e-12))
            << k;
    }
}

}  // namespace
}  // namespace qvxbringuptest
