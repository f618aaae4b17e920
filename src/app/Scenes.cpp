#include "app/Scenes.h"

#include <charconv>

#include "platform/Engine.h"
#include "platform/showcase/Showcase.h"

namespace Goldrift::App {

void RegisterGameScenes(Engine&, const GameContext&) {
    // The lobby (scene 0) and the machines (scenes 1..N) register here as they are built.
}

void RegisterAllScenes(Engine& engine, const GameContext& context) {
    RegisterGameScenes(engine, context);
    SceneManager& scenes = engine.Scenes();
    scenes.RegisterScene(kShowcaseSceneIndex, kShowcaseSceneName, [](Engine& e) { BuildShowcase(e); });
    if (!scenes.HasScene(0)) {
        scenes.RegisterScene(0, "lobby", [](Engine& e) {
            BuildShowcase(e, "Goldrift: the lobby is not built yet - platform showcase");
        });
    }
}

bool OpenScene(Engine& engine, const std::string& scene, std::string& error) {
    SceneManager& scenes = engine.Scenes();
    int index = -1;
    auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec != std::errc() || p != scene.data() + scene.size()) index = scenes.SceneByName(scene).buildIndex;
    if (index < 0 || !scenes.HasScene(index)) {
        error = "no scene '" + scene + "' (use a scene number or 'showcase')";
        return false;
    }
    scenes.LoadScene(index);
    return true;
}

std::string DataDir(const std::string& given) { return given.empty() ? std::string(GOLDRIFT_SOURCE_DIR) + "/data" : given; }

bool ParseSize(const std::string& text, int& width, int& height, std::string& error) {
    if (text.empty()) return true;
    auto x = text.find('x');
    int w = 0, h = 0;
    bool ok = x != std::string::npos;
    if (ok) {
        auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
        auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
        ok = e1 == std::errc() && e2 == std::errc() && p1 == text.data() + x && p2 == text.data() + text.size();
    }
    if (!ok || w < 16 || h < 16 || w > 8192 || h > 8192) {
        error = "bad size '" + text + "' (expected WxH, for example 1280x720)";
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace Goldrift::App
