// The level-up reward is owed from the step that raises the level until the player collects
// it: kept in the real store across restarts, written with the level in one step, paid once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/Prefs.h"
#include "player/LevelRewardOffers.h"
#include "player/SlotPlayer.h"
#include "support/TempDir.h"

namespace {

using namespace Zorvan;

class LevelReward : public ::testing::Test {
protected:
    LevelReward() { settings.saveData = true; }

    // A new run of the game on the same file.
    void Run() {
        player.reset();
        store.reset();
        store = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
        player = std::make_unique<SlotPlayer>(store.get(), settings);
        player->Start();
    }

    testsupport::TempDir dir;
    SlotPlayerSettings settings;
    std::unique_ptr<Goldrift::IPrefs> store;
    std::unique_ptr<SlotPlayer> player;
};

TEST_F(LevelReward, ALevelUpThatOffersItsRewardKeepsItOwedAcrossARestart) {
    struct Case {
        bool useLevelRevard;
        int levelUpReward;
        float progress; // added from 0
        int level, owed;
    };
    const Case cases[] = {
        {true, 1000, 150.0f, 1, 1000}, {true, 1000, 320.0f, 3, 3000}, // three levels at once
        {false, 1000, 150.0f, 1, 0},                                  // rewards off: nothing owed
        {true, 0, 150.0f, 1, 0},                                      // no reward
        {true, 1000, 99.0f, 0, 0},                                    // no level-up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "use " << c.useLevelRevard << " reward " << c.levelUpReward << " progress "
                                        << c.progress);
        player.reset();
        store.reset();
        std::filesystem::remove(dir.File("prefs.db"));
        settings.useLevelRevard = c.useLevelRevard;
        settings.levelUpReward = c.levelUpReward;
        Run();
        player->Atomically([&] { player->AddLevelProgress(c.progress); });
        EXPECT_EQ(player->OwedLevelReward(), c.owed);
        Run();
        EXPECT_EQ(player->Level(), c.level);
        EXPECT_EQ(player->OwedLevelReward(), c.owed);
        EXPECT_EQ(store->HasKey(SlotPlayer::saveLevelRewardKey), c.owed > 0);
    }
}

TEST_F(LevelReward, AStepCutBeforeItsCommitKeepsNeitherTheLevelNorTheReward) {
    Run();
    const int coins = player->Coins();
    // The run dies inside the step that raises the level: the transaction never commits.
    EXPECT_THROW(player->Atomically([&] {
        player->AddLevelProgress(100.0f);
        throw std::runtime_error("killed");
    }),
                 std::runtime_error);
    Run();
    EXPECT_EQ(player->Level(), 0);
    EXPECT_EQ(player->OwedLevelReward(), 0);
    EXPECT_EQ(player->Coins(), coins);
}

TEST_F(LevelReward, CollectingPaysWhatIsOwedOnceAndRemovesTheRecord) {
    settings.levelUpReward = 500;
    Run();
    const int coins = player->Coins();
    player->AddLevelProgress(200.0f); // a write on its own is a step of its own
    player->AddLevelProgress(100.0f);
    Run();
    ASSERT_EQ(player->OwedLevelReward(), 1500);
    EXPECT_EQ(player->PayLevelReward(1000), 1000); // the first window
    Run();
    EXPECT_EQ(player->Coins(), coins + 1000);
    EXPECT_EQ(player->OwedLevelReward(), 500);
    EXPECT_EQ(player->PayLevelReward(1000), 500); // never more than is owed
    EXPECT_EQ(player->PayLevelReward(500), 0);
    Run();
    EXPECT_EQ(player->Coins(), coins + 1500);
    EXPECT_EQ(player->OwedLevelReward(), 0);
    EXPECT_FALSE(store->HasKey(SlotPlayer::saveLevelRewardKey));
}

TEST_F(LevelReward, ATamperedNegativeAmountOwesNothing) {
    Run();
    store->SetInt(SlotPlayer::saveLevelRewardKey, -700);
    Run();
    EXPECT_EQ(player->OwedLevelReward(), 0);
    EXPECT_FALSE(store->HasKey(SlotPlayer::saveLevelRewardKey));
}

// A screen offers each owed coin in one window: a level-up it hears of at once, what it did
// not hear of (or an earlier run left) when it looks; collecting pays through the player.
TEST_F(LevelReward, AScreenOffersWhatIsOwedOnceWhetherItHeardTheLevelUpOrNot) {
    settings.levelUpReward = 1000;
    Run();
    player->AddLevelProgress(100.0f); // before the screen listens
    struct Window {
        int reward, level;
        std::function<void()> collect;
    };
    std::vector<Window> windows;
    LevelRewardOffers offers(
        [&](int reward, int level, std::function<void()> collect) {
            windows.push_back({reward, level, std::move(collect)});
            return true;
        },
        [&] { return player.get(); });
    const Goldrift::Subscription heard = player->ChangeLevelEvent.AddListener(
        [&](int level, int reward, bool use) { offers.OnLevelUp(level, reward, use); });
    offers.OfferOwed(*player);
    offers.OfferOwed(*player);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].reward, 1000);
    player->AddLevelProgress(200.0f); // heard: offered at once, not again when the screen looks
    offers.OfferOwed(*player);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1].reward, 2000);
    EXPECT_EQ(windows[1].level, 3);
    EXPECT_EQ(offers.Offered(), 3000);
    const int coins = player->Coins();
    windows[1].collect();
    EXPECT_EQ(offers.Offered(), 1000);
    EXPECT_EQ(player->Coins(), coins + 2000);
    EXPECT_EQ(player->OwedLevelReward(), 1000);
    offers.OfferOwed(*player); // the first window is still open
    EXPECT_EQ(windows.size(), 2u);
    windows[0].collect();
    EXPECT_EQ(player->Coins(), coins + 3000);
    EXPECT_EQ(player->OwedLevelReward(), 0);
}

} // namespace
