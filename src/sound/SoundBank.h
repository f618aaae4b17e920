#pragma once
// The game's clips, made by the synthesiser from the recipes under data/sound/. `goldrift
// sounds` renders them into WAV files at build time; each WAV notes the recipe text and the
// synthesiser it was rendered from, and a recipe whose WAV says otherwise (or has none) is
// rendered again when the game asks for it. Where the WAV folder cannot be written, the clip
// is made in memory instead.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace Zorvan {

class SoundBank {
public:
    // `dataDir` holds the recipes (data paths "sound/NAME.json"), `soundDir` the WAVs (none
    // when empty: every clip is made in memory).
    SoundBank(std::string dataDir, std::string soundDir);

    const std::string& DataDir() const { return dataDir_; }
    const std::string& SoundDir() const { return soundDir_; }

    // The WAV file of `recipe`, rendered first when it is missing or stale (WavIsStale);
    // empty when the recipe cannot be read or the file cannot be written.
    std::string Wav(const std::string& recipe);
    // The clip of `recipe` on `audio` (an empty clip when there is none).
    Goldrift::AudioClip Load(Goldrift::IAudio& audio, const std::string& recipe);
    // Every recipe of the data folder, as data paths, sorted.
    std::vector<std::string> Recipes() const;

    // "sound/click.json" -> "click".
    static std::string NameOf(const std::string& recipe);

private:
    std::string dataDir_, soundDir_;
    std::map<std::string, std::string> checked_; // recipe -> its WAV, once checked this run
};

// Renders the recipe file into a WAV file that notes its RenderKey. False with `error` when
// either fails.
bool RenderRecipeFile(const std::string& recipeFile, const std::string& wavFile, std::string& error);
// What a clip is rendered from: the synthesiser's version and a hash of the recipe's text
// (empty when the recipe cannot be read).
std::string RenderKey(const std::string& recipeFile);
// True when `wavFile` is missing or was rendered from another text of `recipeFile` or by
// another synthesiser (a copied data folder's recipes, newer files of the same text, are not).
bool WavIsStale(const std::string& recipeFile, const std::string& wavFile);
// Where the rendered WAVs of `dataDir` live: $GOLDRIFT_SOUND_DIR, else a "sound" folder
// beside the data folder when there is one (an installed game), else the build's; in the
// browser nowhere (empty).
std::string DefaultSoundDir(const std::string& dataDir);

} // namespace Zorvan
