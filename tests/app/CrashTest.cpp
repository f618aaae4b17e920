// Crash safety: headless auto-play (`goldrift soak`) is killed with SIGKILL at a random
// moment, again and again on one store file, switching machines between runs. After every
// kill the file passes SQLite's integrity check and holds exactly the player's values the
// game announced last: the values of its last "saved" step, or of a "step" begun after it
// whose commit the kill may have beaten; never a torn or half-written state, never coins
// from nowhere. Each new run starts from what the file holds, finishing a spin cut short.
// Every other run plays a machine of frequent free spins and fortune wheels (beside the
// shipped ones in a copy of the data folder), so that kills land with free spins left and a
// wheel in flight: what is owed is part of the values, and a drawn wheel's record goes only
// in the step that pays its prize, so it is paid once, never twice.
// GOLDRIFT_CRASH_TORN=1 runs it with the one-step writes turned off, to show that it fails.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "slot/PendingSpin.h"
#include "support/TempDir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 20;
#else
constexpr int kRounds = 50;
#endif

constexpr int kLevelUpReward = 2000; // the game file's levelUpReward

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
        enum Kind { Int, Real, Text };
        auto value = [&](std::string_view key, Kind kind, const char* missing = "-1") {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &q, nullptr);
            sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            std::string v = missing;
            if (q && sqlite3_step(q) == SQLITE_ROW)
                v = kind == Real   ? fmt::format("{}", static_cast<float>(sqlite3_column_double(q, 0)))
                    : kind == Text ? reinterpret_cast<const char*>(sqlite3_column_text(q, 0))
                                   : std::to_string(sqlite3_column_int(q, 0));
            sqlite3_finalize(q);
            return v;
        };
        std::string error;
        const auto owed = Zorvan::OwedFreeSpins::Parse(value(Zorvan::OwedFreeSpins::kKey, Text, ""), error);
        const std::string wheelText = value(Zorvan::PendingWheel::kKey, Text, "");
        const auto wheel = Zorvan::PendingWheel::Parse(wheelText, error);
        out = "coins=" + value("zv_slot_coins", Int) + " level=" + value("zv_slot_level", Int) +
              " progress=" + value("zv_slot_level_progress", Real) + " mini=" + value("zv_slot_minijackpot", Int) +
              " maxi=" + value("zv_slot_maxijackpot", Int) + " mega=" + value("zv_slot_megajackpot", Int) +
              " freespins=" + std::to_string(owed ? owed->count : 0) + " wheel=" +
              (wheelText.empty()                                  ? "none"
               : !wheel                                           ? "unreadable"
               : wheel->sector == Zorvan::PendingWheel::kNotDrawn ? "owed"
                                                                  : fmt::format("{}:{}", wheel->sector, wheel->coins)) +
              " reward=" + value("zv_slot_level_reward", Int, "0");
    }
    sqlite3_close(db);
    return out;
}

struct Killed {
    std::vector<std::string> lines; // everything it announced
    int status = 0;
};

// One announced state's fields by name ("coins" -> "19813", "wheel" -> "2:300", ...).
std::map<std::string, std::string> Fields(const std::string& values) {
    std::map<std::string, std::string> out;
    for (size_t at = 0; at < values.size();) {
        size_t end = values.find(' ', at);
        if (end == std::string::npos) end = values.size();
        const std::string field = values.substr(at, end - at);
        if (const size_t eq = field.find('='); eq != std::string::npos) out[field.substr(0, eq)] = field.substr(eq + 1);
        at = end + 1;
    }
    return out;
}

