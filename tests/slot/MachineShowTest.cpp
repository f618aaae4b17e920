// The line set and the win show inside a real machine scene: the spin controller turns the
// drums to chosen stops, evaluates the lines built from the machine file and runs the show;
// the next spin's start cancels a repeating show.
#include <algorithm>
#include <string>

#include "platform/headless/HeadlessEngine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "slot/MachineScene.h"
#include "slot/SlotController.h"
#include "support/LinesFixture.h"

namespace linestest {
namespace {

class MachineShow : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.prefs = OpenSqlitePrefs(dir.File("prefs.db"));
        engine = std::make_unique<HeadlessEngine>(std::move(options));
    }

    // Pharaoh's Gold with every reel stopping at order position 0, where the test puts two
    // Pharaohs under Lotus, Wild, Scarab, Scarab, Pyramid: the middle and bottom rows show
    // five Pharaohs whatever the shipped strips hold.
    SlotController& Build(WinShowType show) {
        file = LoadMachine("machines/pharaoh.json");
        file.controller.winShowType = show;
        const int top[] = {1, 7, 3, 3, 5};
        for (size_t i = 0; i < file.reels.size(); ++i) {
            MachineReel& reel = file.reels[i];
            reel.symbOrder->insert(reel.symbOrder->begin(), {6, 6, top[i]});
            reel.simulate = true;
            reel.simPos = 0;
        }
        scene = BuildMachineScene(*engine, file, SlotPlayerSettings{});
        lines = scene.lines;
        engine->RunFrames(1);
        return *scene.controller;
    }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += HeadlessEngine::kFrameStep) {
            if (done()) return true;
            engine->RunFrames(1);
        }
        return done();
    }

    // Runs until the routine has ended and `animating` has stayed false for a second: the
    // first pass of the show is over (its turns follow each other without a pause).
    bool RunUntilPassOver(SlotController& c, const std::function<bool()>& animating, double seconds) {
        double still = 0;
        for (double t = 0; t < seconds; t += HeadlessEngine::kFrameStep) {
            still = animating() || c.SpinRoutineRunning() ? 0 : still + HeadlessEngine::kFrameStep;
            if (still >= 1.0) return true;
            engine->RunFrames(1);
        }
        return false;
    }

    // The largest scale of any tile of the machine.
    float LargestTileScale() {
        float largest = 0.0f;
        for (SlotGroupBehavior* reel : scene.controller->slotGroupsBeh)
            for (SlotSymbol* tile : reel->slotSymbols) largest = std::max(largest, tile->transform().localScale().x);
        return largest;
    }

    testsupport::TempDir dir;
    std::unique_ptr<HeadlessEngine> engine;
    MachineFile file;
    MachineScene scene;
    LinesController* lines = nullptr;
};

TEST_F(MachineShow, TheControllerEvaluatesTheLineSetAndShowsItsWins) {
    SlotController& c = Build(WinShowType::Zoom);
    ASSERT_EQ(lines->lines.size(), 20u);
    ASSERT_EQ(engine->FindObjectsOfType<LineBehavior>().size(), 20u);
    EXPECT_EQ(SlotPlayer::Instance(*engine)->SelectedLinesCount(), 20);

    c.RunSlots();
    ASSERT_TRUE(RunUntil([&] { return c.winController->GetWinLinesCount() > 0; }, 10.0));
    // Lines 1 (middle row) and 3 (bottom row) cross five Pharaohs.
    EXPECT_TRUE(lines->lines[0]->IsWinningLine());
    EXPECT_TRUE(lines->lines[2]->IsWinningLine());
    EXPECT_EQ(lines->lines[0]->win->Symbols().size(), 5u);
    // Every winning tile sparkles with the scene's star particles.
    for (SlotSymbol* tile : lines->lines[0]->win->Symbols()) {
        ASSERT_TRUE(tile->particles);
        EXPECT_NE(tile->particles->GetComponent<ParticleSystem>(), nullptr);
    }
    const double evaluatedAt = engine->Clock().time;
    ASSERT_TRUE(RunUntil([&] { return !c.SpinRoutineRunning(); }, 120.0));
    // The routine hears of the show's end one repeat period after it began, after the jackpot.
    EXPECT_LT(engine->Clock().time - evaluatedAt, 14.0);
    ASSERT_TRUE(RunUntilPassOver(
        c, [&] { return LargestTileScale() > 1.0f; }, 120.0));
    // Nine winning lines and the jackpot tiles, 1.5 s each, after the jackpot's wait.
    EXPECT_GT(engine->Clock().time - 1.0 - evaluatedAt, 15.0);
    EXPECT_FLOAT_EQ(LargestTileScale(), 1.0f);

    // The zoom show comes back within ten seconds of its first pass.
    EXPECT_TRUE(RunUntil([&] { return LargestTileScale() > 1.05f; }, 10.5));
}

