// The release: `cmake --install` into a fresh prefix, and the installed game run from
// elsewhere with a fresh home finds its data beside itself and keeps the player's state in
// the XDG data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
    int code = -1;
    std::string out;
};

// Runs a shell command line, keeping its stdout.
Ran Shell(const std::string& command) {
    Ran r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Install, TheInstalledGameFindsItsDataBesideItself) {
    testsupport::TempDir dir;
    const fs::path prefix = dir.Path() / "prefix";
    ASSERT_EQ(
        Shell("'" CMAKE_EXE "' --install '" GOLDRIFT_BUILD_DIR "' --prefix '" + prefix.string() + "' >/dev/null").code,
        0);
    for (const char* file : {"bin/goldrift", "share/goldrift/data/game.json", "share/goldrift/data/machines",
                             "share/icons/hicolor/scalable/apps/goldrift.svg", "share/applications/goldrift.desktop"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    // The installed game is stripped: no debug sections or symbol table, and smaller than the
    // build's (a tenth of it in the normal build; a sanitizer's instrumentation stays).
    const std::string installed = (prefix / "bin/goldrift").string();
    const Ran sections = Shell("readelf -S -W '" + installed + "'");
    EXPECT_EQ(sections.code, 0);
    EXPECT_NE(sections.out.find(".text"), std::string::npos);
    EXPECT_EQ(sections.out.find(".debug_"), std::string::npos) << sections.out;
    EXPECT_EQ(sections.out.find(".symtab"), std::string::npos);
    EXPECT_LT(fs::file_size(installed), fs::file_size(GOLDRIFT_EXE));
    // The sounds the build rendered (build/sound) sit beside the data.
    size_t sounds = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(prefix / "share/goldrift/sound", ec))
        sounds += e.path().extension() == ".wav";
    EXPECT_GT(sounds, 0u);

    // A player's machine: another working folder, a home of its own, no game variables set.
    const fs::path home = dir.Path() / "home";
    const fs::path xdg = dir.Path() / "xdg";
    fs::create_directories(home);
    const std::string env = "cd / && env -u GOLDRIFT_DATA -u GOLDRIFT_PREFS HOME='" + home.string() +
                            "' XDG_DATA_HOME='" + xdg.string() + "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            (prefix / "bin/goldrift").string() + "'";
    const Ran version = Shell(env + " --version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "goldrift 0.1 (data: " + (prefix / "share/goldrift/data").string() + ")\n");

    // It plays a machine from there, and the player's state lands in the XDG data folder.
    const Ran soak = Shell(env + " soak --scene 2 --frames 600 2>/dev/null");
    EXPECT_EQ(soak.code, 0);
    EXPECT_NE(soak.out.find("\nsaved coins="), std::string::npos) << soak.out;
    EXPECT_TRUE(fs::is_regular_file(xdg / "goldrift/prefs.db"));
    EXPECT_FALSE(fs::exists(home / ".local"));

    // A picture of the machine from the installed art.
    const fs::path shot = dir.Path() / "machine.png";
    EXPECT_EQ(Shell(env + " shot --scene 1 --frames 2 --out '" + shot.string() + "' 2>/dev/null").code, 0);
    EXPECT_GT(fs::file_size(shot), 10000u);
}

} // namespace
