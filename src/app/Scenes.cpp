#include "app/Scenes.h"

#include <charconv>

#include <memory>

#include "app/SceneSound.h"
#include "engine/machine/MachineLoader.h"
#include "engine/slot/MachineScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/showcase/Showcase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "sound/SoundBank.h"
#include "ui/hud/SlotHudBuilder.h"

namespace Goldrift::App {

namespace {

// Until the lobby exists: the game's title and one button per machine.
void BuildLobbyList(Engine& engine, const Zorvan::GameData& game) {
    SceneObject& camera = engine.CreateObject("Main Camera");
    camera.transform().SetLocalPosition({0, 0, -10});
    camera.AddComponent<Camera>().backgroundColor = Color::Hex(0x140a1e);
    SceneObject& canvasObject = engine.CreateObject("LobbyCanvas");
    canvasObject.AddComponent<Canvas>().referenceResolution = {1280, 720};

    SceneObject& title = engine.CreateObject("Title", &canvasObject);
    title.AddComponent<RectTransform>().Set({0.5f, 1}, {0.5f, 1}, {0, -110}, {900, 90});
    auto& titleText = title.AddComponent<Text>();
    titleText.text = game.game.title.empty() ? "GOLDRIFT" : game.game.title;
    titleText.fontSize = 64;
    titleText.bold = true;
    titleText.color = Color::Hex(0xffd860);
    titleText.alignment = TextAnchor::MiddleCenter;
    titleText.raycastTarget = false;

    for (size_t k = 0; k < game.machines.size(); ++k) {
        SceneObject& o = engine.CreateObject("Machine" + std::to_string(k + 1), &canvasObject);
        o.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80.0f - 120.0f * float(k)}, {420, 96});
        o.AddComponent<Image>().sprite = MakeSprite("art/common/button.svg", {4.2f, 0.96f});
        const int scene = int(k) + 1;
        o.AddComponent<Button>().onClick.AddListener([&engine, scene] { engine.Scenes().LoadScene(scene); });
        SceneObject& label = engine.CreateObject("Label", &o);
        label.AddComponent<RectTransform>().Fill();
        auto& text = label.AddComponent<Text>();
        text.text = game.machines[k].name;
        text.fontSize = 36;
        text.bold = true;
        text.color = Color::Hex(0x2a1400);
        text.alignment = TextAnchor::MiddleCenter;
        text.raycastTarget = false;
    }
}

} // namespace

void RegisterGameScenes(Engine& engine, const GameContext& context) {
    auto loaded = Zorvan::LoadGame(context.dataDir + "/game.json", context.dataDir);
    if (!loaded.value) {
        for (const auto& issue : loaded.report.errors) Log::Write(issue.ToString());
        return;
    }
    auto game = std::make_shared<const Zorvan::GameData>(std::move(*loaded.value));
    SceneManager& scenes = engine.Scenes();
    // Every scene's sound, after its build: whatever a scene made gets its sounds.
    auto bank = std::make_shared<Zorvan::SoundBank>(context.dataDir, Zorvan::DefaultSoundDir(context.dataDir));
    scenes.SetAfterBuild([game, bank](Engine& e, int index) { AttachSceneSound(e, *game, *bank, index); });
    scenes.RegisterScene(0, "lobby", [game](Engine& e) { BuildLobbyList(e, *game); });
    for (size_t k = 0; k < game->machines.size(); ++k) {
        const std::string name = game->machines[k].name;
        scenes.RegisterScene(int(k) + 1, name, [game, k](Engine& e) {
            const Zorvan::MachineFile& machine = game->machines[k];
            Zorvan::MachineScene scene = Zorvan::BuildMachineScene(e, machine, game->game.player);
            Zorvan::GuiController& gui = Zorvan::BuildSlotWindows(e, machine);
            Zorvan::BuildSlotHud(e, *scene.controller, scene.lines, machine, &gui);
        });
    }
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

std::string DataDir(const std::string& given) {
    return given.empty() ? std::string(GOLDRIFT_SOURCE_DIR) + "/data" : given;
}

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
