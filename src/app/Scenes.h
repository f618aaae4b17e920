#pragma once
// The scenes the game window and `goldrift shot` can open. The game registers its own in
// RegisterGameScenes (Scenes.cpp); the platform's showcase is always there by name.
#include <string>

namespace Goldrift {
class Engine;
}

namespace Goldrift::App {

struct GameContext {
    std::string dataDir;
};

// The game's scenes: 0 the lobby, N the Nth machine. The one place the game adds them.
// When the game or a machine file is broken it adds none and returns the first problem,
// "FILE: PATH: problem" (empty when all is well).
std::string RegisterGameScenes(Engine& engine, const GameContext& context);
// The game's scenes and the showcase (scene "showcase"). With broken data, scene 0 is the
// error screen that names the first problem, which comes back as RegisterGameScenes says.
std::string RegisterAllScenes(Engine& engine, const GameContext& context);
// The scene 0 of broken data: the problem in large type and how to go on.
inline constexpr const char* kDataErrorSceneName = "data error";
void BuildDataError(Engine& engine, const std::string& problem);
// The screen shown instead of the game's first scene while the player's saved game cannot be
// read (another program holds it, no permission): it says so, tries the store again every
// kStoreRetrySeconds and then opens the scene that was asked for, which loads the player's
// values as any start does. No balance is shown and nothing is saved meanwhile.
inline constexpr int kStoreBusySceneIndex = 1001;
inline constexpr const char* kStoreBusySceneName = "saved game busy";
inline constexpr float kStoreRetrySeconds = 2.0f;
// Loads `scene`: a scene number or "showcase" (through the busy screen above when needed). False with `error` when
// there is no such scene.
bool OpenScene(Engine& engine, const std::string& scene, std::string& error);

// The data folder: `given`, else $GOLDRIFT_DATA, else the installed data beside the executable
// (PREFIX/share/goldrift/data for PREFIX/bin/goldrift), else the source tree's data/.
std::string DataDir(const std::string& given);
// Parses "WxH" (each 16..8192); the default when empty.
bool ParseSize(const std::string& text, int& width, int& height, std::string& error);

} // namespace Goldrift::App
