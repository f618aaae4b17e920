// goldrift validate FILE... [--data DIR]: checks game and machine files and prints every problem.
#include <cstdio>
#include <filesystem>

#include "app/Commands.h"
#include "engine/machine/MachineLoader.h"
#include "engine/payout/FastEval.h"

namespace Goldrift::App {

namespace {

void Print(const Zorvan::LoadReport& report) {
    for (const auto& e : report.errors) std::printf("%s\n", e.ToString().c_str());
    for (const auto& w : report.warnings)
        std::printf("%s: %s: warning: %s\n", w.file.c_str(), w.path.c_str(), w.message.c_str());
}

// Free spins that never end on average cannot be played out (the simulator caps them).
void WarnEndlessFreeSpins(const Zorvan::MachineFile& m, const Zorvan::SlotPlayerSettings& player,
                          Zorvan::LoadReport& report) {
    if (auto warning = Zorvan::EndlessFreeSpinsWarning(m, player.maxLineBet))
        report.warnings.push_back({m.file, "$", *warning});
}

// A machine file checked on its own belongs to a data folder when the folder its paths are
// read from holds the game file; outside one, only its math is the author's concern.
bool InDataFolder(const std::string& file) {
    std::error_code ec;
    const std::string folder = Zorvan::DataFolderFor(file, Zorvan::DataFileKind::Machine);
    return std::filesystem::exists(std::filesystem::path(folder) / "game.json", ec);
}

} // namespace

int Validate(const std::vector<std::string>& files, const std::string& dataDir) {
    bool allValid = true;
    for (const auto& file : files) {
        Zorvan::LoadReport report;
        switch (Zorvan::DetectFileKind(file)) {
        case Zorvan::DataFileKind::Game: {
            auto loaded = Zorvan::LoadGame(file, dataDir);
            report = loaded.report;
            if (loaded.value)
                for (const auto& m : loaded.value->machines) WarnEndlessFreeSpins(m, loaded.value->game.player, report);
            break;
        }
        case Zorvan::DataFileKind::Machine: {
            auto loaded =
                Zorvan::LoadMachineFile(file, dataDir, {.artMayBeMissing = dataDir.empty() && !InDataFolder(file)});
            report = loaded.report;
            if (loaded.value) WarnEndlessFreeSpins(*loaded.value, {}, report);
            break;
        }
        case Zorvan::DataFileKind::Unknown:
            // Either unreadable (the machine loader says why) or neither kind of file.
            report = Zorvan::LoadMachineFile(file, dataDir).report;
            if (report.Ok()) report.errors.push_back({file, "$", "neither a game file nor a machine file"});
            break;
        }
        Print(report);
        if (report.Ok())
            std::printf("%s: OK\n", file.c_str());
        else
            allValid = false;
    }
    return allValid ? 0 : 1;
}

} // namespace Goldrift::App
