// A saved game the game cannot read when it starts (another program holds it under an
// exclusive lock, or it has no permission): the real game, through `goldrift shot`, shows no
// balance and writes nothing while it waits, and once the file can be read it goes on from
// the player's own coins, level and pools and saves on top of them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Prefs.h"
#include "support/GoldriftRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The player's own game: 500,000 coins at level 7 with a mini pool of 12,345.
std::string PlayersStore(const testsupport::TempDir& dir) {
    const std::string file = dir.File("prefs.db");
    auto prefs = Goldrift::OpenSqlitePrefs(file);
    prefs->SetInt("zv_slot_coins", 500000);
    prefs->SetInt("zv_slot_level", 7);
    prefs->SetInt("zv_slot_minijackpot", 12345);
    return file;
}

// Every row of the file, read past any lock (as the file stands on disk).
std::vector<std::string> Rows(const std::string& file) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    const std::string uri = "file:" + file + "?immutable=1";
    EXPECT_EQ(sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &s, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < 3; ++c)
                row += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))) + " ";
            rows.push_back(row);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// Another program that holds the file under an exclusive lock until it lets go.
struct ExclusiveHolder {
    sqlite3* db = nullptr;
    explicit ExclusiveHolder(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    void Release() {
        if (!db) return;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~ExclusiveHolder() { Release(); }
};

// The texts a `texts FILE` step wrote, by object name (the last of a name wins).
std::map<std::string, std::string> Texts(const std::string& file) {
    std::map<std::string, std::string> texts;
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    if (!in) return texts;
    for (const auto& t : nlohmann::json::parse(in)) texts[t.at("name").get<std::string>()] = t.at("text");
    return texts;
}

testsupport::RunResult Shot(const std::string& prefs, const std::string& script, const std::string& picture) {
    return testsupport::RunGoldrift("shot --scene 1 --frames 1 --size 1280x720 --prefs '" + prefs + "' --script '" +
                                    script + "' --out '" + picture + "'");
}

void ExpectBusyScreen(const std::map<std::string, std::string>& texts) {
    EXPECT_EQ(texts.count("BALANCE Value"), 0u) << "a balance is shown before the saved game was read";
    EXPECT_EQ(texts.count("LevelNumber"), 0u);
    ASSERT_EQ(texts.count("StoreBusyCaption"), 1u);
    EXPECT_EQ(texts.at("StoreBusyCaption"), "Your saved game is busy");
}

TEST(StoreBusy, ALockLetGoMidSessionGivesThePlayersOwnCoinsAndSavesOnTopOfThem) {
    testsupport::TempDir dir;
    const std::string file = PlayersStore(dir);
    const std::string before = dir.File("before.json"), after = dir.File("after.json"), last = dir.File("last.json");
    const std::string script = dir.File("script.txt");
    // The busy screen gets a long while of game time to notice the file is free (headless frames
    // are quick: an hour of them takes a few seconds); a spin follows once the machine is there.
    std::ofstream(script) << "wait 1\ntexts " << before << "\nwait 3600\ntexts " << after
                          << "\nkey space\nwait 8\ntexts " << last << "\n";
    ExclusiveHolder holder(file);
    testsupport::RunResult run;
    std::thread game([&] { run = Shot(file, script, dir.File("shot.png")); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(before) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    holder.Release();
    game.join();
    ASSERT_EQ(run.code, 0) << run.errors;

    ExpectBusyScreen(Texts(before));
    const auto resumed = Texts(after);
    EXPECT_EQ(resumed.count("StoreBusyCaption"), 0u);
    ASSERT_EQ(resumed.count("BALANCE Value"), 1u) << run.errors;
    EXPECT_EQ(resumed.at("BALANCE Value"), "500000");
    EXPECT_EQ(resumed.at("LevelNumber"), "7");
    EXPECT_EQ(resumed.at("MINI Sum"), "12345");

    // The spin was paid for from the player's coins and saved: the file holds what the screen shows.
    const std::string shown = Texts(last).at("BALANCE Value");
    auto prefs = Goldrift::OpenSqlitePrefs(file);
    EXPECT_EQ(std::to_string(prefs->GetInt("zv_slot_coins")), shown);
    EXPECT_NE(shown, "500000") << "the spin was not charged";
    EXPECT_GE(prefs->GetInt("zv_slot_coins"), 500000 - 9 * 20);
    EXPECT_EQ(prefs->GetInt("zv_slot_level"), 7);
    // The player's pool played on, not a new one of the game's 20,000.
    EXPECT_GE(prefs->GetInt("zv_slot_minijackpot"), 12345);
    EXPECT_LT(prefs->GetInt("zv_slot_minijackpot"), 13345);
}

// A file that stays unreadable all session: the busy screen stays, and the file is not changed.
TEST(StoreBusy, AStoreThatCannotBeReadAllSessionStaysAsItWas) {
    struct Case {
        const char* what;
        bool lock;
    };
    for (const Case c : {Case{"held under an exclusive lock", true}, Case{"no permission", false}}) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string file = PlayersStore(dir);
        const std::vector<std::string> rows = Rows(file);
        ASSERT_EQ(rows.size(), 3u);
        std::unique_ptr<ExclusiveHolder> holder;
        if (c.lock) {
            holder = std::make_unique<ExclusiveHolder>(file);
        } else {
            ASSERT_EQ(::chmod(file.c_str(), 0), 0);
            if (::access(file.c_str(), R_OK) == 0) { // root reads it all the same
                ::chmod(file.c_str(), 0644);
                std::printf("skipped (running as root): %s\n", c.what);
                continue;
            }
        }
        const std::string during = dir.File("during.json"), script = dir.File("script.txt");
        std::ofstream(script) << "wait 1\ntap 640 360\nkey space\nwait 20\ntexts " << during
                              << "\nkey escape\nwait 1\n";
        const testsupport::RunResult run = Shot(file, script, dir.File("shot.png"));
        EXPECT_EQ(run.code, 0) << run.errors;
        ExpectBusyScreen(Texts(during));
        if (holder) holder->Release();
        ::chmod(file.c_str(), 0644);
        EXPECT_EQ(Rows(file), rows);
    }
}

} // namespace
