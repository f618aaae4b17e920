#pragma once
// Builds a scene's sound master from the game's sound settings: its object with the effect,
// music and loop sources, the clips from the sound bank, and the scene's music. Clips are
// decoded when a scene first needs them: the interface sounds and the music at once, the
// machines' sounds with the first machine, the other recipes when asked for by name.
#include <string>

#include "engine/machine/GameSettings.h"
#include "sound/SoundBank.h"
#include "sound/SoundMasterController.h"

namespace Goldrift {
class Engine;
}

namespace Zorvan {

// The recipes of the clips a settings entry leaves empty.
struct DefaultRecipes {
    static constexpr const char* menuClick = "sound/click.json";
    static constexpr const char* menuPopup = "sound/popup.json";
    static constexpr const char* menuCheck = "sound/check.json";
    static constexpr const char* screenChange = "sound/screen_change.json";
    static constexpr const char* winCoins = "sound/win_coins.json";
    static constexpr const char* slotRotation = "sound/reel_spin.json";
    static constexpr const char* slotLoose = "sound/lose.json";
    static constexpr const char* bigWin = "sound/big_win.json";
    static constexpr const char* megaWin = "sound/mega_win.json";
    static constexpr const char* epicWin = "sound/epic_win.json";
    static constexpr const char* reelStop = "sound/reel_stop.json";
    static constexpr const char* miniJackPot = "sound/jackpot_mini.json";
    static constexpr const char* maxiJackPot = "sound/jackpot_maxi.json";
    static constexpr const char* megaJackPot = "sound/jackpot_mega.json";
    static constexpr const char* winFreeSpin = "sound/free_spin.json";
    static constexpr const char* wheelSpin = "sound/wheel_spin.json";
    static constexpr const char* wheelHit = "sound/wheel_hit.json";
    static constexpr const char* wheelTick = "sound/wheel_tick.json";
    static constexpr const char* music = "sound/music_lobby.json";
};

// A new "SoundMaster" object with the sound master, its sources and clips; `music` is the
// recipe of the scene's background music ("" for the settings' bkgMusic or the lobby's).
// Without `machineSounds` (the lobby) the spin, win and wheel sounds wait for
// LoadMachineSounds. `bank` must outlive the sound master (it loads named clips later).
SoundMasterController& BuildSoundMaster(Goldrift::Engine& engine, const SoundSettings& settings, SoundBank& bank,
                                        const std::string& music = "", bool machineSounds = true);
// The spin, win, jackpot and wheel sounds, loaded once (a machine scene calls it as it opens).
void LoadMachineSounds(SoundMasterController& sm, const SoundSettings& settings, SoundBank& bank,
                       Goldrift::IAudio& audio);

} // namespace Zorvan
