// A purchase survives a kill: the real game (`goldrift shot`) buys a pack through the shop's
// confirmation on a disk whose every sync is slowed, and is killed with SIGKILL at a random
// moment in the quarter second after the store said "ProcessPurchase: PASS", while the
// credit's commit is still on its way to the disk. The next start on the same file holds the
// pack exactly once, and a start after that adds nothing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>

#include "platform/Prefs.h"
#include "services/LocalStore.h"
#include "services/Purchaser.h"
#include "support/GoldriftRun.h"
#include "support/TempDir.h"

namespace {

constexpr int kRounds = 6;
constexpr int kStartCoins = 200000, kPack = 5000; // the shipped starting coins and ShopItem1's pack

// Runs a shot of the lobby on `prefs` with `script`, the syncs slowed, until its log says
// `line`, then `delay` more, and kills it. False when the line never came.
bool KillAfter(const std::string& prefs, const std::string& script, const std::string& line,
               std::chrono::microseconds delay) {
    int err[2];
    if (::pipe(err) != 0) return false;
    const std::string out = prefs + ".png";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::close(err[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("LD_PRELOAD", GOLDRIFT_SLOW_SYNC, 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        const char* argv[] = {GOLDRIFT_EXE, "shot",         "--scene",   "0",           "--frames", "1",
                              "--size",     "1280x720",     "--prefs",   prefs.c_str(), "--out",    out.c_str(),
                              "--script",   script.c_str(), "--verbose", nullptr};
        ::execv(GOLDRIFT_EXE, const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(err[1]);
    std::string text;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (text.find(line) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{err[0], POLLIN, 0};
        if (::poll(&readable, 1, 50) <= 0) continue;
        const ssize_t n = ::read(err[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    const bool seen = text.find(line) != std::string::npos;
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the shot ended before the kill:\n" << text;
    return seen;
}

struct Books {
    int coins = 0;
    long credited = 0; // transaction ids the player was paid for
    bool ledgerEmpty = false;
};

Books Read(const std::string& prefs) {
    auto store = Goldrift::OpenSqlitePrefs(prefs);
    const std::string ids = store->GetString(Zorvan::Purchaser::kCompletedKey);
    return {store->GetInt("zv_slot_coins", -1), std::count(ids.begin(), ids.end(), '\n'),
            !store->HasKey(Zorvan::LocalStore::kLedgerKey)};
}

TEST(PurchaseKill, APurchaseKilledWhileItsCreditIsSavedIsPaidOnceAtTheNextStart) {
    testsupport::TempDir dir;
    const std::string buy = dir.File("buy.txt"), look = dir.File("look.txt");
    std::ofstream(buy) << "wait 0.5\nclick ShopButton\nwait 1.0\nclick ShopItem1\nwait 0.5\nclick YesButton\nwait 5\n";
    std::ofstream(look) << "wait 1.5\n";
    std::mt19937 random(std::random_device{}());
    int lostBeforeRestart = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string prefs = dir.File("prefs-" + std::to_string(round) + ".db");
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 250000)(random));
        ASSERT_TRUE(KillAfter(prefs, buy, "ProcessPurchase: PASS", delay));
        const Books killed = Read(prefs);
        lostBeforeRestart += killed.coins != kStartCoins + kPack;
        // Charged: the ledger holds it until the pack is paid.
        if (killed.coins != kStartCoins + kPack) {
            EXPECT_FALSE(killed.ledgerEmpty);
        }

        for (int start = 0; start < 2; ++start) {
            const testsupport::RunResult r =
                testsupport::RunGoldrift("shot --scene 0 --frames 1 --size 1280x720 --prefs " + prefs + " --out " +
                                         prefs + ".png --script " + look);
            ASSERT_EQ(r.code, 0) << r.errors;
            const Books after = Read(prefs);
            EXPECT_EQ(after.coins, kStartCoins + kPack) << "start " << start + 1 << " after the kill\n" << r.errors;
            EXPECT_EQ(after.credited, 1) << "start " << start + 1;
            EXPECT_TRUE(after.ledgerEmpty) << "start " << start + 1;
        }
    }
    std::printf("%d of %d kills fell before the credit reached the disk\n", lostBeforeRestart, kRounds);
}

} // namespace
