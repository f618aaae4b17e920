// The win presentation over a fixed window of scene tiles: static effects, the three turns
// of the animated show in order (lines, jackpot, scatter), the tile animations, and the
// repeats of the zoom and light shows every 10 s until a cancel.
#include <functional>
#include <string>

#include <fmt/format.h>

#include "platform/render/ParticleSystem.h"
#include "slot/SlotController.h"
#include "slot/WinController.h"
#include "support/LinesFixture.h"

namespace linestest {
namespace {

constexpr int kScatter = 9;

// Rows 1 and 2 win (pays 5 and 10), row 3 does not; three scatters lie on row 3. With the
// optional fourth line (rows 1, 2, 1, 1, 1) a third line wins.
struct WinWorld : LinesWorld {
    SlotController* sC = nullptr;
    SlotMachineDef def;
    MachineRules rules;                // over `def`, the window below and the file's lines
    std::vector<std::vector<int>> ids; // the window, [reel][row from the top]
    std::unique_ptr<WinController> wc;
    std::vector<std::string> events;
    SceneObject* top = nullptr;
    SceneObject* bottom = nullptr;

    explicit WinWorld(int linesCount = 3, bool particles = true) {
        sC = &machine->AddComponent<SlotController>();
        top = &engine.CreateObject("TopJumpTarget");
        top->transform().SetPosition({0, 6, 0});
        bottom = &engine.CreateObject("BottomJumpTarget");
        bottom->transform().SetPosition({0, -9, 0});
        sC->topJumpTarget = top;
        sC->bottomJumpTarget = bottom;
        if (particles) {
            SceneObject& stars = engine.CreateTemplate("Stars");
            stars.AddComponent<ParticleSystem>().sprite = MakeSprite("art/common/star.svg");
            sC->particlesStars = &stars;
        }

        MachineFile file;
        file.rows = 3;
        file.reelsCount = 5;
        file.lines = {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {1, 2, 1, 1, 1}};
        file.lines.resize(linesCount);
        file.linesController.burnLinesAtStart = false;
        Build(file);
        SetWindow({{0, 1, kScatter}, {0, 1, 2}, {0, 1, kScatter}, {3, 4, kScatter}, {5, 6, 7}});

        def.payTable = {PayLine(std::make_shared<std::vector<int>>(std::vector<int>{0, 0, 0, -1, -1}), 5, 0),
                        PayLine(std::make_shared<std::vector<int>>(std::vector<int>{1, 1, 1, -1, -1}), 10, 0),
                        PayLine(std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 0, -1, -1}), 3, 0)};
        def.useScatter = true;
        def.scatter_id = kScatter;
        ScatterPay three;
        three.scattersCount = 3;
        three.pay = 2;
        def.scatterPayTable = {three};
        rules.def = &def;
        rules.reelRows = std::vector<int>(5, 3);
        rules.lines = file.lines;
        std::vector<LineBehavior*> lineList;
        for (const auto& line : lines->lines) lineList.push_back(line.Get());
        wc = std::make_unique<WinController>(reels, lineList, sC);
        wc->topJumpTarget = top;
        wc->bottomJumpTarget = bottom;
        ShowWins(LineSelection::All(linesCount));
    }

    void SetWindow(const std::vector<std::vector<int>>& window) {
        ids = window;
        for (size_t i = 0; i < ids.size(); ++i)
            for (size_t j = 0; j < ids[i].size(); ++j) reels[i]->RayCasters()[j]->GetSymbol()->iconID = ids[i][j];
    }
    // The rule book's wins of the window on `selection`, shown by the win controller.
    void ShowWins(const LineSelection& selection) {
        def.BuildFullPayTable();
        SpinWindow window(rules.reelRows);
        for (size_t i = 0; i < ids.size(); ++i)
            for (size_t j = 0; j < ids[i].size(); ++j) window.Set(static_cast<int>(i), static_cast<int>(j), ids[i][j]);
        wc->SearchWinSymbols(EvaluateWindow(rules, window, selection));
    }
    SlotSymbol& TileAt(int reel, int row) { return *reels[reel]->RayCasters()[row - 1]->GetSymbol(); }

