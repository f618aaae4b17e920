// A spin that a run charged and left unpaid is finished on the game's first screen, the
// lobby, exactly as a machine screen would finish it, and never a second time; free spins a
// run left are played out there once, and no machine gives them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "slot/PendingSpin.h"
#include "support/GoldriftRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunGoldrift;

struct Stored {
    int coins = 0;
    bool pending = false;
};

Stored Read(const std::string& file) {
    auto prefs = Goldrift::OpenSqlitePrefs(file);
    return {prefs->GetInt("zv_slot_coins"), prefs->HasKey("zv_slot_pending")};
}

std::string Shot(int scene, const std::string& prefs, const std::string& script, const std::string& picture) {
    std::string args = "shot --scene " + std::to_string(scene) + " --frames 30 --size 1280x720 --prefs '" + prefs +
                       "' --out '" + picture + "'";
    if (!script.empty()) args += " --script '" + script + "'";
    const testsupport::RunResult r = RunGoldrift(args);
    EXPECT_EQ(r.code, 0) << r.errors;
    return r.errors;
}

TEST(LobbyRecall, TheLobbyFinishesACutShortSpinAsTheMachineWouldAndOnlyOnce) {
    testsupport::TempDir dir;
    const std::string inLobby = dir.File("lobby.db"), inMachine = dir.File("machine.db");
    const std::string script = dir.File("cut.txt"), picture = dir.File("shot.png");
    // The run ends while the reels turn: the bet is taken and the spin is still to be paid.
    // The shot's fixed seed makes the third spin on Pharaoh's Gold a winning one (the first
    // two pay nothing and end before the next press).
    std::ofstream(script) << "wait 0.5\nkey space\nwait 5\nkey space\nwait 5\nkey space\nwait 0.3\n";
    Shot(2, inLobby, script, picture);
    const Stored cut = Read(inLobby);
    ASSERT_TRUE(cut.pending);
    fs::copy_file(inLobby, inMachine);

    Shot(0, inLobby, "", picture);
    Shot(2, inMachine, "", picture);
    const Stored lobby = Read(inLobby), machine = Read(inMachine);
    EXPECT_FALSE(lobby.pending);
    EXPECT_FALSE(machine.pending);
    EXPECT_GT(lobby.coins, cut.coins); // the spin won
    EXPECT_EQ(lobby.coins, machine.coins);

    Shot(0, inLobby, "", picture); // a later start pays nothing more
    EXPECT_EQ(Read(inLobby).coins, lobby.coins);
}

TEST(LobbyRecall, TheLobbyPlaysOutFreeSpinsLeftOnce) {
    testsupport::TempDir dir;
    const std::string file = dir.File("prefs.db"), picture = dir.File("shot.png");
    {
        auto prefs = Goldrift::OpenSqlitePrefs(file);
        prefs->SetInt("zv_slot_coins", 20000);
        prefs->SetInt("zv_slot_minijackpot", 100);
        std::vector<int> ways(1024);
        std::iota(ways.begin(), ways.end(), 1);
        prefs->SetString(Zorvan::OwedFreeSpins::kKey, Zorvan::OwedFreeSpins{"Frost & Gems", 2, ways, 5}.ToText());
    }
    Shot(0, file, "", picture);
    auto read = [&] {
        auto prefs = Goldrift::OpenSqlitePrefs(file);
        return std::tuple(prefs->GetInt("zv_slot_coins"), prefs->GetInt("zv_slot_minijackpot"),
                          prefs->HasKey(Zorvan::OwedFreeSpins::kKey));
    };
    const auto [coins, mini, owed] = read();
    EXPECT_FALSE(owed);
    EXPECT_GE(coins, 20000); // free spins cost nothing
    // Frost & Gems grows the mini pool by six a spin: five spins were played (the shot's fixed
    // seed draws no free spins more and no mini jackpot among them).
    EXPECT_EQ(mini, 130);

    Shot(3, file, "", picture); // the machine itself starts without them and pays nothing more
    Shot(0, file, "", picture);
    EXPECT_EQ(read(), std::tuple(coins, mini, false));
}

} // namespace
