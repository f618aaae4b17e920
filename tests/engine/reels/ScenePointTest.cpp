// Window points in a scene: the tile under a point is found by the physics point query, so a
// point reads whatever tile the scene has moved under it; and on the machines' turning reels
// they read exactly the window the rule book pays for.
#include <gtest/gtest.h>

#include <random>

#include "engine/reels/ReelWindow.h"
#include "engine/rules/SpinEvaluator.h"
#include "lines/LinesController.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessEngine.h"
#include "slot/WinController.h"
#include "support/MachineFixture.h"

namespace {

using namespace Zorvan;
using Goldrift::BoxCollider2D;
using Goldrift::HeadlessEngine;

// Checks that window points read whatever tiles the scene holds under them, first with hand-placed
// tiles and then on whole machines. The machine test draws stop sets with the help of the rule
// book, turns the reels to them, waits until every reel has reported its stop, and compares the
// tiles under the points with the window computed from the same stops. The evaluated result then
// goes to the win controller, whose lines, tiles and totals must agree with it.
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
    // Shifted by 0.2 the tile still covers x = 0, so both tiles lie under the point and depth
    // decides: z = -5 is in front of z = 5. The point's own z plays no part.
    SlotSymbol& front = Tile(2, {0.2f, 0.0f, -5.0f});
    RayCaster& point = Point({0.0f, 0.0f, 0.0f});
    RayCaster& empty = Point({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(point.GetSymbol(), &front);
    EXPECT_EQ(empty.GetSymbol(), nullptr);

    // At y = 2 the front tile no longer covers the point, and the next read finds the back tile
    // without any refresh call.
    front.sceneObject().transform().SetPosition({0.0f, 2.0f, -5.0f});
    EXPECT_EQ(point.GetSymbol(), &back);
    // The back tile is still under the point, so the null comes from the point being inactive, not
    // from an empty place.
    point.sceneObject().SetActive(false);
    EXPECT_EQ(point.GetSymbol(), nullptr);
}

TEST_F(ScenePoints, ReelWindowOverScenePoints) {
    // Three rows from the top: scatter, other, scatter.
    Tile(8, {0.0f, 1.5f, 0.0f});
    Tile(3, {0.0f, 0.0f, 0.0f});
    SlotSymbol& bottom = Tile(8, {0.0f, -1.5f, 0.0f});
    // The points are listed from the top down and the matches come back in that order, with the 3
    // in the middle row left out.
    ReelWindow reel({&Point({0.0f, 1.5f, 0.0f}), &Point({0.0f, 0.0f, 0.0f}), &Point({0.0f, -1.5f, 0.0f})});
    std::vector<SlotSymbol*> found;
    ASSERT_TRUE(reel.HasSymbolInAnyRayCaster(8, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->iconID, 8);
    EXPECT_EQ(found[1], &bottom);
}

} // namespace

namespace machinetest {
namespace {

// The stop sets a machine is turned to: some where the rule book finds several winning
// lines, a scatter win or a jackpot (when the machine has them within reach of a few
// thousand draws), and plain random ones.
std::vector<std::vector<int>> StopSets(const MachineRules& rules, uint32_t seed) {
    // The generator's sequence for a given seed is fixed by the standard, so a failing stop set
    // comes up again on the next run.
    std::mt19937 gen(seed);
    const LineSelection all = LineSelection::All(static_cast<int>(rules.lines.size()));
    auto draw = [&] {
        std::vector<int> stops;
        for (const ReelData& strip : rules.strips) stops.push_back(static_cast<int>(gen() % strip.Length()));
        return stops;
    };
    std::vector<std::vector<int>> sets{draw(), draw()};
    bool lines = false, scatter = false, jackPot = false;
    // The search ends early once all three kinds are found. A draw is kept only when it is the
    // first of some kind, and is added once even if it is first of two, so at most five sets come
    // back.
    for (int i = 0; i < 20000 && !(lines && scatter && jackPot); ++i) {
        std::vector<int> stops = draw();
        const SpinResult r = EvaluateWindow(rules, SpinWindow::AtStops(rules, stops), all);
        const bool newLines = !lines && r.lines.size() >= 2, newScatter = !scatter && r.scatter,
                   newJackPot = !jackPot && r.jackPot != JackPotType::None;
        if (newLines || newScatter || newJackPot) sets.push_back(stops);
        lines = lines || newLines;
        scatter = scatter || newScatter;
        jackPot = jackPot || newJackPot;
    }
    // Only this kind is required; a machine may lack the other two. ASSERT would not compile here,
    // because it returns without a value.
    EXPECT_TRUE(lines) << "no window of several winning lines to look at";
    return sets;
}

class SceneWindow : public MachineTest, public ::testing::WithParamInterface<std::string> {};

// The player sees what he is paid for: the reels stopped at some stops show, under the
// scene's window points, the window the rule book reads from those stops; and the win
// controller shows the rule book's wins of that window on those very tiles and lines.
TEST_P(SceneWindow, ReelsStoppedAtStopsShowTheRuleBooksWindowAndItsWins) {
    SlotController& c = Build(GetParam(), [](MachineFile& m) {
        m.controller.mainRotateTime = 0.4f;
        m.controller.mainRotateTimeRandomize = 0;
    });
    const MachineRules rules = MachineRules::FromMachine(machine);
    const SlotControllerSettings& s = machine.controller;
    ASSERT_EQ(c.slotGroupsBeh.size(), rules.reelRows.size());
    for (size_t reel = 0; reel < rules.reelRows.size(); ++reel)
        ASSERT_EQ(static_cast<int>(c.slotGroupsBeh[reel]->RayCasters().size()), rules.reelRows[reel]);

    // The scene's lines cross the points the machine's lines name.
    ASSERT_NE(scene.lines, nullptr);
    ASSERT_EQ(scene.lines->lines.size(), rules.lines.size());
    // Indexed by line number, which starts at 1, so slot 0 stays null.
    std::vector<LineBehavior*> byNumber(rules.lines.size() + 1, nullptr);
    for (const auto& handle : scene.lines->lines) {
        LineBehavior* line = handle.Get();
        ASSERT_GE(line->number, 1);
        ASSERT_LE(line->number, static_cast<int>(rules.lines.size()));
        byNumber[line->number] = line;
        const LineRows& rows = rules.lines[line->number - 1];
        ASSERT_EQ(line->rayCasters.size(), rows.size());
        // Rows in the rules count from 1 and points from 0: row 2 is RayCasters()[1]. Comparing
        // pointers shows that line and reel share the same point object.
        for (size_t reel = 0; reel < rows.size(); ++reel)
            ASSERT_EQ(line->rayCasters[reel], c.slotGroupsBeh[reel]->RayCasters()[rows[reel] - 1])
                << "line " << line->number << " reel " << reel;
    }
    ASSERT_NE(c.winController, nullptr);

    const LineSelection all = LineSelection::All(static_cast<int>(rules.lines.size()));
    for (const std::vector<int>& stops : StopSets(rules, 5)) {
        std::string text;
        for (int stop : stops) text += std::to_string(stop) + " ";
        SCOPED_TRACE("stops " + text);
        // The callbacks count into this variable by reference, so the wait below has to see all of
        // them before the iteration ends. Reading the window earlier would catch tiles that are
        // still moving.
        size_t stopped = 0;
        for (size_t reel = 0; reel < stops.size(); ++reel)
            c.slotGroupsBeh[reel]->NextRotateCylinderEase(
                EaseAnim::EaseLinear, EaseAnim::EaseLinear, EaseAnim::EaseLinear, s.mainRotateTime, 0.0f, s.inRotTime,
                s.outRotTime, s.inRotAngle, s.outRotAngle, stops[reel], [&stopped] { ++stopped; });
        ASSERT_TRUE(RunUntil([&] { return stopped == stops.size(); }, 10.0));

        const SpinWindow window = SpinWindow::AtStops(rules, stops);
        for (int reel = 0; reel < window.Reels(); ++reel)
            for (int row = 0; row < window.Rows(reel); ++row) {
                const SlotSymbol* tile = c.slotGroupsBeh[reel]->RayCasters()[row]->GetSymbol();
                ASSERT_NE(tile, nullptr) << "reel " << reel << " row " << row;
                EXPECT_EQ(tile->iconID, window.At(reel, row)) << "reel " << reel << " row " << row;
            }

        const SpinResult result = EvaluateWindow(rules, window, all);
        c.winController->SearchWinSymbols(result);
        auto tileAt = [&](const WindowCell& cell) {
            return c.slotGroupsBeh[cell.reel]->RayCasters()[cell.row]->GetSymbol();
        };
        for (const LineWin& win : result.lines) {
            const LineBehavior& line = *byNumber[win.number];
            ASSERT_TRUE(line.IsWinningLine()) << "line " << win.number;
            ASSERT_EQ(line.win->Symbols().size(), win.cells.size());
            for (size_t k = 0; k < win.cells.size(); ++k) {
                EXPECT_EQ(line.win->Symbols()[k], tileAt(win.cells[k]));
                // A win's cells cover only the reels where the pattern names a symbol. The tile
                // must show that very id, so a wild counts only where the entry itself says wild.
                EXPECT_EQ(line.win->Symbols()[k]->iconID, (*win.entry->line)[win.cells[k].reel]);
            }
            EXPECT_EQ(line.WonCoins(), win.Pay());
        }
        int shownLines = 0;
        // The loop above proves that each expected line is shown; this count proves that no other
        // line is. The null test skips slot 0.
        for (const LineBehavior* line : byNumber) shownLines += line && line->IsWinningLine();
        EXPECT_EQ(shownLines, static_cast<int>(result.lines.size()));
        EXPECT_EQ(c.winController->HasScatterWin(), result.scatter.has_value());
        if (result.scatter) {
            ASSERT_EQ(c.winController->scatterWinSymbols->size(), result.scatter->cells.size());
            for (size_t k = 0; k < result.scatter->cells.size(); ++k) {
                EXPECT_EQ((*c.winController->scatterWinSymbols)[k], tileAt(result.scatter->cells[k]));
                EXPECT_EQ((*c.winController->scatterWinSymbols)[k]->iconID, machine.def.scatter_id);
            }
        }
        EXPECT_EQ(c.winController->GetJackPotWin(), result.jackPot);
        if (result.jackPot != JackPotType::None) {
            ASSERT_EQ(c.winController->jackPotWinSymbols->size(), result.jackPotCells.size());
            for (size_t k = 0; k < result.jackPotCells.size(); ++k)
                EXPECT_EQ((*c.winController->jackPotWinSymbols)[k], tileAt(result.jackPotCells[k]));
        }
        EXPECT_EQ(c.winController->GetWinCoins(), result.win.coins);
        EXPECT_EQ(c.winController->GetWinLinesCount(), result.win.winningLines);
        // Clears this window's wins so that the next stop set starts with no line shown as
        // winning.
        c.winController->ResetLineWinning();
    }
}

// The file stem becomes the test name, so stems must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Machines, SceneWindow, ::testing::ValuesIn(MachineFiles()),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

} // namespace
} // namespace machinetest