    // Callbacks that note what happened and when ("line 1 @ 1.2").
    void Note(const std::string& what) { events.push_back(fmt::format("{} @ {:.1f}", what, engine.Clock().time)); }
    WinController::LineWinCallBack LineNote() {
        return [this](const WinData* win) { Note(win ? fmt::format("line pay {}", win->Pay()) : "line none"); };
    }
    WinController::ShowCallBack NoteAs(const char* what) {
        return [this, what] { Note(what); };
    }

    int Count(const char* name) const {
        int n = 0;
        for (SceneObject* child : machine->Children()) n += child->name == name && !child->IsDestroying() ? 1 : 0;
        return n;
    }
};

TEST(WinShow, JumpShowRunsLinesThenScatterThenCompletes) {
    WinWorld w;
    ASSERT_EQ(w.wc->GetWinLinesCount(), 2);
    ASSERT_TRUE(w.wc->HasScatterWin());
    const double t0 = w.engine.Clock().time;
    w.wc->WinSymbolShow(WinShowType::JumpSymbols, false, w.LineNote(), w.NoteAs("scatter"), w.NoteAs("jackpot"),
                        w.NoteAs("complete"));
    // Line 1's three tiles jump together: their copies stand one above the other.
    w.Frames(1);
    std::vector<int> orders;
    for (SceneObject* child : w.machine->Children())
        if (child->name == "JumpClone") orders.push_back(child->GetComponent<SpriteRenderer>()->sortingOrder);
    const int tileOrder = w.TileAt(0, 1).sR->sortingOrder;
    EXPECT_EQ(orders, (std::vector<int>{tileOrder + 1, tileOrder + 2, tileOrder + 3}));

    w.Seconds(5.0f);
    EXPECT_EQ(w.events,
              (std::vector<std::string>{
                  fmt::format("line pay 5 @ {:.1f}", t0 + 1.21), fmt::format("line pay 10 @ {:.1f}", t0 + 2.42),
                  fmt::format("scatter @ {:.1f}", t0 + 3.63), fmt::format("complete @ {:.1f}", t0 + 3.63)}));
    EXPECT_EQ(w.Count("JumpClone"), 0);
    // A jump show does not come back.
    w.events.clear();
    w.Seconds(12.0f);
    EXPECT_TRUE(w.events.empty());
}

