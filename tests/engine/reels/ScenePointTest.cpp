// Window points in a scene: the tile under a point is found by the physics point query, so
// the evaluation reads whatever tile the scene has moved under it.
#include <gtest/gtest.h>

#include "engine/machine/Settings.h"
#include "engine/reels/ReelWindow.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessEngine.h"
#include "slot/WinController.h"

namespace {

using namespace Zorvan;
using Goldrift::BoxCollider2D;
using Goldrift::HeadlessEngine;

class ScenePoints : public ::testing::Test {
protected:
    SlotSymbol& Tile(int id, glm::vec3 at) {
        auto& object = engine.CreateObject("tile");
        object.transform().SetPosition(at);
        object.AddComponent<BoxCollider2D>(glm::vec2(1.0f, 1.0f));
        return object.AddComponent<SlotSymbol>(id);
    }
    RayCaster& Point(glm::vec3 at) {
        auto& object = engine.CreateObject("point");
        object.transform().SetPosition(at);
        return object.AddComponent<RayCaster>();
    }

    HeadlessEngine engine;
};

TEST_F(ScenePoints, FindTheTopmostTileUnderThem) {
    SlotSymbol& back = Tile(1, {0.0f, 0.0f, 5.0f});
    SlotSymbol& front = Tile(2, {0.2f, 0.0f, -5.0f});
    RayCaster& point = Point({0.0f, 0.0f, 0.0f});
    RayCaster& empty = Point({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(point.GetSymbol(), &front);
    EXPECT_EQ(empty.GetSymbol(), nullptr);

    front.sceneObject().transform().SetPosition({0.0f, 2.0f, -5.0f});
    EXPECT_EQ(point.GetSymbol(), &back);
    point.sceneObject().SetActive(false);
    EXPECT_EQ(point.GetSymbol(), nullptr);
}

TEST_F(ScenePoints, ReelWindowOverScenePoints) {
    // Three rows from the top: scatter, other, scatter.
    Tile(8, {0.0f, 1.5f, 0.0f});
    Tile(3, {0.0f, 0.0f, 0.0f});
    SlotSymbol& bottom = Tile(8, {0.0f, -1.5f, 0.0f});
    ReelWindow reel({&Point({0.0f, 1.5f, 0.0f}), &Point({0.0f, 0.0f, 0.0f}), &Point({0.0f, -1.5f, 0.0f})});
    std::vector<SlotSymbol*> found;
    ASSERT_TRUE(reel.HasSymbolInAnyRayCaster(8, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->iconID, 8);
    EXPECT_EQ(found[1], &bottom);
}

// The search reads every reel point once for all lines; points off the reels and missing
// points must still read as they do line by line, and a second search must see the window
// as it is then.
TEST_F(ScenePoints, WinSearchReadsTheWindowAsEachLineWould) {
    SlotSymbol* tiles[3];
    std::vector<RayCaster*> points;
    std::vector<std::unique_ptr<ReelWindow>> reels;
    std::vector<ReelWindow*> reelList;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at{i * 2.0f, 0.0f, 0.0f};
        tiles[i] = &Tile(0, at);
        points.push_back(&Point(at));
        reels.push_back(std::make_unique<ReelWindow>(std::vector<RayCaster*>{points.back()}));
        reelList.push_back(reels.back().get());
    }
    Tile(0, {2.0f, 5.0f, 0.0f});
    RayCaster& offReels = Point({2.0f, 5.0f, 0.0f});

    SlotMachineDef def;
    auto pattern = [](std::vector<int> ids) { return std::make_shared<std::vector<int>>(std::move(ids)); };
    def.payTable = {PayLine(pattern({0, 0, 0}), 5, 0), PayLine(pattern({0, -1, 0}), 2, 0)};
    def.BuildFullPayTable();
    LineBehavior onReels(1, points), offLine(2, {points[0], &offReels, points[2]}),
        gap(3, {points[0], nullptr, points[2]});
    std::vector<LineBehavior*> lines{&onReels, &offLine, &gap};
    for (LineBehavior* line : lines) line->IsSelected(true);
    WinController wc(def, SlotControllerSettings{}, reelList, lines);

    struct Case {
        int middleId;
        int paysOnReels, paysOffReels, paysGap;
    };
    for (const Case& c : {Case{0, 5, 5, 2}, Case{3, 2, 5, 2}}) {
        tiles[1]->iconID = c.middleId;
        wc.SearchWinSymbols();
        EXPECT_EQ(onReels.WonCoins(), c.paysOnReels) << c.middleId;
        EXPECT_EQ(offLine.WonCoins(), c.paysOffReels) << c.middleId;
        EXPECT_EQ(gap.WonCoins(), c.paysGap) << c.middleId;
        for (LineBehavior* line : lines) {
            const std::optional<WinData> searched = line->win;
            line->FindWin(def.payTableFull);
            ASSERT_EQ(line->win.has_value(), searched.has_value()) << line->number;
            if (searched) {
                EXPECT_EQ(line->win->Symbols(), searched->Symbols()) << line->number;
            }
        }
    }
}

} // namespace
