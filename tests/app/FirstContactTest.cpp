// What a user sees first: `play` without a display ends at once with one line, a missing
// sound device is one warning (and none of libasound's own lines), and the tools keep
// stdout for their output and stderr for what went wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/sdl/SdlHost.h"

namespace {

namespace fs = std::filesystem;
using namespace Goldrift;

struct Ran {
    int code = -1;
    std::string out, err;
    double seconds = 0;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs goldrift under `env` (arguments of env(1), e.g. "-u DISPLAY X=1"), keeping stdout
// and stderr apart; a run that hangs is stopped after 20 s.
Ran RunWith(const std::string& env, const std::string& args) {
    fs::create_directories("shots");
    static int runs = 0;
    const std::string stem = fmt::format("shots/contact-{}-{}", ::getpid(), ++runs);
    const std::string cmd =
        fmt::format("env {} timeout 20 '{}' {} >{}.out 2>{}.err", env, GOLDRIFT_EXE, args, stem, stem);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    Ran r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(stem + ".out");
    r.err = Slurp(stem + ".err");
    fs::remove(stem + ".out");
    fs::remove(stem + ".err");
    return r;
}

const std::string kHeadless = "-u GOLDRIFT_LOG SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

TEST(FirstContact, PlayWithoutADisplayEndsAtOnceWithOneLine) {
    struct Case {
        const char* env;
        const char* says;
    };
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER";
    for (const Case c :
         {Case{"", "no display to open the game's window on"}, Case{"DISPLAY=:77", "no display answers at DISPLAY=:77"},
          Case{"SDL_VIDEODRIVER=nosuchdriver", "cannot start video (SDL_VIDEODRIVER=nosuchdriver)"}}) {
        SCOPED_TRACE(c.env);
        const Ran r = RunWith(noDisplay + " SDL_AUDIODRIVER=dummy " + c.env, "play --prefs shots/contact.db");
        EXPECT_EQ(r.code, 1);
        EXPECT_LT(r.seconds, 10.0);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("goldrift: ")) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err; // one line
    }
}

// libasound that finds no "default" device (an empty configuration) prints a line per
// failed probe unless told otherwise; SDL's own error then comes once, as a warning.
TEST(FirstContact, NoSoundDeviceIsOneWarningAndTheGameRunsSilent) {
    fs::create_directories("shots");
    const std::string emptyConf = fs::absolute(fmt::format("shots/alsa-{}.conf", ::getpid())).string();
    std::ofstream(emptyConf).close();
    setenv("ALSA_CONFIG_PATH", emptyConf.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    Log::Capture log;
    testing::internal::CaptureStderr();
    std::string error;
    SdlHostOptions options; // offscreen, with sound
    auto host = SdlHost::Create(options, error);
    const std::string printed = testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("ALSA_CONFIG_PATH");
    fs::remove(emptyConf);

    ASSERT_TRUE(host) << error;
    EXPECT_FALSE(host->AudioDevice());
    int warnings = 0;
    for (size_t i = 0; i < log.Lines().size(); ++i) {
        if (!log.Lines()[i].starts_with("No sound device: the game runs silent")) continue;
        ++warnings;
        EXPECT_EQ(log.Levels()[i], LogLevel::Warning);
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    // The silent fallback still takes sounds.
    EXPECT_NO_FATAL_FAILURE(host->Audio());
}

TEST(FirstContact, ToolsPrintOnlyTheirOutputAndNoLogOnANormalRun) {
    fs::create_directories("shots");
    const std::string stem = fmt::format("shots/quiet-{}", ::getpid());
    std::ofstream(stem + ".txt") << "wait 0.5\nclick SpinButton\nwait 3\n";
    const std::string shot =
        fmt::format("shot --scene 3 --frames 1 --prefs {0}.db --out {0}.png --script {0}.txt", stem);
    // Each run a new player (a run may end mid-spin, and the next would finish that spin).
    auto runShot = [&](const std::string& env, const std::string& more = "") {
        fs::remove(stem + ".db");
        return RunWith(env, shot + more);
    };
    const Ran quiet = runShot(kHeadless);
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    EXPECT_TRUE(fs::exists(stem + ".png"));

    const std::string machine = std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/fruit_fiesta.json";
    const Ran report = RunWith(kHeadless, "report " + machine);
    EXPECT_EQ(report.code, 0) << report.err;
    EXPECT_NE(report.out.find("sum (with free spins) % = "), std::string::npos);
    EXPECT_EQ(report.err, "");

    // The game's own lines are there when asked for, on stderr only.
    for (const std::string& ask : {std::string("GOLDRIFT_LOG=info"), std::string("GOLDRIFT_LOG=DEBUG")}) {
        const Ran told = runShot(kHeadless + " " + ask);
        EXPECT_EQ(told.code, 0) << ask;
        EXPECT_EQ(told.out, "") << ask;
        EXPECT_NE(told.err.find("Spins count from game start: 1"), std::string::npos) << ask << ": " << told.err;
    }
    const Ran verbose = runShot(kHeadless, " --verbose");
    EXPECT_NE(verbose.err.find("Spins count from game start: 1"), std::string::npos) << verbose.err;
    fs::remove(stem + ".txt");
    fs::remove(stem + ".png");
    fs::remove(stem + ".db");
}

TEST(FirstContact, AnUnknownLogLevelIsOneLineAndExitTwo) {
    const Ran r = RunWith(kHeadless + " GOLDRIFT_LOG=loud",
                          "report " + std::string(GOLDRIFT_SOURCE_DIR) + "/data/machines/fruit_fiesta.json");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "goldrift: GOLDRIFT_LOG=loud is not a log level (error, warning, info or debug)\n");
}

} // namespace

// What the game prints at its own level (info) is what a player may read: none of the
// bookkeeping lines of the deal timer, the store or the win show, which are debug lines.
TEST(FirstContact, BookkeepingLinesAreDebugOnly) {
    fs::create_directories("shots");
    const std::string stem = fmt::format("shots/noise-{}", ::getpid());
    std::ofstream(stem + ".txt") << "wait 0.5\n"
                                 << [] {
                                        std::string spins;
                                        for (int i = 0; i < 5; ++i) spins += "click SpinButton\nwait 4\n";
                                        return spins;
                                    }();
    const std::vector<std::string> noise = {"GlobalTimer dealTimer: old lost", "GlobalTimer dealTimer: initTime",
                                            "OnInitialized: PASS", "lineWin : ", "Was up. SpinType"};
    fs::remove(stem + ".db");
    const Ran play = RunWith(kHeadless, fmt::format("play --prefs {}.db --quit-after 30", stem));
    EXPECT_EQ(play.code, 0) << play.err;
    for (const std::string& line : noise) EXPECT_EQ(play.err.find(line), std::string::npos) << play.err;

    auto spins = [&](const std::string& level) {
        fs::remove(stem + ".db");
        return RunWith(kHeadless + " GOLDRIFT_LOG=" + level,
                       fmt::format("shot --scene 1 --frames 1 --prefs {0}.db --out {0}.png --script {0}.txt", stem));
    };
    const Ran info = spins("info");
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_NE(info.err.find("Spins count from game start: 5"), std::string::npos) << info.err;
    for (const std::string& line : noise) EXPECT_EQ(info.err.find(line), std::string::npos) << info.err;
    // Asked for, they are all there: five spins of this seed, the last of them a line win.
    const Ran debug = spins("debug");
    for (const char* line : {"lineWin : ", "Was up. SpinType", "OnInitialized: PASS"})
        EXPECT_NE(debug.err.find(line), std::string::npos) << line << ": " << debug.err;
    for (const char* ext : {".txt", ".png", ".db"}) fs::remove(stem + ext);
}

// A `click` on a name the screen has not got lists what the screen has, a numbered series
// as its first and last.
TEST(FirstContact, AnUnknownClickNameListsTheNamesOnTheScreen) {
    fs::create_directories("shots");
    const std::string stem = fmt::format("shots/click-{}", ::getpid());
    std::ofstream(stem + ".txt") << "wait 0.5\nclick SpinButon\n";
    const Ran r = RunWith(kHeadless, fmt::format("shot --scene 2 --frames 1 --out {0}.png --script {0}.txt", stem));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 2: no active object named 'SpinButon' (on the screen now: LobbyButton, "),
              std::string::npos)
        << r.err;
    for (const char* name : {" SpinButton,", " MaxBetButton,", " LineButton 1..20,"})
        EXPECT_NE(r.err.find(name), std::string::npos) << name << ": " << r.err;
    EXPECT_FALSE(fs::exists(stem + ".png"));
    fs::remove(stem + ".txt");
}

// The game ends without putting its scenes away; what it wrote to the store is there at the
// next start (the deal timer goes on rather than starting again).
TEST(FirstContact, WhatAGameWroteIsThereAfterItEnds) {
    fs::create_directories("shots");
    const std::string db = fmt::format("shots/leave-{}.db", ::getpid());
    for (const char* ext : {"", "-wal", "-shm"}) fs::remove(db + ext);
    const std::string play = "play --prefs " + db + " --quit-after 20";
    const Ran first = RunWith(kHeadless + " GOLDRIFT_LOG=debug", play);
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.err.find("GlobalTimer dealTimer: old lost"), std::string::npos) << first.err;
    const Ran second = RunWith(kHeadless + " GOLDRIFT_LOG=debug", play);
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.err.find("GlobalTimer dealTimer: continue"), std::string::npos) << second.err;
    for (const char* ext : {"", "-wal", "-shm"}) fs::remove(db + ext);
}
