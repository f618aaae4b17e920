/*
 * Turns sound recipes into playable clips, keeping rendered WAV files as a cache. Load asks Wav
 * for a file; Wav compares the note in the WAV with a key made from the recipe and renders again
 * when they differ. If no file can be had, Load synthesises the clip itself. Each recipe is
 * checked once per run, so an edit made while the game runs shows after a restart.
 */
#include "sound/SoundBank.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/audio/Wav.h"
#include "sound/synth/Synth.h"

namespace Zorvan {

namespace fs = std::filesystem;

SoundBank::SoundBank(std::string dataDir, std::string soundDir)
    : dataDir_(std::move(dataDir)), soundDir_(std::move(soundDir)) {}

std::string SoundBank::NameOf(const std::string& recipe) { return fs::path(recipe).stem().string(); }

std::string RenderKey(const std::string& recipeFile) {
    std::ifstream in(recipeFile, std::ios::binary);
    if (!in) return {};
    // FNV-1a over the recipe's bytes.
    uint64_t hash = 0xcbf29ce484222325ull;
    // The cast to uint8_t matters: where char is signed, a byte above 127 would be sign-extended
    // and give another hash than on other platforms.
    for (char c; in.get(c);) hash = (hash ^ uint8_t(c)) * 0x100000001b3ull;
    char text[64];
    std::snprintf(text, sizeof text, "synth %d recipe %016llx", Goldrift::Synth::kVersion,
                  static_cast<unsigned long long>(hash));
    return text;
}

bool WavIsStale(const std::string& recipeFile, const std::string& wavFile) {
    const std::string key = RenderKey(recipeFile);
    // An empty key must count as stale by itself, or it would match a WAV whose note is empty too.
    return key.empty() || Goldrift::ReadWavNote(wavFile) != key;
}

bool RenderRecipeFile(const std::string& recipeFile, const std::string& wavFile, std::string& error) {
    // The key is taken before the recipe is loaded: if the file is edited in between, the WAV
    // carries the older key and is rendered again at the next check.
    const std::string key = RenderKey(recipeFile);
    auto recipe = Goldrift::Synth::LoadRecipe(recipeFile, error);
    if (!recipe) return false;
    const std::vector<float> samples = Goldrift::Synth::Render(*recipe).Interleaved();
    std::error_code ec;
    fs::create_directories(fs::path(wavFile).parent_path(), ec);
    return Goldrift::WriteWav(wavFile, samples, Goldrift::Synth::kRate, 2, error, key);
}

std::string SoundBank::Wav(const std::string& recipe) {
    if (soundDir_.empty()) return {};
    if (auto it = checked_.find(recipe); it != checked_.end()) return it->second;
    const std::string recipeFile = dataDir_ + "/" + recipe;
    // The folder part is dropped, so recipes need distinct file names: "sound/a/click.json" and
    // "sound/b/click.json" would share click.wav.
    std::string wav = soundDir_ + "/" + NameOf(recipe) + ".wav";
    if (WavIsStale(recipeFile, wav)) {
        std::string error;
        if (!RenderRecipeFile(recipeFile, wav, error)) {
            Goldrift::Log::Write("Sound " + recipe + " not rendered: " + error);
            wav.clear();
        }
    }
    // A failure is remembered as an empty path, so it is logged and tried once per run.
    checked_[recipe] = wav;
    return wav;
}

Goldrift::AudioClip SoundBank::Load(Goldrift::IAudio& audio, const std::string& recipe) {
    if (recipe.empty()) return {};
    if (std::string wav = Wav(recipe); !wav.empty()) return audio.LoadClip(wav);
    // No WAV (no folder, or a read-only one): the clip straight from the synthesiser.
    std::string error;
    auto parsed = Goldrift::Synth::LoadRecipe(dataDir_ + "/" + recipe, error);
    if (!parsed) return {};
    const std::vector<float> samples = Goldrift::Synth::Render(*parsed).Interleaved();
    return audio.CreateClip(NameOf(recipe), samples, Goldrift::Synth::kRate, 2);
}

std::vector<std::string> SoundBank::Recipes() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& e : fs::directory_iterator(dataDir_ + "/sound", ec))
        if (e.path().extension() == ".json") out.push_back("sound/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string DefaultSoundDir(const std::string& dataDir) {
    if (const char* env = std::getenv("GOLDRIFT_SOUND_DIR"); env && *env) return env;
#ifdef __EMSCRIPTEN__
    // The browser keeps nothing between visits: a WAV in the page's memory would only hold
    // each clip a second time beside the mixer's copy.
    (void)dataDir;
    return {};
#else
    // For "game/data" this is "game/sound".
    const fs::path beside = fs::path(dataDir).parent_path() / "sound";
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside.string();
#ifdef GOLDRIFT_BUILD_SOUND_DIR
    return GOLDRIFT_BUILD_SOUND_DIR;
#else
    return beside.string();
#endif
#endif
}

} // namespace Zorvan
