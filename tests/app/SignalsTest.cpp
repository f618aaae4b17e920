// Every long job stops within a second on SIGINT or SIGTERM, with what it has: `shot` in a
// long script writes the picture of the frame it reached, `report --exact` prints its tables
// without the unfinished full cycle, `simulate` the figures of the spins played; the exit
// code is the shell's for the signal (130, 143).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

// A job left alone runs for minutes; stopped, it ends within a second on an idle machine
// (timed by hand: tests share the machine, so here the bound only catches a job that goes on).
// Under AddressSanitizer building a long machine's tables alone takes over ten seconds, and a
// signal that lands there is answered once they are built.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kWithin = std::chrono::seconds(45);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr auto kWithin = std::chrono::seconds(45);
#else
constexpr auto kWithin = std::chrono::seconds(10);
#endif
#else
constexpr auto kWithin = std::chrono::seconds(10);
#endif

// Frost & Gems with every strip twice as long: its full cycle takes far longer than the test.
std::string LongMachine(const testsupport::TempDir& dir) {
    nlohmann::json m =
        nlohmann::json::parse(std::ifstream(std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/frost.json"));
    for (auto& reel : m["reels"]) {
        nlohmann::json twice = reel["symbOrder"];
        for (const auto& s : reel["symbOrder"]) twice.push_back(s);
        reel["symbOrder"] = twice;
    }
    const std::string file = dir.File("long.json");
    std::ofstream(file) << m.dump();
    return file;
}

struct Stopped {
    int code = -1;
    std::chrono::milliseconds took{0};
    std::string output;
};

// The processor time `pid` has used so far, from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field); // utime, stime
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

// Runs goldrift with `args` (words split at spaces), sends `signal` once it is at work and waits.
Stopped RunAndSignal(const std::string& args, int signal, const testsupport::TempDir& dir) {
    const std::string out = dir.File("out.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(file, STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<std::string> words{GOLDRIFT_EXE};
        for (size_t at = 0, end; at < args.size(); at = end + 1) {
            end = args.find(' ', at);
            if (end == std::string::npos) end = args.size();
            words.push_back(args.substr(at, end - at));
        }
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(GOLDRIFT_EXE, argv.data());
        ::_exit(127);
    }
    // Into its job: half a second of its own time (a busy machine may take longer to start it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (CpuSeconds(pid) < 0.5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Stopped s;
    const auto sent = std::chrono::steady_clock::now();
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    s.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    std::ifstream in(out);
    s.output.assign(std::istreambuf_iterator<char>(in), {});
    return s;
}

TEST(Signals, EveryLongJobStopsAtOnceWithWhatItHas) {
    testsupport::TempDir dir;
    const std::string machine = LongMachine(dir), data = std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    const std::string script = dir.File("long.txt"), picture = dir.File("stopped.png");
    std::ofstream(script) << "frames 100000000\n";
    const struct {
        std::string args;
        const char* printed; // a part of what it printed on stdout; "" for the picture
    } jobs[] = {
        {"shot --scene 1 --frames 1 --out " + picture + " --script " + script, ""},
        {"report " + machine + " --exact --threads 2 --data " + data, "Pay table"},
        {"report " + machine + " --exact --json --threads 2 --data " + data, "\"payTable\""},
        // The shipped strips: their tables build at once even under the sanitizers, and ten
        // billion spins run far longer than the test.
        {"simulate " + data + "/machines/frost.json --spins 10000000000 --threads 2 --data " + data, "interrupted"},
    };
    for (const auto& job : jobs) {
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(job.args + (signal == SIGINT ? " (SIGINT)" : " (SIGTERM)"));
            std::filesystem::remove(picture);
            const Stopped s = RunAndSignal(job.args, signal, dir);
            EXPECT_EQ(s.code, 128 + signal);
            EXPECT_LT(s.took, kWithin);
            if (*job.printed)
                EXPECT_NE(s.output.find(job.printed), std::string::npos) << s.output.substr(0, 400);
            else
                EXPECT_TRUE(std::filesystem::exists(picture));
        }
    }
}

} // namespace
