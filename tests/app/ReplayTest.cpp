// goldrift replay: the golden recordings end in the same player state, build after build, and
// a recorded session replays to the state the session itself ended in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/Prefs.h"
#include "support/GoldriftRun.h"

namespace {

const std::string kReplays = std::string(GOLDRIFT_SOURCE_DIR) + "/tests/app/replays/";

// The replay's line: "HASH coins=... freeSpins=N" (other lines on stdout are not its own).
std::smatch StateLine(const std::string& output, const std::regex& re) {
    std::smatch m;
    std::regex_search(output, m, re);
    return m;
}

const std::regex kLine(R"(([0-9a-f]{16}) (coins=(-?\d+) level=(-?\d+) progress=(\S+) mini=(-?\d+) maxi=(-?\d+) )"
                       R"(mega=(-?\d+) freeSpins=(-?\d+))\n)");

} // namespace

// Made by tests/app/replays/make.sh from the scripts beside the recordings. A changed hash
// means the game now plays the same inputs differently: make sure that is meant, then make
// the recordings again. A recording keeps its presses as screen points, so when the layout
// moves a control the recordings are made again from their scripts, which press by name: the
// sessions mean what they meant and end in the same states (the hashes stayed when the HUD
// grew to thumb-sized controls and the reels to the room the bars leave).
TEST(Replay, TheGoldenRecordingsEndInTheirKnownState) {
    struct Golden {
        const char* name;
        const char* hash;
    };
    // All three changed with the re-tuned economy (the same inputs): 200,000 starting coins,
    // pools seeded at 20,000, 150,000 and 500,000, a level every 30 or so spins, new strips
    // and pays on every machine.
    const Golden goldens[] = {
        {"lobby-machine-spins", "b84ab68751e8cc71"},
        // Changed when the particles got a random source of their own: the stops of this
        // session's later spins had depended on how many stars its wins had shown.
        {"machine3-keys-drag", "b46e993d55cf9f1d"},
        {"lobby-windows", "ae65320e555c7af3"},
    };
    for (const Golden& g : goldens) {
        const auto run = testsupport::RunGoldrift("replay " + kReplays + g.name + ".replay");
        ASSERT_EQ(run.code, 0) << g.name << ": " << run.errors;
        const std::smatch m = StateLine(run.output, kLine);
        ASSERT_FALSE(m.empty()) << g.name << " printed: " << run.output;
        EXPECT_EQ(m[1].str(), g.hash) << g.name << " ended in " << m[2].str();
    }
}

TEST(Replay, ARecordedSessionReplaysToTheStateItEndedIn) {
    namespace fs = std::filesystem;
    fs::create_directories("shots");
    const std::string stem = "shots/replay-" + std::to_string(::getpid());
    {
        // Spins at two bets and an auto-play run: enough wins and losses to tell sessions apart.
        std::ofstream script(stem + ".txt");
        script << "wait 2\nclick SpinButton\nwait 3.5\nclick LineBetPlusButton\nclick SpinButton\nwait 3.5\n"
                  "press 640 650\nwait 0.1\nrelease 640 650\nclick AutoSpinPlusButton\nkey space\nwait 3\n"
                  "press 1000 600\ndrag 900 500\nrelease 800 400\nwait 4\n";
    }
    const auto shot = testsupport::RunGoldrift("shot --scene 2 --size 1024x768 --script " + stem + ".txt --prefs " +
                                               stem + ".db --record " + stem + ".replay --out " + stem + ".png");
    ASSERT_EQ(shot.code, 0) << shot.errors;
    const auto replay = testsupport::RunGoldrift("replay " + stem + ".replay");
    ASSERT_EQ(replay.code, 0) << replay.errors;
    const std::smatch m = StateLine(replay.output, kLine);
    ASSERT_FALSE(m.empty()) << replay.output;
    auto prefs = Goldrift::OpenSqlitePrefs(stem + ".db");
    EXPECT_EQ(m[3].str(), std::to_string(prefs->GetInt("zv_slot_coins", -1)));
    EXPECT_NE(m[3].str(), "200000") << "the session spent coins"; // the starting coins
    EXPECT_EQ(m[4].str(), std::to_string(prefs->GetInt("zv_slot_level", -1)));
    EXPECT_EQ(std::stof(m[5].str()), prefs->GetFloat("zv_slot_level_progress", -1));
    EXPECT_EQ(m[6].str(), std::to_string(prefs->GetInt("zv_slot_minijackpot", -1)));
    EXPECT_EQ(m[7].str(), std::to_string(prefs->GetInt("zv_slot_maxijackpot", -1)));
    EXPECT_EQ(m[8].str(), std::to_string(prefs->GetInt("zv_slot_megajackpot", -1)));
    // The same recording on another screen size lands its presses elsewhere, or nowhere.
    const auto wide = testsupport::RunGoldrift("replay " + stem + ".replay --size 2400x1080");
    ASSERT_EQ(wide.code, 0) << wide.errors;
    EXPECT_FALSE(StateLine(wide.output, kLine).empty());
    for (const char* ext : {".txt", ".png", ".db", ".replay"}) fs::remove(stem + ext);
}

TEST(Replay, MisuseIsOneLineAndAFailure) {
    namespace fs = std::filesystem;
    fs::create_directories("shots");
    const std::string bad = "shots/replay-bad-" + std::to_string(::getpid()) + ".replay";
    std::ofstream(bad) << "goldrift-replay 1\nseed 1\nclock 01/01/2026 12:00:00\n5 move -1 1 2\n3 up -1 1 2\n";
    struct Case {
        std::string args;
        int code;
        std::string error;
    };
    const Case cases[] = {
        {"replay shots/no-such-recording.replay", 1, "goldrift replay: cannot read shots/no-such-recording.replay\n"},
        {"replay " + bad, 1, "goldrift replay: " + bad + ": line 5: frames go backwards\n"},
        {"replay " + kReplays + "lobby-windows.replay --size 12", 1, "goldrift replay: "},
        {"replay", 2, "goldrift: file is required"},
        {"play --seed 5", 2, "goldrift: --seed requires --record"},
    };
    for (const Case& c : cases) {
        const auto run = testsupport::RunGoldrift(c.args);
        EXPECT_EQ(run.code, c.code) << c.args;
        EXPECT_EQ(run.errors.rfind(c.error, 0), 0u) << c.args << " said: " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(run.output, "") << c.args;
    }
    fs::remove(bad);
}

TEST(Replay, ShotRecordsOnlyWhatAReplayCanRepeat) {
    namespace fs = std::filesystem;
    fs::create_directories("shots");
    const std::string stem = "shots/replay-open-" + std::to_string(::getpid());
    std::ofstream(stem + ".txt") << "wait 1\nopen NoCredit\n";
    const auto run = testsupport::RunGoldrift("shot --scene 2 --script " + stem + ".txt --record " + stem +
                                              ".replay --out " + stem + ".png");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.errors.find("line 2: open and hook steps cannot be recorded"), std::string::npos) << run.errors;
    for (const char* ext : {".txt", ".png", ".replay"}) fs::remove(stem + ext);
}