// The data folder of the shipped game with one machine more, the fourth scene: free spins and
// fortune wheels come often on it.
std::string DataWithBonusMachine(const testsupport::TempDir& dir) {
    namespace fs = std::filesystem;
    const fs::path data = dir.File("data");
    fs::copy(fs::path(GOLDRIFT_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
    fs::copy_file(fs::path(GOLDRIFT_SOURCE_DIR) / "tests/app/bonus_machine.json", data / "machines/bonus_machine.json");
    nlohmann::json game = nlohmann::json::parse(std::ifstream(data / "game.json"));
    game["machines"].push_back("machines/bonus_machine.json");
    std::ofstream(data / "game.json") << game.dump(1);
    return data.string();
}

// What a run waits for before its kill: its start line, or an announcement after it with
// free spins left, a fortune wheel in flight, or a wheel's prize just paid (the wheel still
// shows it for 3 s).
enum class Wait { Start, FreeSpins, Wheel, WheelPaid };

bool Ready(const std::string& text, Wait wait) {
    const size_t first = text.find('\n');
    if (first == std::string::npos || wait == Wait::Start) return first != std::string::npos;
    bool drawn = false; // a drawn wheel was announced
    for (size_t at = first + 1, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        if (text.compare(at, 6, "saved ") != 0) continue;
        auto values = Fields(text.substr(at + 6, end - at - 6));
        const std::string wheel = values["wheel"];
        if (wait == Wait::FreeSpins && values["freespins"] != "0") return true;
        if (wait == Wait::Wheel && wheel != "none") return true;
        if (wait == Wait::WheelPaid && drawn && wheel == "none") return true;
        drawn = drawn || (!wheel.empty() && wheel[0] >= '0' && wheel[0] <= '9');
    }
    return false;
}

// Starts a soak on `file` in `scene`, waits until it has announced what `wait` asks for (3 s at
// most) and then `delay` more, and kills it.
Killed RunAndKill(const std::string& file, const std::string& data, int scene, Wait wait,
                  std::chrono::microseconds delay, bool torn) {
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
        std::vector<const char*> argv{GOLDRIFT_EXE, "soak",    "--prefs",        file.c_str(), "--data",
                                      data.c_str(), "--scene", sceneArg.c_str(), "--frames",   "100000000"};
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!Ready(text, wait) && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{out[0], POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) continue;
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
    const std::string data = DataWithBonusMachine(dir);
    const char* tornEnv = std::getenv("GOLDRIFT_CRASH_TORN");
    const bool torn = tornEnv && std::string(tornEnv) == "1";
    std::mt19937 random(std::random_device{}());
    std::string stored; // what the file held after the last kill
    int steps = 0, wheelsPaid = 0, killsWithFreeSpins = 0, killsWithAWheel = 0;
    int levelUps = 0, rewardsCollected = 0, killsWithARewardOwed = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The shipped machines and the bonus machine in turn; on the bonus machine a kill falls
        // just after a wheel is launched, free spins are left or a wheel has paid.
        constexpr int kScenes[] = {1, 4, 2, 4, 3, 4};
        constexpr Wait kWaits[] = {Wait::Start,     Wait::Wheel, Wait::Start,
                                   Wait::FreeSpins, Wait::Start, Wait::WheelPaid};
        const int scene = kScenes[round % 6];
        const Wait wait = kWaits[round % 6];
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<int>(0, wait == Wait::Start ? 150000 : 1000)(random));
        const Killed k = RunAndKill(file, data, scene, wait, delay, torn);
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
                // The step that removes a drawn wheel's record pays its prize, no more, no less;
                // a prize paid without the record's removal would be paid again at the next start.
                auto before = Fields(saved), after = Fields(line.substr(6));
                if (before["wheel"] != "none" && before["wheel"] != "owed" && after["wheel"] == "none") {
                    const int prize = std::stoi(before["wheel"].substr(before["wheel"].find(':') + 1));
                    ASSERT_EQ(std::stoi(after["coins"]) - std::stoi(before["coins"]), prize)
                        << "round " << round << ": from " << saved << " to " << line;
                    ++wheelsPaid;
                }
                // A level raised owes its reward from the same step; collecting it pays exactly
                // what the record drops by.
                // (-1: no level stored yet, a new player's first write.)
                const int levels =
                    std::stoi(before["level"]) < 0 ? 0 : std::stoi(after["level"]) - std::stoi(before["level"]);
                const int owedMore = std::stoi(after["reward"]) - std::stoi(before["reward"]);
                if (levels > 0) {
                    ASSERT_EQ(owedMore, levels * kLevelUpReward)
                        << "round " << round << ": from " << saved << " to " << line;
                    ++levelUps;
                } else if (owedMore < 0) {
                    ASSERT_EQ(std::stoi(after["coins"]) - std::stoi(before["coins"]), -owedMore)
                        << "round " << round << ": from " << saved << " to " << line;
                    ++rewardsCollected;
                }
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
        const auto left = Fields(stored);
        killsWithFreeSpins += left.at("freespins") != "0";
        killsWithAWheel += left.at("wheel") != "none";
        killsWithARewardOwed += left.at("reward") != "0";
    }
    // The kills fell in the middle of play, not before it, some with free spins left and
    // some with a wheel in flight, and wheels were paid.
    EXPECT_GT(steps, kRounds);
    EXPECT_GT(killsWithFreeSpins, 0);
    EXPECT_GT(killsWithAWheel, 0);
    EXPECT_GT(wheelsPaid, 0);
    EXPECT_GT(levelUps, 0);
    EXPECT_GT(rewardsCollected, 0);
    std::printf(
        "%d kills with free spins left, %d with a wheel in flight, %d with a level-up reward owed; %d wheels "
        "paid, %d levels raised, %d rewards collected\n",
        killsWithFreeSpins, killsWithAWheel, killsWithARewardOwed, wheelsPaid, levelUps, rewardsCollected);
}

} // namespace
