#pragma once
// The sound of every scene, added after the scene's build: its sound master with the
// scene's music, a click sound on every button, the window manager's popup sound and the
// reels' stop sounds. Runs for every scene, so screens added later get it too.
#include <memory>
#include <string>

namespace Goldrift {
class Engine;
}
namespace Zorvan {
struct GameData;
class SoundBank;
class SoundMasterController;
} // namespace Zorvan

namespace Goldrift::App {

// The scene's sound master: the one there is (given the scene's music), else a new one.
// Scene builds that hand its clips on (the fortune wheel) call it first.
Zorvan::SoundMasterController& EnsureSoundMaster(Engine& engine, const Zorvan::GameData& game, Zorvan::SoundBank& bank,
                                                 int sceneIndex);
void AttachSceneSound(Engine& engine, const Zorvan::GameData& game, Zorvan::SoundBank& bank, int sceneIndex);
// The music recipe of a scene: the lobby's for scene 0, else the one named after the
// machine's art folder ("sound/music_fruit.json" for art/fruit/), else the lobby's.
std::string SceneMusic(const Zorvan::GameData& game, const std::string& dataDir, int sceneIndex);

} // namespace Goldrift::App
