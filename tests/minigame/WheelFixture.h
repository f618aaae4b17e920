#pragma once
// The fortune wheel on the headless engine: the real template built from wheel settings (or
// from the fixture machine file next to this header), copies of it stepped with the fixed
// frame step, and a stand-in for the sound master's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "minigame/Lamps.h"
#include "minigame/MiniGameInstantiator.h"
#include "minigame/Wheel.h"
#include "minigame/WheelTemplate.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "sound/ISoundControls.h"
#include "support/SceneFixture.h"

namespace wheeltest {

using namespace ZorvanFW;

// The sound master's settings as the wheel reads them.
class FakeSoundMaster : public Goldrift::ComponentT<FakeSoundMaster>, public Zorvan::ISoundControls {
public:
    bool soundOn = true, musicOn = true;
    float volume = 0.6f;
    bool SoundOn() const override { return soundOn; }
    void SetSoundOn(bool on) override { soundOn = on; }
    bool MusicOn() const override { return musicOn; }
    void SetMusicOn(bool on) override { musicOn = on; }
    float Volume() const override { return volume; }
    void SetVolume(float v) override { volume = v; }
    void SoundPlayClick(float) override {}
    void SoundPlayPopUp(float) override {}
};

// Eight sectors paying 100, 200, ... 800 coins, the last one a big win.
inline WheelSettings EightSectors() {
    WheelSettings s;
    for (int i = 0; i < 8; ++i) s.sectors.push_back({100 * (i + 1), i == 7, 3.0f});
    return s;
}

inline Zorvan::MachineFile WheelMachine() {
    auto loaded = Zorvan::LoadMachineFile(std::string(GOLDRIFT_SOURCE_DIR) + "/tests/minigame/wheel_machine.json",
                                          std::string(GOLDRIFT_SOURCE_DIR) + "/data");
    if (!loaded.value) {
        ADD_FAILURE() << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
        return {};
    }
    return *loaded.value;
}

struct WheelWorld : Goldrift::Testing::SceneFixture {
    WheelClips clips;
    Goldrift::SceneObject* templ = nullptr;

    WheelWorld() {
        MakeCamera();
        clips.spin = audio.CreateClip("wheel_spin", std::vector<float>(4410, 0.0f), 44100);
        clips.hit = audio.CreateClip("wheel_hit", std::vector<float>(22050, 0.0f), 44100);
        clips.tick = audio.CreateClip("wheel_tick", std::vector<float>(441, 0.0f), 44100);
    }

    // A live wheel from the template of `settings`, started (one frame run).
    WheelController& Wheel(const WheelSettings& settings = EightSectors()) {
        templ = &BuildWheelTemplate(engine, settings, clips);
        Goldrift::SceneObject& copy = engine.Instantiate(*templ);
        Frames(1);
        return *copy.GetComponent<WheelController>();
    }

    // The clips played so far by name, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : audio.Played()) out.emplace_back(p.clip);
        return out;
    }
    size_t PlayCount(const std::string& clip) const {
        size_t n = 0;
        for (const auto& p : audio.Played()) n += p.clip == clip;
        return n;
    }
};

} // namespace wheeltest
