// The fixed window of tiles: stop positions shown on it and the per-reel symbol search.
#include <gtest/gtest.h>

#include <memory>

#include "engine/reels/SymbolGrid.h"

namespace {

using namespace Zorvan;

// Ids come back top row first, as row 0 is the top. The loop runs to the reel's own row count, so
// reels of different heights can share one grid.
std::vector<int> Column(SymbolGrid& grid, int reel) {
    std::vector<int> ids;
    for (int row = 0; row < grid.RowsCount(reel); ++row) ids.push_back(grid.Tile(reel, row)->iconID);
    return ids;
}

ReelData Strip(std::vector<int> ids) { return ReelData(std::make_shared<std::vector<int>>(std::move(ids))); }

// The bottom point shows the stop, the points above the following strip entries.
TEST(SymbolGrid, ShowsTheStripUpwardsFromTheStop) {
    SymbolGrid grid{3, 4, 1};
    std::vector<ReelData> strips{Strip({0, 1, 2, 3, 4}), Strip({5, 6, 7}), Strip({9})};
    std::vector<int> stops{1, 2, 0};
    grid.ShowStops(strips, stops);
    // Stop 1 puts strip entry 1 on the bottom row, with 2 and 3 above it, which reads 3, 2, 1 from
    // the top.
    EXPECT_EQ(Column(grid, 0), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Column(grid, 1), (std::vector<int>{7, 6, 5, 7})); // wraps around the strip end
    EXPECT_EQ(Column(grid, 2), (std::vector<int>{9}));
}

TEST(SymbolGrid, LeavesReelsWithoutStripOrStopAlone) {
    SymbolGrid grid{2, 2, 2};
    grid.SetSymbols({{1, 1}, {1, 1}, {1, 1}});
    // Reel 1 gets a ReelData without symbols and reel 2 gets no strip at all. Both must keep the
    // 1s set above, an id that strip 0 doesn't hold.
    std::vector<ReelData> strips{Strip({4, 5}), ReelData{}};
    std::vector<int> stops{0, 0, 0};
    grid.ShowStops(strips, stops);
    EXPECT_EQ(Column(grid, 0), (std::vector<int>{5, 4}));
    EXPECT_EQ(Column(grid, 1), (std::vector<int>{1, 1}));
    EXPECT_EQ(Column(grid, 2), (std::vector<int>{1, 1}));
}

TEST(SymbolGrid, LinePointsCountFromTheTop) {
    SymbolGrid grid{3, 3, 3};
    // Line rows are 1-based and 0 means no point on that reel, while Tile counts from 0: row 3 of
    // the line is Tile row 2.
    auto points = grid.LinePoints(std::vector<int>{1, 0, 3, 4});
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0]->GetSymbol(), grid.Tile(0, 0));
    EXPECT_EQ(points[1], nullptr);
    EXPECT_EQ(points[2]->GetSymbol(), grid.Tile(2, 2));
    EXPECT_EQ(points[3], nullptr); // no fourth reel
    EXPECT_EQ(grid.Tile(1, 3), nullptr);
}

TEST(SymbolGrid, FindsASymbolInTwoOfThreeRowsInWindowOrder) {
    SymbolGrid grid{3};
    grid.SetSymbols({{8, 2, 8}});
    const ReelWindow& reel = *grid.Reels()[0];
    std::vector<SlotSymbol*> found{grid.Tile(0, 1)}; // stale content is dropped
    EXPECT_TRUE(reel.HasSymbolInAnyRayCaster(8, found));
    EXPECT_EQ(found, (std::vector<SlotSymbol*>{grid.Tile(0, 0), grid.Tile(0, 2)}));
    // A failed search also clears the vector, so the two tiles found before don't linger.
    EXPECT_FALSE(reel.HasSymbolInAnyRayCaster(5, found));
    EXPECT_TRUE(found.empty());
}

TEST(RayCaster, AsksItsLookupEachTime) {
    SlotSymbol a(1), b(2);
    SlotSymbol* under = &a;
    // The lambda holds under by reference, so each reassignment below changes the answer without
    // the point being told. A point that kept its first result would fail here.
    RayCaster point([&under](const RayCaster&) { return under; });
    EXPECT_EQ(point.GetSymbol(), &a);
    under = &b;
    EXPECT_EQ(point.GetSymbol(), &b);
    under = nullptr;
    EXPECT_EQ(point.GetSymbol(), nullptr);
    EXPECT_EQ(RayCaster().GetSymbol(), nullptr);
}

TEST(SlotSymbol, SetIconShowsTheSymbolsPictures) {
    SlotIcon icon(SpriteRef::FromPath("art/fruit/cherry.svg"), SpriteRef::FromPath("art/fruit/cherry_glow.svg"));
    SlotSymbol tile;
    tile.SetIcon(icon, 3);
    EXPECT_EQ(tile.iconID, 3);
    ASSERT_NE(tile.Sprite(), nullptr);
    EXPECT_EQ(tile.Sprite()->name, "cherry");
    ASSERT_NE(tile.Icon(), nullptr);
    EXPECT_EQ(tile.Icon()->addIconSprite.name, "cherry_glow");
    tile.Position(41);
    EXPECT_EQ(tile.Position(), 41);
}

} // namespace
