// The road bands built from consecutive path nodes, one entry per node with the last one empty, and the
// rectangle rules the snapping relies on.
#include "placement/PlacementScene.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vec2;

struct BandCase {
    const char* name;
    std::vector<Vec2> nodes;
    // Holds one entry per node in path order, so a case with no nodes expects no entries, not even
    // the empty one.
    std::vector<Rect> bands;
};

void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.name;
}

class RoadBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(RoadBands, OneBandPerSegmentAndAnEmptyLastEntry) {
    EXPECT_EQ(game::UIManager::DrawRoadWayRectangles(GetParam().nodes), GetParam().bands);
}

constexpr Rect kEmpty{0, 0, 0, 0};

// An upright band reaches one unit past its nodes: (10, 2) to (10, 8) gives x 10 - 1 = 9, y 2 - 1
// = 1, width 2 and height 6 + 2 = 8. A diagonal loses its sideways travel: (2, 2) to (6, 5) keeps
// width 2 and takes only the rise, 3 + 2 = 5.
INSTANTIATE_TEST_SUITE_P(
    Segments, RoadBands,
    ::testing::Values(
        BandCase{"vertical", {{10, 2}, {10, 8}}, {{9, 1, 2, 8}, kEmpty}},
        BandCase{"level despite 0.6 of rise", {{3, 4}, {8, 4.6F}}, {{2, 3, 7, 2}, kEmpty}},
        BandCase{
            "level from right to left starts at the second node", {{8, 4}, {3, 4}}, {{2, 3, 7, 2}, kEmpty}},
        BandCase{"less than a unit either way", {{5, 5}, {5.5F, 5}}, {{4.5F, 4, 2, 2}, kEmpty}},
        BandCase{"a diagonal stands on its lower node", {{2, 2}, {6, 5}}, {{1, 1, 2, 5}, kEmpty}},
        BandCase{"downwards starts at the lower node", {{13, 8}, {13, 2}}, {{12, 1, 2, 8}, kEmpty}},
        BandCase{"a road with three segments",
                 {{10, 2}, {10, 8}, {13, 8}, {13, 2}},
                 {{9, 1, 2, 8}, {9, 7, 5, 2}, {12, 1, 2, 8}, kEmpty}},
        BandCase{"one node", {{4, 4}}, {kEmpty}}, BandCase{"no nodes", {}, {}}));

TEST(RoadBandEdges, ABandHoldsItsLowerAndLeftEdgesButNotItsUpperAndRight) {
    const Rect band{9, 1, 2, 8};
    EXPECT_TRUE(band.Contains({9, 5}));
    // The band ends at x 9 + 2 = 11 and y 1 + 8 = 9, and points on those two ends are already
    // outside.
    EXPECT_FALSE(band.Contains({11, 5}));
    EXPECT_FALSE(band.Contains({10, 9}));
    EXPECT_TRUE(band.Contains({10, 1}));
    EXPECT_FALSE(kEmpty.Contains({0, 0}));
}

TEST(RoadBandEdges, FootprintsThatOnlyTouchDoNotOverlap) {
    const Rect band{9, 1, 2, 8};
    // This square ends at x 7 + 2 = 9, where the band begins. A shared edge is no overlap, which
    // lets a footprint stand flush against the road.
    EXPECT_FALSE(band.Overlaps({7, 4, 2, 2}));
    EXPECT_TRUE(band.Overlaps({10, 4, 2, 2}));
    EXPECT_FALSE(band.Overlaps({11, 4, 2, 2}));
    EXPECT_FALSE(band.Overlaps({9, 9, 2, 2}));
    // The empty entry overlaps a square only with the origin strictly inside it.
    EXPECT_TRUE(kEmpty.Overlaps({-1, -1, 2, 2}));
    EXPECT_FALSE(kEmpty.Overlaps({0, 0, 2, 2}));
}

}  // namespace
