// A store that cannot be written during play (full disk, read-only or locked file): the game
// plays on from memory, says so once in a window, and the file catches up as soon as a write
// succeeds again. The writes are made to fail with the real store: another connection holds
// the file's write lock, so each of the game's durable steps gives up after its wait.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "slot/PendingSpin.h"
#include "support/HudFixture.h"

namespace machinetest {
namespace {

constexpr const char* kNotice =
    "Your game cannot be saved right now: the disk is full or the save file cannot be written. "
    "Play on: it is saved again as soon as it can be.";

// Another program holding the store file's write lock while it lives.
class WriteLock {
public:
    explicit WriteLock(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool Locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

struct StoreFailure : ::testing::Test {
    HudWorld w;
    std::string file = w.dir.File("prefs.db");
    int noticesShown = 0;

    // Plays one spin to its end, counting each time the notice window opens.
    void Spin() {
        w.c().SpinPress();
        bool shown = false;
        for (int frame = 0; frame < 60 * 60 && (w.c().SpinRoutineRunning() || shown); ++frame) {
            w.Frames(1);
            const bool now = w.Message() == kNotice;
            noticesShown += now && !shown;
            shown = now;
        }
        ASSERT_FALSE(w.c().SpinRoutineRunning());
    }
    int StoredCoins() { return Goldrift::OpenSqlitePrefs(file)->GetInt("zv_slot_coins"); }
};

TEST_F(StoreFailure, TheGamePlaysOnSaysSoOnceAndSavesAgainWhenItCan) {
    w.Player().SetCoinsCount(500);
    {
        WriteLock lock(file);
        ASSERT_TRUE(lock.Locked());
        Spin();
        Spin();
        // Two spins charged and played from memory, the notice shown once.
        EXPECT_EQ(w.Player().Coins(), 494);
        EXPECT_EQ(noticesShown, 1);
    }
    EXPECT_EQ(StoredCoins(), 500);
    // The lock is gone: the next spin's steps write everything the file missed.
    Spin();
    EXPECT_EQ(noticesShown, 1);
    EXPECT_EQ(StoredCoins(), 491);
    EXPECT_FALSE(Goldrift::OpenSqlitePrefs(file)->HasKey(Zorvan::PendingSpin::kKey));
    // A new outage is told again.
    WriteLock again(file);
    Spin();
    EXPECT_EQ(noticesShown, 2);
    EXPECT_EQ(w.Player().Coins(), 488);
}

} // namespace
} // namespace machinetest
