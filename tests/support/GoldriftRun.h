#pragma once
// Runs the real goldrift executable headless from a test, keeping what it printed on stderr
// so that a failing run says why. Pictures and scratch files go to shots/ in the build tree.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/SdlHost.h"

namespace testsupport {

struct RunResult {
    int code = -1;
    std::string errors;
    std::string output; // what it printed on stdout
};

// Runs goldrift with `args`, headless; returns its exit code and what it printed on stdout and stderr.
inline RunResult RunGoldrift(const std::string& args) {
    namespace fs = std::filesystem;
    fs::create_directories("shots");
    // Tests run side by side in separate processes: every file of a run is its own.
    static int runs = 0;
    const std::string stem = "shots/run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs);
    const std::string err = stem + ".err", out = stem + ".out";
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(GOLDRIFT_EXE) + "' " +
                            args + " >" + out + " 2>" + err;
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        fs::remove(file);
        return s.str();
    };
    r.errors = slurp(err);
    r.output = slurp(out);
    return r;
}

// A PNG that goldrift wrote; a failure names the file.
inline Goldrift::ImageRgba LoadShot(const std::string& path) {
    Goldrift::ImageRgba img;
    std::string error;
    EXPECT_TRUE(Goldrift::LoadPng(path, img, error)) << path << ": " << error;
    return img;
}

} // namespace testsupport
