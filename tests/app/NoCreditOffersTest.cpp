// The out-of-coins window in the real game, pressed by name through the shot script: FREE
// COINS pays a ready bonus once, LOWER BET sets a bet the coins cover so the next spin goes
// ahead, and with both bonuses taken the window says when the next one comes instead.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Prefs.h"
#include "player/FreeCoins.h"
#include "support/GoldriftRun.h"
#include "support/TempDir.h"

namespace {

// What takes presses in an `objects` list.
std::set<std::string> Pressable(const std::string& file) {
    std::ifstream in(file);
    const nlohmann::json objects = nlohmann::json::parse(in, nullptr, false);
    std::set<std::string> out;
    if (!objects.is_array()) return out;
    for (const auto& o : objects)
        if (o.value("visible", false) && o.value("interactable", false)) out.insert(o.value("name", ""));
    return out;
}

class NoCreditOffers : public ::testing::Test {
protected:
    // A player with 50 coins, the bonuses taken `hoursAgo` (none: never).
    void Prepare(int hoursAgo = -1) {
        auto prefs = Goldrift::OpenSqlitePrefs(file);
        prefs->SetInt("zv_slot_coins", 50);
        if (hoursAgo < 0) return;
        const std::string when =
            Goldrift::FormatLocalTime(Goldrift::SystemWallClock().Now() - std::chrono::hours{hoursAgo});
        prefs->SetString(Zorvan::FreeCoins::saveHourlyKey, when);
        prefs->SetString(Zorvan::FreeCoins::saveDailyKey, when);
        prefs->SetInt(Zorvan::FreeCoins::saveDailyStreakKey, 1);
    }
    // Pharaoh's Gold plays its 20 lines: a line bet of 3 (60 coins) is refused with 50.
    void Play(const std::string& steps) {
        std::ofstream(script) << "wait 0.5\nclick LineBetPlusButton\nclick LineBetPlusButton\nclick SpinButton\n"
                                 "wait 0.8\nobjects "
                              << dir.File("open.json") << "\n"
                              << steps;
        const auto run = testsupport::RunGoldrift("shot --scene 2 --frames 1 --size 1280x720 --prefs '" + file +
                                                  "' --script '" + script + "' --out '" + dir.File("end.png") + "'");
        ASSERT_EQ(run.code, 0) << run.errors;
    }

    testsupport::TempDir dir;
    const std::string file = dir.File("prefs.db"), script = dir.File("script.txt");
};

TEST_F(NoCreditOffers, FreeCoinsPaysTheReadyBonusOnce) {
    Prepare();
    Play("click FreeCoinsButton\nwait 0.8\nclick SpinButton\nwait 0.8\nobjects " + dir.File("after.json") + "\n");
    const auto open = Pressable(dir.File("open.json"));
    EXPECT_TRUE(open.count("FreeCoinsButton"));
    EXPECT_TRUE(open.count("LowerBetButton"));
    EXPECT_TRUE(open.count("YesButton"));
    // 50 + the hourly 5,000 at level 0, less the 60 of the spin that now goes ahead, plus its win.
    auto prefs = Goldrift::OpenSqlitePrefs(file);
    EXPECT_TRUE(prefs->HasKey(Zorvan::FreeCoins::saveHourlyKey));
    EXPECT_FALSE(Pressable(dir.File("after.json")).count("YesButton")) << "the spin was refused again";
    EXPECT_GE(prefs->GetInt("zv_slot_coins"), 5050 - 60);
}

TEST_F(NoCreditOffers, LowerBetSetsABetTheCoinsCover) {
    Prepare(1); // both bonuses taken an hour ago
    Play("click LowerBetButton\nwait 0.8\nclick SpinButton\nwait 0.8\nobjects " + dir.File("after.json") + "\n");
    const auto open = Pressable(dir.File("open.json"));
    EXPECT_FALSE(open.count("FreeCoinsButton")) << "no bonus is ready";
    EXPECT_TRUE(open.count("LowerBetButton"));
    // Line bet 2 (40 coins) fits: the spin is not refused again.
    EXPECT_FALSE(Pressable(dir.File("after.json")).count("YesButton")) << "the spin was refused again";
}

} // namespace
