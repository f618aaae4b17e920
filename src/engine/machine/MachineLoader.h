#pragma once
// Reading and checking the game's data files. Nothing here throws or crashes on any input:
// every problem of a file comes back at once as an issue naming the file, the JSON path
// (`payTable[3].line[1]`) and what is wrong. A value comes back only when there are no
// errors; warnings (suspicious but playable data) never stop a load.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/machine/MachineFile.h"

namespace Zorvan {

struct LoadIssue {
    std::string file;
    std::string path; // JSON path; "$" for the whole file
    std::string message;

    // "FILE: PATH: message"
    std::string ToString() const;
};

struct LoadReport {
    std::vector<LoadIssue> errors;
    std::vector<LoadIssue> warnings;

    bool Ok() const { return errors.empty(); }
    void Append(const LoadReport& other);
};

template <class T> struct Loaded {
    std::optional<T> value; // set only when report has no errors
    LoadReport report;
};

// The longest title or machine name (in characters) and the longest link (in bytes).
inline constexpr size_t kMaxTextChars = 200;
inline constexpr size_t kMaxLinkBytes = 2048;

enum class DataFileKind { Unknown, Game, Machine };

// Which kind of file `path` is, from its top-level keys; Unknown when it is no JSON object.
DataFileKind DetectFileKind(const std::string& path);

// The data folder of a file: `dataDir` when given, else for a machine file the parent of the
// folder holding it (data/ for data/machines/x.json), for the game file its own folder.
std::string DataFolderFor(const std::string& file, DataFileKind kind, const std::string& dataDir = {});

// How a machine file is read. The payout tools need only its math: with `artMayBeMissing` a
// picture or sound that is not in the data folder is a warning, not an error. A path that is
// absolute, holds '..', names no regular file or leads out through a link stays an error.
struct MachineLoadOptions {
    bool artMayBeMissing = false;
};

// Reads and checks a machine file; builds its full pay table.
Loaded<MachineFile> LoadMachineFile(const std::string& path, const std::string& dataDir = {},
                                    const MachineLoadOptions& options = {});
// The same from text; `fileLabel` names the file in issues.
Loaded<MachineFile> LoadMachineText(std::string_view text, const std::string& fileLabel, const std::string& dataDir,
                                    const MachineLoadOptions& options = {});

// Reads and checks the game file; its machine paths must exist inside the data folder.
Loaded<GameFile> LoadGameFile(const std::string& path, const std::string& dataDir = {});
Loaded<GameFile> LoadGameText(std::string_view text, const std::string& fileLabel, const std::string& dataDir);

struct GameData {
    GameFile game;
    std::vector<MachineFile> machines; // in scene order
};
// The game file and every machine it lists, with all their issues together.
Loaded<GameData> LoadGame(const std::string& path, const std::string& dataDir = {});

} // namespace Zorvan
