/*
 * Assembles a scene's sound master: a root object, three child sources for effects, music and
 * loops, the settings, and then the clips. Everything up to the settings works without an audio
 * service; the clips need one. The machine sounds can be left out here and added later by
 * LoadMachineSounds, which works on the same controller and marks it as loaded. Other clips come
 * through the loader stored on the controller.
 */
#include "sound/SoundMasterBuilder.h"

#include "platform/Engine.h"
#include "platform/Services.h"

namespace Zorvan {

SoundMasterController& BuildSoundMaster(Goldrift::Engine& engine, const SoundSettings& settings, SoundBank& bank,
                                        const std::string& music, bool machineSounds) {
    Goldrift::SceneObject& root = engine.CreateObject("SoundMaster");
    // The root's own source is the one the controller falls back to when its effect or loop source
    // is gone.
    root.AddComponent<AudioSource>();
    auto source = [&](const char* name, bool loop) {
        AudioSource& s = engine.CreateObject(name, &root).AddComponent<AudioSource>();
        s.loop = loop;
        return Goldrift::Handle<AudioSource>(&s);
    };
    SoundMasterController& sm = root.AddComponent<SoundMasterController>();
    sm.aSclick = source("Effects", false);
    sm.aSbkg = source("Music", true);
    // The loop flag starts false because PlayLoopClip sets it anew for each sound.
    sm.aSloop = source("Loops", false);
    // These serve as first-run values: when saving is on, Start stores them under keys that do not
    // exist yet and takes the saved values for the rest.
    sm.soundOn = settings.soundOn;
    sm.musicOn = settings.musicOn;
    sm.volume = settings.volume;
    sm.audioSoucesMaxCount = settings.audioSoucesMaxCount;

    Goldrift::IAudio* audio = Goldrift::Services(engine).audio;
    // Without audio the master keeps its sources and settings but gets no clips and no clipLoader,
    // so NamedClip has nothing to load from.
    if (!audio) return sm;
    auto load = [&](const std::string& given, const char* fallback) {
        return bank.Load(*audio, given.empty() ? std::string(fallback) : given);
    };
    sm.menuClick = load(settings.menuClick, DefaultRecipes::menuClick);
    sm.menuPopup = load(settings.menuPopup, DefaultRecipes::menuPopup);
    sm.menuCheck = load(settings.menuCheck, DefaultRecipes::menuCheck);
    sm.screenChange = load(settings.screenChange, DefaultRecipes::screenChange);
    // The scene's music wins over the settings' bkgMusic, and the default recipe is used when both
    // are empty.
    sm.bkgMusic = load(music.empty() ? settings.bkgMusic : music, DefaultRecipes::music);
    if (machineSounds) LoadMachineSounds(sm, settings, bank, *audio);
    // A named clip is decoded the first time a screen asks for it.
    sm.clipLoader = [&bank, audio](std::string_view name) {
        return bank.Load(*audio, "sound/" + std::string(name) + ".json");
    };
    return sm;
}

void LoadMachineSounds(SoundMasterController& sm, const SoundSettings& settings, SoundBank& bank,
                       Goldrift::IAudio& audio) {
    if (sm.machineSoundsLoaded) return;
    // Set before loading, so a clip that comes back empty is not tried again by a later call.
    sm.machineSoundsLoaded = true;
    auto load = [&](const std::string& given, const char* fallback) {
        return bank.Load(audio, given.empty() ? std::string(fallback) : given);
    };
    sm.winCoins = load(settings.winCoins, DefaultRecipes::winCoins);
    sm.slotRotation = load(settings.slotRotation, DefaultRecipes::slotRotation);
    sm.slotLoose = load(settings.slotLoose, DefaultRecipes::slotLoose);
    sm.bigWin = load(settings.bigWin, DefaultRecipes::bigWin);
    sm.megaWin = load(settings.megaWin, DefaultRecipes::megaWin);
    sm.epicWin = load(settings.epicWin, DefaultRecipes::epicWin);
    sm.reelStop = load(settings.reelStop, DefaultRecipes::reelStop);
    sm.miniJackPot = load(settings.miniJackPot, DefaultRecipes::miniJackPot);
    sm.maxiJackPot = load(settings.maxiJackPot, DefaultRecipes::maxiJackPot);
    sm.megaJackPot = load(settings.megaJackPot, DefaultRecipes::megaJackPot);
    sm.winFreeSpin = load(settings.winFreeSpin, DefaultRecipes::winFreeSpin);
    // The order is spin, hit, tick. These have no settings entry and come straight from the
    // default recipes.
    sm.wheelClips = {bank.Load(audio, DefaultRecipes::wheelSpin), bank.Load(audio, DefaultRecipes::wheelHit),
                     bank.Load(audio, DefaultRecipes::wheelTick)};
}

} // namespace Zorvan
