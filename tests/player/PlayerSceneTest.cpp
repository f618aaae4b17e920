// The player as a component of the headless engine: one Instance, start-up in the frame
// loop on the engine's store, and its values carried to the next run through the store file.
#include "PlayerFixture.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessEngine.h"

namespace playertest {
namespace {

using Goldrift::HeadlessEngine;
using Goldrift::HeadlessOptions;

// Drives SlotPlayer as a component of a HeadlessEngine, where adding it and starting it are
// separate moments: the component exists at once, but it loads and announces its values only when
// frames run. The engines are built on the same prefs.db path of the fixture's folder, so
// replacing the engine stands for restarting the game. References to a player last only as long as
// its object and engine.
class PlayerScene : public ::testing::Test {
protected:
    std::unique_ptr<HeadlessEngine> NewEngine() {
        HeadlessOptions options;
        options.prefs = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
        return std::make_unique<HeadlessEngine>(std::move(options));
    }
    SlotPlayer& AddPlayer(HeadlessEngine& engine, const char* name) {
        SlotPlayerSettings settings;
        settings.saveData = true;
        return engine.CreateObject(name).AddComponent<SlotPlayer>(settings);
    }

    testsupport::TempDir dir;
};

TEST_F(PlayerScene, FirstPlayerIsTheInstanceAndStartsInTheFrameLoop) {
    auto engine = NewEngine();
    SlotPlayer& player = AddPlayer(*engine, "Player");
    EXPECT_EQ(SlotPlayer::Instance(*engine), &player);
    Log events;
    RecordEvents(player, events);
    EXPECT_TRUE(events.empty()); // Start waits for the first frame
    engine->RunFrames(1);
    EXPECT_EQ(player.Coins(), 500);
    EXPECT_EQ(events.front(), "Coins 500");
    EXPECT_EQ(engine->Prefs().GetInt("zv_slot_coins"), 500);

    engine->Destroy(player.sceneObject());
    engine->RunFrames(1);
    EXPECT_EQ(SlotPlayer::Instance(*engine), nullptr);
}

TEST_F(PlayerScene, LaterPlayerRemovesItsOwnObject) {
    auto engine = NewEngine();
    SlotPlayer& first = AddPlayer(*engine, "Player");
    engine->RunFrames(1);
    first.AddCoins(250);

    SlotPlayer& second = AddPlayer(*engine, "Player 2");
    Log events;
    RecordEvents(second, events);
    // Taken before the frames run: once the object is removed, `second` dangles, while the handle
    // can still be asked and reads as false.
    Goldrift::ObjectHandle secondObject = second.sceneObject().Handle();
    engine->RunFrames(2);
    EXPECT_FALSE(secondObject);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(SlotPlayer::Instance(*engine), &first);
    // 500 + 250. A start of the second player would have announced its values, and the empty log
    // shows that none happened.
    EXPECT_EQ(engine->Prefs().GetInt("zv_slot_coins"), 750);
}

TEST_F(PlayerScene, ValuesSurviveARestartOfTheGame) {
    {
        auto engine = NewEngine();
        SlotPlayer& player = AddPlayer(*engine, "Player");
        engine->RunFrames(1);
        player.AddCoins(-123);
        // 150 is one whole level; the 50 left over is dropped, so the next run reads level 1 with
        // progress 0.
        player.AddLevelProgress(150.0f);
        player.AddMegaJackPot(5);
    }

    auto engine = NewEngine();
    EXPECT_EQ(SlotPlayer::Instance(*engine), nullptr); // the last run's player went with its engine
    SlotPlayer& player = AddPlayer(*engine, "Player");
    engine->RunFrames(1);
    EXPECT_EQ(player.Coins(), 377);
    EXPECT_EQ(player.Level(), 1);
    EXPECT_EQ(player.LevelProgress(), 0.0f);
    EXPECT_EQ(player.MegaJackPot(), 1005);
}

} // namespace
} // namespace playertest
