#pragma once
// What `report` and `simulate` print alike: the return feature by feature (as text and as
// JSON), and Ctrl-C turned into a request to stop with what has been done so far.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/machine/MachineLoader.h"
#include "engine/payout/FullCycle.h"

namespace Goldrift::App {

// The cores this process may run on (taskset and cgroups' cpusets narrow them).
using Zorvan::UsableCores;

// The player settings of the game the machine belongs to (its data folder's game.json),
// or the defaults when there is none (said on stderr: levels and jackpot seeds change the figures).
inline Zorvan::SlotPlayerSettings PlayerSettings(const Zorvan::MachineFile& machine) {
    const auto gameFile = std::filesystem::path(machine.dataDir) / "game.json";
    if (!std::filesystem::exists(gameFile)) {
        std::fprintf(stderr, "%s: not found; the player's defaults apply (give --data DIR for the game's)\n",
                     gameFile.c_str());
        return {};
    }
    auto game = Zorvan::LoadGameFile(gameFile.string(), machine.dataDir);
    if (!game.value) {
        std::fprintf(stderr, "%s: not used (it has errors); the player's defaults apply\n", gameFile.c_str());
        return {};
    }
    return game.value->player;
}

inline nlohmann::json FeaturesJson(const Zorvan::FeatureReturn& f) {
    return {{"lines", f.lines},
            {"scatters", f.scatters},
            {"wheel", f.wheel},
            {"jackpots", {{"mini", f.jackPots[0]}, {"maxi", f.jackPots[1]}, {"mega", f.jackPots[2]}}},
            {"freeSpins", f.freeSpins},
            {"total", f.total},
            {"levelRewardCoinsPerSpin", f.levelRewardCoins}};
}

// The feature table: `on` says which jackpot tiers the machine has.
inline void PrintFeatures(const Zorvan::FeatureReturn& f, const bool (&on)[3], const std::string& totalNote = {}) {
    auto row = [](const char* label, double value) { std::printf("    %-22s %9.4f %%\n", label, value); };
    std::printf("  return feature by feature (percent of the total bet):\n");
    row("lines", f.lines);
    row("scatters", f.scatters);
    row("fortune wheel", f.wheel);
    const char* tiers[3] = {"jackpot mini", "jackpot maxi", "jackpot mega"};
    for (int i = 0; i < 3; ++i)
        if (on[i]) row(tiers[i], f.jackPots[i]);
    row("free spins", f.freeSpins);
    std::printf("    %-22s %9.4f %%%s\n", "total", f.total, totalNote.c_str());
    std::printf("    %-22s %9.3f coins per paid spin (outside the return)\n", "level rewards", f.levelRewardCoins);
}

// While alive, Ctrl-C (SIGINT) or SIGTERM sets Requested() instead of ending the process, so
// the job stops with what it has; a second signal ends it at once. ExitCode() is then the
// shell's code for the signal: 130 for SIGINT, 143 for SIGTERM (0 while none came).
class StopOnInterrupt {
public:
    StopOnInterrupt() {
        Flag() = false;
        Signal() = 0;
        previousInt_ = std::signal(SIGINT, &Handle);
        previousTerm_ = std::signal(SIGTERM, &Handle);
    }
    ~StopOnInterrupt() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;
    static std::atomic<bool>& Flag() {
        static std::atomic<bool> flag{false};
        return flag;
    }
    bool Requested() const { return Flag().load(); }
    static int ExitCode() { return Signal() ? 128 + Signal() : 0; }
    static const char* Name() { return Signal() == SIGTERM ? "SIGTERM" : "SIGINT"; }

private:
    static std::atomic<int>& Signal() {
        static std::atomic<int> signal{0};
        return signal;
    }
    static void Handle(int signal) {
        if (Flag().load()) std::_Exit(128 + signal);
        Signal() = signal;
        Flag() = true;
    }
    void (*previousInt_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
};

} // namespace Goldrift::App
