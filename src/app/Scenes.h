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
void RegisterGameScenes(Engine& engine, const GameContext& context);
// The game's scenes and the showcase (scene 0 falls back to the showcase when the game
// data cannot be loaded).
void RegisterAllScenes(Engine& engine, const GameContext& context);
// Loads `scene`: a scene number or "showcase". False with `error` when there is no such scene.
bool OpenScene(Engine& engine, const std::string& scene, std::string& error);

// The data folder: `given`, else $GOLDRIFT_DATA, else the installed data beside the executable
// (PREFIX/share/goldrift/data for PREFIX/bin/goldrift), else the source tree's data/.
std::string DataDir(const std::string& given);
// Parses "WxH" (each 16..8192); the default when empty.
bool ParseSize(const std::string& text, int& width, int& height, std::string& error);

} // namespace Goldrift::App