TEST(WinShow, JumpCopyGrowsBouncesToTheTopAndFallsToTheBottom) {
    WinWorld w;
    SlotSymbol& tile = w.TileAt(0, 1);
    bool done = false;
    tile.WinJump([&done] { done = true; }, w.top, w.bottom, 1, 0.0f);
    SceneObject* clone = tile.tweenClone.Get();
    ASSERT_NE(clone, nullptr);
    w.Seconds(0.2f);
    EXPECT_NEAR(clone->transform().localScale().x, 2.0f, 0.05f);
    w.Seconds(0.5f);
    EXPECT_NEAR(glm::distance(clone->transform().Position(), w.top->transform().Position()), 0.0f, 0.05f);
    w.Seconds(0.52f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(tile.tweenClone);
    EXPECT_EQ(w.Count("JumpClone"), 0);
}

TEST(WinShow, ZoomShowCompletesAfterOnePassAndRepeatsEveryTenSeconds) {
    WinWorld w(4);
    ASSERT_EQ(w.wc->GetWinLinesCount(), 3);
    SlotSymbol& tile = w.TileAt(0, 1); // in lines 1 and 4
    tile.transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    double completedAt = -1;
    const double t0 = w.engine.Clock().time;
    w.wc->WinSymbolShow(WinShowType::Zoom, false, w.LineNote(), w.NoteAs("scatter"), w.NoteAs("jackpot"),
                        [&] { completedAt = w.engine.Clock().time; });
    w.Seconds(0.15f);
    EXPECT_NEAR(tile.transform().localScale().x, 0.99f, 0.01f); // 1.1 x 0.9 at the top of a pulse
    w.Seconds(6.5f);
    EXPECT_EQ(w.events.size(), 4u); // three lines and the scatter tiles
    // 1.5 s a turn (five pulses of 0.3 s), give or take the frames the tweens round to.
    EXPECT_NEAR(completedAt - t0, 6.0, 0.3);
    EXPECT_FLOAT_EQ(tile.transform().localScale().x, 1.0f);

    // Ten seconds after the first pass the tiles pulse again, without any callback.
    w.events.clear();
    while (w.engine.Clock().time < completedAt + 9.9) {
        w.Frames(1);
        ASSERT_FLOAT_EQ(tile.transform().localScale().x, 1.0f);
    }
    float largest = 1.0f;
    for (int f = 0; f < 30; ++f) {
        w.Frames(1);
        largest = std::max(largest, tile.transform().localScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_TRUE(w.events.empty());

    // A spin start cancels it: scale 1 at once, and no repeat comes any more.
    w.wc->WinZoomCancel();
    EXPECT_FLOAT_EQ(tile.transform().localScale().x, 1.0f);
    for (int f = 0; f < 60 * 25; ++f) {
        w.Frames(1);
        ASSERT_FLOAT_EQ(tile.transform().localScale().x, 1.0f) << "frame " << f;
    }
}

TEST(WinShow, LightShowBlinksGlowsThatACancelRemoves) {
    WinWorld w;
    w.wc->WinSymbolShow(WinShowType::LightFlashing, false, w.LineNote(), w.NoteAs("scatter"), w.NoteAs("jackpot"),
                        w.NoteAs("complete"));
    w.Frames(1);
    EXPECT_EQ(w.Count("WinLight"), 3); // line 1's tiles
    const SpriteRenderer* glow = w.TileAt(0, 1).winLightGO->GetComponent<SpriteRenderer>();
    EXPECT_EQ(glow->sortingOrder, w.TileAt(0, 1).sR->sortingOrder + 1);
    w.Seconds(0.25f);
    EXPECT_LT(glow->color.a, 0.1f);
    w.Seconds(7.6f); // 2.5 s a turn: two lines and the scatter tiles
    EXPECT_EQ(w.events.back().rfind("complete", 0), 0u);
    EXPECT_EQ(w.Count("WinLight"), 0);

    w.Seconds(10.1f); // the repeat
    EXPECT_EQ(w.Count("WinLight"), 3);
    w.wc->WinLightCancel();
    w.Frames(1);
    EXPECT_EQ(w.Count("WinLight"), 0);
    w.Seconds(25.0f);
    EXPECT_EQ(w.Count("WinLight"), 0);
}

TEST(WinShow, SequencedFlashingShowsEachLineOnlyInItsTurn) {
    WinWorld w;
    w.wc->WinSymbolShow(WinShowType::JumpSymbols, true, nullptr, nullptr, nullptr, nullptr);
    w.Frames(1);
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(1)), static_cast<int>(w.Line(1).dotList->size()));
    EXPECT_EQ(w.Line(1).dotList->front()->PropertyBlock().GetFloat("_FadeEnable"), 1.0f);
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(2)), 0);
    w.Seconds(1.3f);
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(1)), 0);
    EXPECT_EQ(w.Line(1).dotList->front()->PropertyBlock().GetFloat("_FadeEnable"), 0.0f);
    EXPECT_GT(LinesWorld::VisibleDots(w.Line(2)), 0);
    w.Seconds(3.0f);
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(2)), 0);
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(3)), 0); // never won
}

TEST(WinShow, StaticEffectsShowWinningLinesAndParticlesAndTakeThemAway) {
    WinWorld w;
    w.wc->WinEffectsShow(true, true); // flashing All
    EXPECT_GT(LinesWorld::VisibleDots(w.Line(1)), 0);
    EXPECT_EQ(w.Line(2).dotList->back()->PropertyBlock().GetFloat("_FadeEnable"), 1.0f);
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(3)), 0);
    // Particles on the 3 + 3 line tiles and the 3 scatters (no tile is in two of these).
    EXPECT_EQ(w.Count("Stars"), 9);
    EXPECT_TRUE(w.TileAt(0, 3).particles);

    w.wc->WinEffectsShow(false, false);
    w.Frames(1);
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(1)), 0);
    EXPECT_EQ(w.Line(2).dotList->back()->PropertyBlock().GetFloat("_FadeEnable"), 0.0f);
    EXPECT_EQ(w.Count("Stars"), 0);
}

