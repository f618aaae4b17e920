// Crash safety: headless auto-play (`goldrift soak`) is killed with SIGKILL at a random
// moment, again and again on one store file, switching machines between runs. After every
// kill the file passes SQLite's integrity check and holds exactly the player's values the
// game announced last: the values of its last "saved" step, or of a "step" begun after it
// whose commit the kill may have beaten; never a torn or half-written state, never coins
// from nowhere. Each new run starts from what the file holds, finishing a spin cut short.
// GOLDRIFT_CRASH_TORN=1 runs it with the one-step writes turned off, to show that it fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>

#include "support/TempDir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 20;
#else
constexpr int kRounds = 50;
#endif

// What the store holds of the player, in the announcements' own words.
std::string StoredValues(const std::string& file, std::string& integrity) {
    sqlite3* db = nullptr;
    integrity = "cannot open";
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW) integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        auto value = [&](const char* key, bool real) {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &q, nullptr);
            sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
            std::string v = "-1";
            if (q && sqlite3_step(q) == SQLITE_ROW)
                v = real ? fmt::format("{}", static_cast<float>(sqlite3_column_double(q, 0)))
                         : std::to_string(sqlite3_column_int(q, 0));
            sqlite3_finalize(q);
            return v;
        };
        out = "coins=" + value("zv_slot_coins", false) + " level=" + value("zv_slot_level", false) +
              " progress=" + value("zv_slot_level_progress", true) + " mini=" + value("zv_slot_minijackpot", false) +
              " maxi=" + value("zv_slot_maxijackpot", false) + " mega=" + value("zv_slot_megajackpot", false);
    }
    sqlite3_close(db);
    return out;
}

struct Killed {
    std::vector<std::string> lines; // everything it announced
    int status = 0;
};

// Starts a soak on `file` in `scene`, waits until it has announced its start and then
// `delay` more, and kills it.
Killed RunAndKill(const std::string& file, int scene, std::chrono::microseconds delay, bool torn) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        const std::string sceneArg = std::to_string(scene);
        std::vector<const char*> argv{GOLDRIFT_EXE, "soak",           "--prefs",  file.c_str(),
                                      "--scene",    sceneArg.c_str(), "--frames", "100000000"};
        if (torn) argv.push_back("--torn-writes");
        argv.push_back(nullptr);
        ::execv(GOLDRIFT_EXE, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(out[1]);
    Killed k;
    std::string text;
    char buf[4096];
    // The start line comes first; the kill falls somewhere in the play after it.
    while (text.find('\n') == std::string::npos) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    ::waitpid(pid, &k.status, 0);
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        k.lines.push_back(text.substr(at, end - at));
    return k;
}

TEST(CrashSafety, EveryKillLeavesTheLastAnnouncedValues) {
    testsupport::TempDir dir;
    const std::string file = dir.File("prefs.db");
    const char* tornEnv = std::getenv("GOLDRIFT_CRASH_TORN");
    const bool torn = tornEnv && std::string(tornEnv) == "1";
    std::mt19937 random(std::random_device{}());
    std::string stored; // what the file held after the last kill
    int steps = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int scene = 1 + round % 3;
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150000)(random));
        const Killed k = RunAndKill(file, scene, delay, torn);
        ASSERT_TRUE(WIFSIGNALED(k.status) && WTERMSIG(k.status) == SIGKILL)
            << "round " << round << ": the soak ended by itself";
        ASSERT_FALSE(k.lines.empty()) << "round " << round;
        // A run starts from what the file holds.
        if (round > 0) {
            ASSERT_EQ(k.lines.front(), "start " + stored) << "round " << round;
        }

        std::string saved = k.lines.front().substr(6), begun;
        for (const std::string& line : k.lines) {
            if (line.rfind("saved ", 0) == 0) {
                saved = line.substr(6);
                begun.clear();
                ++steps;
            } else if (line.rfind("step ", 0) == 0) {
                begun = line.substr(5);
            }
        }
        std::string integrity;
        stored = StoredValues(file, integrity);
        ASSERT_EQ(integrity, "ok") << "round " << round;
        if (stored != saved) {
            ASSERT_EQ(stored, begun) << "round " << round << ": the file holds neither the last saved values (" << saved
                                     << ") nor those of the step begun after them";
        }
    }
    // The kills fell in the middle of play, not before it.
    EXPECT_GT(steps, kRounds);
}

} // namespace
