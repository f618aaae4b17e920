// goldrift validate FILE... [--data DIR]: checks game and machine files and prints every problem.
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <tuple>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/Commands.h"
#include "engine/machine/MachineLoader.h"
#include "engine/machine/PictureCheck.h"
#include "engine/payout/FastEval.h"
#include "slot/MachineScene.h"

namespace Goldrift::App {

namespace {

// Every problem, errors first. Pictures and sounds missing from the data folder (a machine
// file checked away from its game) are one line per file and folder.
void Print(const Zorvan::LoadReport& report) {
    for (const auto& e : report.errors) std::printf("%s\n", e.ToString().c_str());
    static const std::regex kMissing("'(.*/)?([^/]+)' not found in the data folder (.*)");
    struct Folder {
        std::vector<std::string> names;
        std::string firstPath; // the key of the first, shown when it is the only one
    };
    std::map<std::tuple<std::string, std::string, std::string>, Folder> missing; // file, folder, data folder
    std::vector<const Zorvan::LoadIssue*> others;
    for (const auto& w : report.warnings) {
        std::smatch m;
        if (std::regex_match(w.message, m, kMissing)) {
            Folder& f = missing[{w.file, m[1].str(), m[3].str()}];
            if (f.names.empty()) f.firstPath = w.path;
            f.names.push_back(m[2].str());
        } else {
            others.push_back(&w);
        }
    }
    for (const auto& [key, f] : missing) {
        const auto& [file, folder, data] = key;
        if (f.names.size() == 1)
            std::printf("%s: %s: warning: '%s%s' not found in the data folder %s\n", file.c_str(), f.firstPath.c_str(),
                        folder.c_str(), f.names[0].c_str(), data.c_str());
        else
            std::printf("%s: %s: warning: %zu files not found in the data folder %s: %s\n", file.c_str(),
                        folder.empty() ? "$" : folder.c_str(), f.names.size(), data.c_str(),
                        fmt::format("{}", fmt::join(f.names, ", ")).c_str());
    }
    for (const auto* w : others)
        std::printf("%s: %s: warning: %s\n", w->file.c_str(), w->path.c_str(), w->message.c_str());
}

// What the game draws and plays for a machine beyond its own file: the background picture
// and the music recipe of its theme (the folder of its symbols' art).
void CheckTheme(const Zorvan::MachineFile& m, Zorvan::LoadReport& report) {
    const std::string theme = Zorvan::MachineTheme(m);
    if (theme.empty()) return;
    const std::filesystem::path data(m.dataDir);
    std::error_code ec;
    for (const auto& [needed, what] : {std::pair{"art/common/background_" + theme + ".svg", "background picture"},
                                       std::pair{"sound/music_" + theme + ".json", "music recipe"}})
        if (!std::filesystem::is_regular_file(data / needed, ec))
            report.errors.push_back(
                {m.file, "slotIcons",
                 fmt::format("the theme '{}' (its symbols are in art/{}/) needs its {} {} in the data folder {}", theme,
                             theme, what, needed, m.dataDir)});
        else if (Zorvan::IsPictureName(needed))
            if (auto problem = Zorvan::PictureProblem(data / needed))
                report.errors.push_back(
                    {m.file, "slotIcons",
                     fmt::format("the theme '{}' has a {} {} that {}", theme, what, needed, *problem)});
}

// Free spins that never end on average cannot be played out (the simulator caps them): an
// error when they never end at any bet, or at a line bet the game's player may choose. A
// machine file checked on its own has no game, so a line bet that only its default top bet
// reaches is a warning.
void RefuseEndlessFreeSpins(const Zorvan::MachineFile& m, const Zorvan::SlotPlayerSettings& player, bool gameKnown,
                            Zorvan::LoadReport& report) {
    if (auto problem = Zorvan::EndlessFreeSpinsWarning(m, 0))
        report.errors.push_back({m.file, "$", *problem});
    else if (auto atBet = Zorvan::EndlessFreeSpinsWarning(m, player.maxLineBet))
        (gameKnown ? report.errors : report.warnings).push_back({m.file, "$", *atBet});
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
                for (const auto& m : loaded.value->machines) {
                    RefuseEndlessFreeSpins(m, loaded.value->game.player, true, report);
                    CheckTheme(m, report);
                }
            break;
        }
        case Zorvan::DataFileKind::Machine: {
            const bool alone = dataDir.empty() && !InDataFolder(file);
            auto loaded = Zorvan::LoadMachineFile(file, dataDir, {.artMayBeMissing = alone});
            report = loaded.report;
            if (loaded.value) {
                RefuseEndlessFreeSpins(*loaded.value, {}, false, report);
                if (!alone) CheckTheme(*loaded.value, report);
            }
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
