// Two real games on one store file: the first plays on and saves; the second, started while
// the first runs, says "Goldrift is already running", starts from the first game's coins and
// writes nothing, so the file ends with what the first game saved last.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>

#include "platform/Prefs.h"
#include "support/GoldriftRun.h"
#include "support/TempDir.h"

namespace {

// A soak in the background, its announcements read as they come.
class Soak {
public:
    Soak(const std::string& prefs, int scene) {
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            const std::string sceneArg = std::to_string(scene);
            const char* argv[] = {GOLDRIFT_EXE,     "soak",     "--prefs",   prefs.c_str(), "--scene",
                                  sceneArg.c_str(), "--frames", "100000000", nullptr};
            ::execv(GOLDRIFT_EXE, const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(out[1]);
        fd_ = out[0];
    }
    ~Soak() {
        if (pid_ > 0) Kill();
    }
    // Reads until `count` more steps are saved (10 s at most).
    bool WaitForSaves(int count) {
        const int target = saves_ + count;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (saves_ < target && std::chrono::steady_clock::now() < deadline) Read(100);
        return saves_ >= target;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        while (Read(100)) {
        }
        ::close(fd_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string lastSaved;          // the values of the last step it saved, as it announced them
    std::string begun;              // those of a step begun after it, which a kill may have let through
    std::vector<std::string> saved; // every saved step's values

private:
    bool Read(int ms) {
        pollfd readable{fd_, POLLIN, 0};
        if (::poll(&readable, 1, ms) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        text_.append(buf, static_cast<size_t>(n));
        for (size_t end; (end = text_.find('\n')) != std::string::npos; text_.erase(0, end + 1)) {
            const std::string line = text_.substr(0, end);
            if (line.rfind("saved ", 0) == 0 || line.rfind("start ", 0) == 0) {
                lastSaved = line.substr(6);
                saved.push_back(lastSaved);
                begun.clear();
                ++saves_;
            } else if (line.rfind("step ", 0) == 0) {
                begun = line.substr(5);
            }
        }
        return true;
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    int saves_ = 0;
    std::string text_;
};

int Field(const std::string& values, const std::string& name) {
    const size_t at = values.find(name + "=");
    return at == std::string::npos ? -1 : std::stoi(values.substr(at + name.size() + 1));
}

TEST(OneGame, ASecondGameOnTheSameStoreSaysSoAndNeverWritesOverTheFirst) {
    testsupport::TempDir dir;
    const std::string prefs = dir.File("prefs.db");
    Soak first(prefs, 1);
    ASSERT_TRUE(first.WaitForSaves(5));

    // The second game plays a few seconds of auto-spins of its own on another machine.
    const testsupport::RunResult second =
        testsupport::RunGoldrift("soak --prefs " + prefs + " --scene 2 --frames 600 --verbose");
    EXPECT_EQ(second.code, 0) << second.errors;
    EXPECT_NE(second.errors.find("Goldrift is already running"), std::string::npos) << second.errors;
    // It started from coins the first game had saved, and saved no step of its own.
    ASSERT_EQ(second.output.rfind("start ", 0), 0u) << second.output;
    const std::string secondStart = second.output.substr(6, second.output.find('\n') - 6);
    EXPECT_EQ(second.output.find("saved "), std::string::npos) << second.output;

    ASSERT_TRUE(first.WaitForSaves(5));
    first.Kill();
    EXPECT_NE(std::find(first.saved.begin(), first.saved.end(), secondStart), first.saved.end()) << secondStart;
    auto store = Goldrift::OpenSqlitePrefs(prefs);
    const int coins = store->GetInt("zv_slot_coins", -1);
    if (coins != Field(first.lastSaved, "coins")) {
        EXPECT_EQ(coins, Field(first.begun, "coins")) << "neither the first game's last saved values nor a step after";
    }
}

} // namespace
