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
};

// Runs goldrift with `args`, headless; returns its exit code and what it printed on stderr.
inline RunResult RunGoldrift(const std::string& args) {
    namespace fs = std::filesystem;
    fs::create_directories("shots");
    // Tests run side by side in separate processes: every file of a run is its own.
    static int runs = 0;
    const std::string err = "shots/stderr-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) + ".txt";
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(GOLDRIFT_EXE) + "' " +
                            args + " >/dev/null 2>" + err;
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.errors = s.str();
    fs::remove(err);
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
