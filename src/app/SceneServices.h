#pragma once
// The game's services in its scenes: the first scene of an engine opens its ServiceLayers
// (kept across scenes) from the game data; every scene gets its banner (an AdManager) and
// the store's messages go through the scene's window manager.
#include "services/ServiceLayers.h"

namespace Goldrift {
class Engine;
}

namespace Zorvan {
struct GameData;
}

namespace Goldrift::App {

// The services settings of the game data: products, ad ids, the shared store page, the
// house banners (one per machine, scene k + 1, pressable while `engine` shows no window).
Zorvan::ServiceSettings GameServiceSettings(Engine& engine, const Zorvan::GameData& game);

// Opens the engine's services (the first time) and gives the scene being built its banner.
Zorvan::ServiceLayers& SceneServices(Engine& engine, const Zorvan::GameData& game);

} // namespace Goldrift::App
