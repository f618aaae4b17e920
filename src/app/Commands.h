#pragma once
// The command-line front end: one function per subcommand, each in its own file.
// Each returns the process exit code.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Goldrift::App {

struct PlayArgs {
    std::string dataDir;   // empty: the data folder next to the executable's source tree
    std::string prefsFile; // empty: the default store
    int scene = 0;
    std::string size;             // "WxH", empty for the default
    std::string record;           // write the session's inputs here (docs/replay.md)
    std::optional<uint64_t> seed; // with record: the random seed (default: from the clock)
    int quitAfterFrames = 0;      // > 0: quit after that many frames (to time the start)
};

struct ReplayArgs {
    std::string file;
    std::string dataDir;
    std::string prefsFile; // empty: a throwaway store
    std::string size;      // empty: the recorded size
};

struct ShotArgs {
    std::string dataDir;
    std::string prefsFile;
    std::string scene = "0"; // a scene number or "showcase"
    int frames = 1;
    std::string out;
    std::string size;
    std::string script;
    std::string audio;  // a WAV of the run's sound, or empty
    std::string record; // the script's inputs as a recording, or empty
};

struct SoundsArgs {
    std::string dataDir;
    std::string out; // empty: the default sound folder
    bool force = false;
};

struct ReportArgs {
    std::string machine; // empty with `compare`
    std::string dataDir; // where the machine's pictures are (default: the machine's data folder)
    bool json = false;
    bool exact = false;
    int threads = 0;
    int lineBet = 1;
    std::string html;                 // write the par sheet here
    std::string xlsx;                 // write the par sheet as a spreadsheet here
    std::vector<std::string> compare; // OLD and NEW: their figures side by side
    uint64_t spins = 2'000'000;       // paid spins of the par sheet's simulation
    uint64_t seed = 1;
};

struct SimulateArgs {
    std::string machine;
    uint64_t spins = 0;
    std::optional<uint64_t> seed;
    int threads = 1; // the command line's default: the cores this process may use
    int lineBet = 1;
    int lines = 0; // 0: all lines
    double ci = 0; // above 0: stop once the 95% half-width is below this many points
    std::string dataDir;
    bool json = false;
};

struct TuneArgs {
    std::string machine;
    double rtp = 0;
    std::optional<double> hit;
    std::string volatility; // "", "low", "medium" or "high"
    std::string pays = "keep";
    uint64_t seed = 1;
    int threads = 0;
    std::string out;
    std::string dataDir;
};

// The hidden soak command: auto-play headless on a store, announcing each durable step.
struct SoakArgs {
    std::string dataDir;
    std::string prefsFile;
    int scene = 1;
    int frames = 3600;
    std::optional<uint64_t> seed;
    bool tornWrites = false; // commit every write on its own (to show what one-step writes prevent)
    int memoryEvery = 0;     // > 0: resident memory on stderr every so many frames
};

int Play(const PlayArgs& args);
int Soak(const SoakArgs& args);
int Shot(const ShotArgs& args);
int Replay(const ReplayArgs& args);
// `dataDir` empty: each file's own data folder; a machine file outside any data folder (no
// game.json there) may then miss its pictures with only a warning.
int Validate(const std::vector<std::string>& files, const std::string& dataDir = {});
int Report(const ReportArgs& args);
int Simulate(const SimulateArgs& args);
int Tune(const TuneArgs& args);
int Sounds(const SoundsArgs& args);

} // namespace Goldrift::App
