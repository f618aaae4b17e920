// The real game end to end through `goldrift shot`: the lobby, a window over it and the
// loading screen at a wide phone, a tablet and an upright phone, checked through the shot
// script's `objects` lists.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/GoldriftRun.h"
#include "support/HudFixture.h"

namespace lobbytest {
namespace {

std::vector<Goldrift::ShownObject> ReadObjects(const std::string& file) {
    std::ifstream in(file);
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(list.is_array()) << file;
    std::vector<Goldrift::ShownObject> objects;
    if (!list.is_array()) return objects;
    for (const auto& o : list)
        objects.push_back({o["name"].get<std::string>(), o["x"].get<float>(), o["y"].get<float>(), o["w"].get<float>(),
                           o["h"].get<float>(), o["visible"].get<bool>(), o["interactable"].get<bool>()});
    return objects;
}

bool Has(const std::vector<Goldrift::ShownObject>& objects, const std::string& name) {
    return std::any_of(objects.begin(), objects.end(),
                       [&](const auto& o) { return o.name == name && o.visible && o.interactable; });
}

TEST(LobbyShot, TheLobbyItsMenuAndTheLoadingScreenFitTheScreen) {
    for (const auto& [w, h] : {std::pair{2400, 1080}, std::pair{1024, 768}, std::pair{1080, 1920}}) {
        const std::string size = fmt::format("{}x{}", w, h);
        SCOPED_TRACE(size);
        const std::string stem = fmt::format("shots/lobby-{}-{}", ::getpid(), size);
        std::filesystem::create_directories("shots");
        std::ofstream(stem + ".txt") << "frames 2\nobjects " << stem << "-lobby.json\n"
                                     << "click MainMenuButton\nwait 0.6\nobjects " << stem << "-menu.json\n"
                                     << "key escape\nwait 0.5\nclick Machine3\nwait 0.4\nobjects " << stem
                                     << "-loading.json\nwait 3\nobjects " << stem << "-machine.json\n";
        const testsupport::RunResult r = testsupport::RunGoldrift(
            fmt::format("shot --scene 0 --frames 1 --size {} --out {}.png --script {}.txt", size, stem, stem));
        ASSERT_EQ(r.code, 0) << r.errors;
        const auto lobby = ReadObjects(stem + "-lobby.json");
        for (const std::string& p : machinetest::LayoutProblems(lobby, {w, h})) ADD_FAILURE() << p;
        for (const char* name : {"MainMenuButton", "LevelButton", "ShopButton", "FacebookButton", "DealButton",
                                 "Machine1", "Machine2", "Machine3"})
            EXPECT_TRUE(Has(lobby, name)) << name;
        // The menu's own buttons: the lobby's stay listed below it, covered by its backdrop.
        std::vector<Goldrift::ShownObject> menu;
        for (const auto& o : ReadObjects(stem + "-menu.json"))
            if (o.name == "MenuLobbyButton" || o.name == "SettingsButton" || o.name == "AboutButton" ||
                o.name == "RateUsButton" || o.name == "CloseButton")
                menu.push_back(o);
        EXPECT_EQ(menu.size(), 5u);
        for (const std::string& p : machinetest::LayoutProblems(menu, {w, h})) ADD_FAILURE() << p;
        // While loading nothing of the lobby takes a press; then the machine's HUD is there.
        for (const auto& o : ReadObjects(stem + "-loading.json")) EXPECT_FALSE(o.interactable) << o.name;
        EXPECT_TRUE(Has(ReadObjects(stem + "-machine.json"), "SpinButton"));
        for (const char* suffix : {".txt", ".png", "-lobby.json", "-menu.json", "-loading.json", "-machine.json"})
            std::filesystem::remove(stem + suffix);
    }
}

// Pictures are drawn offscreen: a link the script presses is checked and logged, never opened.
TEST(LobbyShot, ALinkPressedInAShotIsLoggedNotOpened) {
    namespace fs = std::filesystem;
    const fs::path data = fs::absolute(fmt::format("shots/data-{}", ::getpid()));
    fs::create_directories(data);
    const fs::path shipped = fs::path(GOLDRIFT_SOURCE_DIR) / "data";
    // A copy (the loader refuses paths that leave the data folder through a link).
    fs::copy(shipped, data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream in(shipped / "game.json");
    nlohmann::json game = nlohmann::json::parse(in);
    game["links"]["ANDROID_RATE_URL"] = "https://play.example/goldrift";
    std::ofstream(data / "game.json") << game.dump(2);
    const std::string script = (data / "rate.txt").string();
    std::ofstream(script) << "frames 2\nclick MainMenuButton\nwait 0.6\nclick RateUsButton\nframes 2\n";
    const testsupport::RunResult r = testsupport::RunGoldrift(
        fmt::format("shot --scene 0 --frames 1 --verbose --data {} --out {}/end.png --script {}", data.string(),
                    data.string(), script));
    EXPECT_EQ(r.code, 0) << r.errors;
    EXPECT_NE(r.errors.find("link not opened offscreen: https://play.example/goldrift"), std::string::npos) << r.errors;
    fs::remove_all(data);
}

} // namespace
} // namespace lobbytest
