// A level raised while an interrupted spin is finished at the next start owes its reward
// like any level-up: the reward is kept in the store with the level, offered in the
// congratulation window on whichever screen the player is, kept across a run that ends with
// the window open, and paid once when the player collects it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Prefs.h"
#include "support/GoldriftRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunGoldrift;

constexpr int kLobby = 0, kPharaoh = 2;
constexpr int kReward = 2000; // the game file's levelUpReward

struct Stored {
    int coins = 0;
    int level = 0;
    int reward = 0; // owed; 0 when no record
    bool pending = false;
    bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "coins=" << s.coins << " level=" << s.level << " reward=" << s.reward << " pending=" << s.pending;
}

Stored Read(const std::string& file) {
    auto prefs = Goldrift::OpenSqlitePrefs(file);
    return {prefs->GetInt("zv_slot_coins"), prefs->GetInt("zv_slot_level"), prefs->GetInt("zv_slot_level_reward"),
            prefs->HasKey("zv_slot_pending")};
}

void Shot(int scene, const std::string& prefs, const std::string& script, const std::string& picture) {
    std::string args = "shot --scene " + std::to_string(scene) + " --frames 30 --size 1280x720 --prefs '" + prefs +
                       "' --out '" + picture + "'";
    if (!script.empty()) args += " --script '" + script + "'";
    const testsupport::RunResult r = RunGoldrift(args);
    EXPECT_EQ(r.code, 0) << r.errors;
}

std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelRewardRecall, ALevelRaisedByFinishingASpinIsOfferedUntilCollectedAndPaidOnce) {
    testsupport::TempDir dir;
    const std::string cutFile = dir.File("cut.db"), picture = dir.File("shot.png");
    const std::string cut = dir.File("cut.txt"), collect = dir.File("collect.txt"), objects = dir.File("objects.json");
    {
        // One spin's progress more raises the level.
        auto prefs = Goldrift::OpenSqlitePrefs(cutFile);
        prefs->SetInt("zv_slot_coins", 20000);
        prefs->SetFloat("zv_slot_level_progress", 99.9f);
    }
    // The run ends while the reels turn: the level is still to be raised.
    std::ofstream(cut) << "wait 0.5\nkey space\nwait 0.3\n";
    std::ofstream(collect) << "wait 1\nclick YesButton\nwait 1.5\nobjects " << objects << "\n";
    Shot(kPharaoh, cutFile, cut, picture);
    const Stored before = Read(cutFile);
    ASSERT_TRUE(before.pending);
    ASSERT_EQ(before.level, 0);

    Stored finished[2];
    for (int recallScene : {kLobby, kPharaoh}) {
        SCOPED_TRACE(recallScene == kLobby ? "finished in the lobby" : "finished on the machine");
        const std::string file = dir.File("prefs" + std::to_string(recallScene) + ".db");
        fs::copy_file(cutFile, file);
        // The spin is finished and the level raised; the run ends with the window open.
        Shot(recallScene, file, "", picture);
        const Stored owed = Read(file);
        EXPECT_FALSE(owed.pending);
        EXPECT_EQ(owed.level, 1);
        EXPECT_EQ(owed.reward, kReward);
        finished[recallScene == kLobby ? 0 : 1] = owed;

        // The next start, on the other screen, offers it again; collecting pays it once.
        fs::remove(objects);
        Shot(recallScene == kLobby ? kPharaoh : kLobby, file, collect, picture);
        const Stored paid = Read(file);
        EXPECT_EQ(paid, (Stored{owed.coins + kReward, 1, 0, false}));
        EXPECT_EQ(Slurp(objects).find("YesButton"), std::string::npos) << "a second reward window is open";

        Shot(kLobby, file, "", picture);
        Shot(kPharaoh, file, "", picture);
        EXPECT_EQ(Read(file), paid);
    }
    EXPECT_EQ(finished[0], finished[1]); // the lobby finishes the spin as the machine does
}

} // namespace
