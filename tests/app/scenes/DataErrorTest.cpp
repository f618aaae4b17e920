// Broken data never opens something else: a copy of the shipped data with one fault makes
// the game's first screen an error screen that names the file and its first problem, `shot`
// stops with that line and exit 1, and `play` prints it. The showcase opens only by its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Scenes.h"
#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/host/GameHost.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/Graphic.h"
#include "support/GoldriftRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace Goldrift;

// Plants one fault in a copy of the data and follows the resulting problem line through the game.
// RegisterAllScenes returns that line in process, the first scene must show it, and the `shot` and
// `play` commands must then print the same text. The fault has to be on disk before the scenes are
// registered, and the scene opened and run for a few frames before its objects are looked up. A
// separate test checks the answer to an unknown scene name.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `file` of a fresh copy of the data with its first `find` replaced by `put`.
void Break(const fs::path& data, const std::string& file, const std::string& find, const std::string& put) {
    std::string text = Slurp(data / file);
    const size_t at = text.find(find);
    // Catches a row whose text has gone from the shipped data, which would otherwise test unbroken
    // files. The assertion leaves only this function; the calling test runs on, already marked as
    // failed.
    ASSERT_NE(at, std::string::npos) << file << " holds no " << find;
    text.replace(at, find.size(), put);
    std::ofstream(data / file, std::ios::trunc) << text;
}

// `find` must occur in `file`, and only its first occurrence is replaced. An empty `says` is found
// in any line, so such a row checks only the path at its start.
struct Fault {
    const char* name;
    const char* file;
    const char* find;
    const char* put;
    const char* says; // part of the problem's line, after "DATA/FILE: "
};

class DataError : public ::testing::TestWithParam<Fault> {};

TEST_P(DataError, TheFirstScreenNamesTheFileAndShotAndPlayStopWithTheSameLine) {
    const Fault f = GetParam();
    testsupport::TempDir dir;
    const fs::path data = dir.Path() / "data";
    fs::copy(std::string(GOLDRIFT_SOURCE_DIR) + "/data", data, fs::copy_options::recursive);
    Break(data, f.file, f.find, f.put);
    // The file blamed is the one that was edited: when game.json names a machine file that does
    // not exist, the line starts with game.json's path.
    const std::string prefix = (data / f.file).string() + ": ";

    // Declared first and so destroyed last, after the audio that was given a pointer to its clock.
    // Preferences go in the temporary folder, and each command below gets its own file there.
    HeadlessEngine engine{HeadlessOptions{7, OpenSqlitePrefs(dir.File("prefs.db"))}};
    HeadlessDevice device;
    RecordingAudio audio{&engine.Clock()};
    NullRenderer renderer{1280, 720};
    GameHost host{engine, renderer, audio, device, data.string()};
    const std::string line = App::RegisterAllScenes(engine, App::GameContext{data.string()});
    EXPECT_TRUE(line.starts_with(prefix)) << line;
    EXPECT_NE(line.find(f.says), std::string::npos) << line;
    // One fault keeps all three machines out, including those whose own files are intact.
    for (const int scene : {1, 2, 3}) EXPECT_FALSE(engine.Scenes().HasScene(scene)) << scene;
    std::string error;
    // Scene 0 still opens, but with the error screen in the lobby's place.
    ASSERT_TRUE(App::OpenScene(engine, "0", error)) << error;
    for (int i = 0; i < 3; ++i) host.Frame(HeadlessEngine::kFrameStep);
    SceneObject* problem = engine.Find("DataErrorProblem");
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->GetComponent<Text>()->text, line);
    EXPECT_EQ(engine.Find("ShowcaseButton"), nullptr);

    const std::string out = dir.File("shot.png");
    const auto shot = testsupport::RunGoldrift("shot --scene 0 --frames 2 --data '" + data.string() + "' --out '" +
                                               out + "' --prefs " + dir.File("s.db"));
    EXPECT_EQ(shot.code, 1);
    EXPECT_EQ(shot.errors, "goldrift shot: " + line + "\n");
    // Must come before the showcase run, which writes its picture to this same path.
    EXPECT_FALSE(fs::exists(out));
    const auto play =
        testsupport::RunGoldrift("play --quit-after 3 --data '" + data.string() + "' --prefs " + dir.File("p.db"));
    EXPECT_EQ(play.code, 1);
    // `play` may print other lines as well, so its output is searched, while that of `shot` must
    // match exactly.
    EXPECT_NE(play.errors.find("goldrift: " + line + "\n"), std::string::npos) << play.errors;
    // Asked for by name, the showcase opens whatever the data.
    const auto showcase = testsupport::RunGoldrift("shot --scene showcase --frames 2 --data '" + data.string() +
                                                   "' --out '" + out + "' --prefs " + dir.File("c.db"));
    EXPECT_EQ(showcase.code, 0) << showcase.errors;
    EXPECT_TRUE(fs::exists(out));
}

// googletest accepts only letters, digits and underscores in these names, so a Fault's name must
// be written without spaces.
INSTANTIATE_TEST_SUITE_P(Faults, DataError,
                         ::testing::Values(Fault{"MachineWildIsNoSymbol", "machines/pharaoh.json", "\"wild_id\": 7",
                                                 "\"wild_id\": 99", "wild_id: symbol id 99 is not a symbol"},
                                           Fault{"GameFileIsNoJson", "game.json", "\"player\": {", "\"player\" {", ""},
                                           Fault{"AMachineFileIsMissing", "game.json", "machines/frost.json",
                                                 "machines/frosty.json", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneNames, AnUnknownSceneListsTheScenesThereAre) {
    const auto r = testsupport::RunGoldrift("shot --scene 9 --frames 1 --out shots/none.png");
    EXPECT_EQ(r.code, 1);
    // The whole message is compared, so adding or renaming a scene means changing this text.
    EXPECT_EQ(r.errors,
              "goldrift shot: no scene '9' (the scenes: 0 lobby, 1 Fruit Fiesta, 2 Pharaoh's Gold, 3 Frost "
              "& Gems, showcase)\n");
}

} // namespace