TEST(WinShow, ALineWhoseWinNamesNoTileCompletesAtOnce) {
    WinWorld w;
    w.def.payTable = {PayLine(std::make_shared<std::vector<int>>(std::vector<int>{-1, -1, -1, -1, -1}), 1, 0)};
    w.def.useScatter = false;
    w.wc = std::make_unique<WinController>(w.reels, std::vector<LineBehavior*>{&w.Line(1), &w.Line(2)}, w.sC);
    w.ShowWins(LineSelection{{1, 2}});
    ASSERT_EQ(w.wc->GetWinLinesCount(), 2);
    w.wc->WinSymbolShow(WinShowType::Zoom, false, w.LineNote(), nullptr, nullptr, w.NoteAs("complete"));
    EXPECT_EQ(w.events.size(), 3u); // both turns and the completion, in the same moment
    EXPECT_TRUE(w.Line(1).IsWinTweenComplete());
    w.wc->WinZoomCancel();
}

TEST(WinShow, SelectedLinesCanBeShownTogether) {
    WinWorld w;
    w.lines->SelectFirstLine(false);
    w.wc->ShowSelectedLines(true);
    EXPECT_GT(LinesWorld::VisibleDots(w.Line(1)), 0);
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(2)), 0);
    EXPECT_EQ(w.Line(2).dotList->front()->PropertyBlock().GetFloat("_FadeEnable"), 1.0f);
    w.wc->HideAllLines();
    EXPECT_EQ(LinesWorld::VisibleDots(w.Line(1)), 0);
    EXPECT_EQ(w.Line(2).dotList->front()->PropertyBlock().GetFloat("_FadeEnable"), 0.0f);
}

// Lines remember what their dots show so that hiding a hidden line costs nothing: whichever
// way a line was shown, hiding reaches every dot, and a hidden line shows again in full.
TEST(WinShow, HidingReachesEveryDotHoweverTheLineWasShown) {
    WinWorld w;
    LineBehavior& line = w.Line(1);
    const int dots = static_cast<int>(line.dotList->size());
    auto fade = [&line](float value) {
        for (const auto& dot : *line.dotList)
            if (dot->PropertyBlock().GetFloat("_FadeEnable", -1.0f) != value) return false;
        return true;
    };
    struct Way {
        const char* name;
        std::function<void()> show;
    };
    const Way ways[] = {
        {"shown", [&] { line.SetLineVisible(true); }},
        {"flashing", [&] { line.SetLineVisible(true), line.LineFlashing(true); }},
        {"burning", [&] { line.LineBurn(true, 0.0f), w.Frames(4); }},
        {"burnt out", [&] { line.LineBurn(true, 0.0f), w.Seconds(5.0f); }},
    };
    for (const Way& way : ways) {
        way.show();
        w.wc->HideAllLines();
        EXPECT_EQ(LinesWorld::VisibleDots(line), 0) << way.name;
        EXPECT_TRUE(fade(0.0f)) << way.name;
        w.wc->HideAllLines(); // hidden already
        EXPECT_EQ(LinesWorld::VisibleDots(line), 0) << way.name;

        line.SetLineVisible(true);
        line.LineFlashing(true);
        EXPECT_EQ(LinesWorld::VisibleDots(line), dots) << way.name;
        EXPECT_TRUE(fade(1.0f)) << way.name;
        w.wc->HideAllLines();
        EXPECT_EQ(LinesWorld::VisibleDots(line), 0) << way.name;
        EXPECT_TRUE(fade(0.0f)) << way.name;
    }
}

} // namespace
} // namespace linestest
