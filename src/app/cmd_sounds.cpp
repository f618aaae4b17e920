/*
 * Renders the sound recipes under the data directory to WAV files, skipping those whose WAV is not
 * stale unless forced. The bank lists the recipes, and each one's name gives its output file. A
 * recipe that fails is counted and the loop goes on, so one bad recipe does not hold back the
 * others.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/Commands.h"
#include "app/Scenes.h"
#include "sound/SoundBank.h"

namespace Goldrift::App {

int Sounds(const SoundsArgs& args) {
    const std::string dataDir = DataDir(args.dataDir);
    const std::string outDir = args.out.empty() ? Zorvan::DefaultSoundDir(dataDir) : args.out;
    Zorvan::SoundBank bank(dataDir, outDir);
    const std::vector<std::string> recipes = bank.Recipes();
    if (recipes.empty()) {
        std::fprintf(stderr, "goldrift sounds: no recipes in %s/sound\n", dataDir.c_str());
        return 1;
    }
    int failed = 0, rendered = 0;
    const auto start = std::chrono::steady_clock::now();
    for (size_t k = 0; k < recipes.size(); ++k) {
        const std::string recipeFile = dataDir + "/" + recipes[k];
        const std::string wav = outDir + "/" + Zorvan::SoundBank::NameOf(recipes[k]) + ".wav";
        if (!args.force && !Zorvan::WavIsStale(recipeFile, wav)) continue;
        std::fprintf(stderr, "[%zu/%zu] %s\n", k + 1, recipes.size(), recipes[k].c_str());
        std::string error;
        if (!Zorvan::RenderRecipeFile(recipeFile, wav, error)) {
            std::fprintf(stderr, "goldrift sounds: %s\n", error.c_str());
            ++failed;
            continue;
        }
        ++rendered;
        // Only the paths of freshly written files go to stdout; progress and errors use stderr.
        std::printf("%s\n", wav.c_str());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Up to date is what remains: 10 recipes with 3 rendered and 1 failed leave 6.
    std::fprintf(stderr, "goldrift sounds: %d rendered, %zu up to date, %d failed (%.0f ms)\n", rendered,
                 recipes.size() - size_t(rendered) - size_t(failed), failed, ms);
    return failed == 0 ? 0 : 1;
}

} // namespace Goldrift::App