// During a winning line's turn its amount (pay at the spin's line bet) shows beside its
// button; between turns, after the show and from the next spin on, no amount shows.
TEST_F(MachineShow, EachWinningLineShowsItsAmountDuringItsTurn) {
    SlotController& c = Build(WinShowType::Zoom);
    SlotPlayer::Instance(*engine)->SetLineBet(2);
    const auto shownAmounts = [&] {
        std::vector<const LineBehavior*> shown;
        for (const auto& line : lines->lines)
            if (line->winAmountLabel && line->winAmountLabel->ActiveInHierarchy()) shown.push_back(line.Get());
        return shown;
    };
    c.RunSlots();
    ASSERT_TRUE(RunUntil([&] { return !shownAmounts().empty(); }, 30.0));
    const auto shown = shownAmounts();
    ASSERT_EQ(shown.size(), 1u); // one line at a time
    const LineBehavior& line = *shown[0];
    ASSERT_TRUE(line.win.has_value());
    const auto* text = line.winAmountLabel->GetComponentInChildren<Goldrift::TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, std::to_string(line.win->Pay() * 2));
    ASSERT_TRUE(RunUntilPassOver(
        c, [&] { return !shownAmounts().empty(); }, 120.0));
    // The repeating show brings them back; a new spin takes them away at once.
    ASSERT_TRUE(RunUntil([&] { return !shownAmounts().empty(); }, 12.0));
    c.RunSlots();
    EXPECT_TRUE(shownAmounts().empty());
}

TEST_F(MachineShow, ASpinStartCancelsTheRepeatingShow) {
    SlotController& c = Build(WinShowType::LightFlashing);
    c.RunSlots();
    ASSERT_TRUE(RunUntil([&] { return c.winController->GetWinLinesCount() > 0; }, 10.0));
    auto glows = [&] {
        int n = 0;
        for (SlotGroupBehavior* reel : c.slotGroupsBeh)
            for (SlotSymbol* tile : reel->slotSymbols) n += tile->winLightGO ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(RunUntilPassOver(
        c, [&] { return glows() > 0; }, 120.0));
    engine->RunSeconds(8.0);
    ASSERT_EQ(glows(), 0);

    // The next spin starts a second before the repeat was due: no glow comes while the
    // reels turn (past the repeat's time), until the spin's own show.
    c.RunSlots();
    ASSERT_TRUE(c.slotsRunned);
    const auto turning = [&] {
        return std::any_of(c.slotGroupsBeh.begin(), c.slotGroupsBeh.end(),
                           [](const SlotGroupBehavior* reel) { return reel->IsSpinning(); });
    };
    int frames = 0;
    for (; turning() && frames < 60 * 10; ++frames) {
        engine->RunFrames(1);
        ASSERT_EQ(glows(), 0) << "frame " << frames;
    }
    EXPECT_GT(frames, 60) << "the reels turned past the time the repeat was due";
}

// Frost & Gems pays on ways: with every reel at its first stop dozens of ways win, and a
// pass of the zoom show over all of them (1.5 s a way) lasts minutes. Auto-play goes on one
// repeat period after the show began, while the pass runs on until that spin cancels it.
TEST_F(MachineShow, AutoPlayWaitsAtMostOneRepeatPeriodForALongWaysShow) {
    file = LoadMachine("machines/frost.json");
    for (MachineReel& reel : file.reels) {
        reel.simulate = true;
        reel.simPos = 0;
    }
    scene = BuildMachineScene(*engine, file, SlotPlayerSettings{});
    engine->RunFrames(1);
    SlotController& c = *scene.controller;
    SlotPlayer::Instance(*engine)->AddCoins(1000000);
    SlotPlayer::Instance(*engine)->SetAutoSpinsCount(2);
    c.SetAutoPlay(true);
    c.SpinPress();
    // The show begins once the spin is paid: the routine runs on with the spin no longer
    // in progress.
    ASSERT_TRUE(RunUntil([&] { return !c.slotsRunned && c.SpinRoutineRunning(); }, 30.0));
    const int ways = c.winController->GetWinLinesCount();
    ASSERT_GT(ways * 1.5, 30.0) << "the fixture needs a pass much longer than the repeat period";
    const double showBegan = engine->Clock().time;
    const unsigned firstSpin = c.spinCount;
    ASSERT_TRUE(RunUntil([&] { return c.spinCount > firstSpin; }, 10.5));
    EXPECT_GT(engine->Clock().time - showBegan, 9.5);
}

TEST_F(MachineShow, TheWinControllerFliesJumpCopiesToTheSpinControllersTargets) {
    SlotController& c = Build(WinShowType::JumpSymbols);
    ASSERT_TRUE(c.topJumpTarget && c.bottomJumpTarget);
    EXPECT_EQ(c.winController->topJumpTarget, c.topJumpTarget);
    EXPECT_EQ(c.winController->bottomJumpTarget, c.bottomJumpTarget);
}

TEST_F(MachineShow, GeneratedLinesCrossTheReelsOfTheSpinControllerAbove) {
    file = LoadMachine("machines/frost.json");
    scene = BuildMachineScene(*engine, file, SlotPlayerSettings{});
    scene.lines->reels.clear(); // the line set finds them through its ancestors
    engine->RunFrames(1);
    ASSERT_EQ(scene.lines->lines.size(), 1024u);
    const LineBehavior& last = *scene.lines->lines.back();
    for (size_t i = 0; i < last.rayCasters.size(); ++i)
        EXPECT_EQ(last.rayCasters[i], scene.controller->slotGroupsBeh[i]->RayCasters().back());
}

} // namespace
} // namespace linestest
