#include "app/SceneSound.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "engine/reels/SlotGroupBehavior.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "slot/SlotController.h"
#include "sound/ButtonClickSound.h"
#include "sound/SoundBank.h"
#include "sound/SoundMasterBuilder.h"
#include "ui/menus/StoredSoundSettings.h"
#include "ui/windows/GuiController.h"

namespace Goldrift::App {

namespace {

// Plays the reel-stop sound from each reel's place as it comes to rest, on the sound
// master's positioned sources (the loop source keeps the rotation going for the others),
// panned by the reel's index: the first reel on the left, the last on the right.
class ReelStopSounds final : public ComponentT<ReelStopSounds> {
public:
    void Start() override {
        for (Zorvan::SlotGroupBehavior* reel : engine().FindObjectsOfType<Zorvan::SlotGroupBehavior>()) {
            reels_.emplace_back(reel);
            spinning_.push_back(reel->IsSpinning());
        }
    }
    void Update() override {
        for (size_t i = 0; i < reels_.size(); ++i) {
            Zorvan::SlotGroupBehavior* reel = reels_[i].Get();
            const bool spinning = reel && reel->IsSpinning();
            if (spinning_[i] && !spinning && reel) {
                if (Zorvan::SoundMasterController* sound = Zorvan::SoundMasterController::Instance(engine()))
                    sound->SoundPlayClipAtPos(0.0f, sound->reelStop, nullptr, reel->transform().Position(), 0.8f,
                                              Pan(*reel, i));
            }
            spinning_[i] = spinning;
        }
    }

private:
    // The reel's place in the spin controller's reels (else in those found), spread over
    // -kReelPanWidth..kReelPanWidth.
    float Pan(Zorvan::SlotGroupBehavior& reel, size_t found) const {
        size_t index = found, count = reels_.size();
        if (const Zorvan::SlotController* slot = Zorvan::SlotController::Instance(engine())) {
            const auto& order = slot->slotGroupsBeh;
            if (auto it = std::find(order.begin(), order.end(), &reel); it != order.end()) {
                index = size_t(it - order.begin());
                count = order.size();
            }
        }
        return count > 1 ? kReelPanWidth * (2.0f * float(index) / float(count - 1) - 1.0f) : 0.0f;
    }
    static constexpr float kReelPanWidth = 0.6f;
    std::vector<Handle<Zorvan::SlotGroupBehavior>> reels_;
    std::vector<bool> spinning_;
};

} // namespace

std::string SceneMusic(const Zorvan::GameData& game, const std::string& dataDir, int sceneIndex) {
    const std::string lobby = Zorvan::DefaultRecipes::music;
    if (sceneIndex < 1 || size_t(sceneIndex) > game.machines.size()) return lobby;
    const auto& icons = game.machines[size_t(sceneIndex) - 1].def.slotIcons;
    if (icons.empty()) return lobby;
    // art/fruit/cherry.svg -> fruit
    const std::string theme = std::filesystem::path(icons.front().iconSprite.path).parent_path().filename().string();
    const std::string recipe = "sound/music_" + theme + ".json";
    std::error_code ec;
    return std::filesystem::exists(dataDir + "/" + recipe, ec) ? recipe : lobby;
}

Zorvan::SoundMasterController& EnsureSoundMaster(Engine& engine, const Zorvan::GameData& game, Zorvan::SoundBank& bank,
                                                 int sceneIndex) {
    const std::string music = SceneMusic(game, bank.DataDir(), sceneIndex);
    // The lobby plays no spin or win sounds: they are decoded when the first machine opens,
    // which keeps them out of the game's start.
    const bool machine = sceneIndex >= 1;
    Zorvan::SoundMasterController* sound = Zorvan::SoundMasterController::Instance(engine);
    if (!sound) return Zorvan::BuildSoundMaster(engine, game.game.sound, bank, music, machine);
    if (IAudio* audio = Services(engine).audio) {
        if (machine) Zorvan::LoadMachineSounds(*sound, game.game.sound, bank, *audio);
        const AudioClip clip = bank.Load(*audio, music);
        if (clip.id != sound->bkgMusic.id) sound->SetNewBackGroundClipAndPlay(clip);
    }
    return *sound;
}

void AttachSceneSound(Engine& engine, const Zorvan::GameData& game, Zorvan::SoundBank& bank, int sceneIndex) {
    Zorvan::SoundMasterController* sound = &EnsureSoundMaster(engine, game, bank, sceneIndex);
    // The settings window now changes what is heard: the stand-in that only kept the
    // settings in the store (the scene had no sound master while it was built) goes.
    for (Zorvan::StoredSoundSettings* stored : engine.FindObjectsOfType<Zorvan::StoredSoundSettings>(true))
        engine.DestroyImmediate(stored);
    sound->sceneObject().AddComponent<ReelStopSounds>();
    Zorvan::AttachButtonClickSounds(engine);
    if (Zorvan::GuiController* gui = Zorvan::GuiController::Instance(engine)) {
        // A window's buttons get their click sound as it opens.
        gui->soundPlayPopUp = [&engine](float playDelay) {
            Zorvan::AttachButtonClickSounds(engine);
            if (Zorvan::SoundMasterController* s = Zorvan::SoundMasterController::Instance(engine))
                s->SoundPlayPopUp(playDelay);
        };
    }
}

} // namespace Goldrift::App
