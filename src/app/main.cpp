// goldrift: the game and its tools. See README.md for the commands.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/Scenes.h"
#include "app/ToolsOutput.h"
#include "platform/Log.h"

using namespace Goldrift::App;

namespace {

// Counts a user may ask for: enough for any real run, small enough that a slip (a sign, a
// digit too many) is refused instead of running for ever. A value is checked as typed, so
// "-5" is not wrapped into a huge unsigned count first.
// (The simulation keeps a record of each chunk of 65,536 spins: 10^10 spins are 152,588.)
constexpr int64_t kMostSpins = 10'000'000'000;
// Upper end of --threads for report, simulate and tune; the lower end differs, as simulate does
// not take 0.
constexpr int kMostThreads = 1024;
// Fits an int with room to spare, so a frame counter of that type can reach it.
constexpr int kMostFrames = 100'000'000;

// A seed as typed: a whole number of 0 to 2^64 - 1 (the parser would wrap "-1" and cap
// "18446744073709551616" without a word).
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t value = 0;
        // from_chars takes no sign for an unsigned value and skips no blanks, so "-1" and " 7"
        // fail at once. "12x" parses as 12 but stops at the x, which the test of end catches, and
        // 2^64 sets ec as out of range.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            return "a seed is a whole number of 0 to 18446744073709551615, not " + text;
        // For CLI11 an empty string from a validator means the value is accepted; other text is
        // the error message.
        return {};
    },
    "0 to 18446744073709551615");

// A file to write: its folder must be there before the job starts, not found missing after it.
const CLI::Validator kInExistingFolder(
    [](std::string& text) -> std::string {
        // A bare name such as "new.json" has an empty parent, which stands for the current folder
        // and passes. "out/new.json" needs the folder "out".
        const std::filesystem::path folder = std::filesystem::path(text).parent_path();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be looked up is
        // refused in the same way as one that is not there.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return "the folder " + folder.string() + " does not exist";
        return {};
    },
    "");

// How much of the game's log reaches stderr: `play` tells what the game does (info), the
// tools only what went wrong (warnings and errors), so their stderr stays empty on a normal
// run. GOLDRIFT_LOG=LEVEL sets the level, --verbose prints everything (debug).
bool SetLogLevel(bool tool, bool verbose) {
    using Goldrift::Log;
    using Goldrift::LogLevel;
    // Three settings in rising priority: the default for the kind of command, then GOLDRIFT_LOG,
    // then --verbose. Each later call overrides the one before, so their order matters.
    Log::SetLevel(tool ? LogLevel::Warning : LogLevel::Info);
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("GOLDRIFT_LOG"); env && *env) {
        const auto level = Log::ParseLevel(env);
        // A bad level is refused even with --verbose, because this return comes before the flag is
        // looked at; main then exits with 2.
        if (!level) {
            std::fprintf(stderr, "goldrift: GOLDRIFT_LOG=%s is not a log level (error, warning, info or debug)\n", env);
            return false;
        }
        Log::SetLevel(*level);
    }
    if (verbose) Log::SetLevel(LogLevel::Debug);
    return true;
}

// The help's option column holds the option and its value's kind only; what CLI11 would
// add there (the options it needs, a value's range) goes to the end of the description, so
// no note runs into the text beside it.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* opt) const override {
        // A type size of 0 marks a flag, which takes no value and so has no kind to show.
        if (opt->get_type_size() == 0) return {};
        std::string type = opt->get_type_name();
        // CLI11 joins a check's description to the type with a colon: "INT:INT in [0 - 1024]" is
        // cut to "INT" here, and make_option_desc picks up the rest. Without a colon, find gives
        // npos and the whole name stays.
        type = type.substr(0, type.find(':'));
        std::string out = type.empty() ? "" : " " + type;
        if (opt->get_required()) out += " (required)";
        return out;
    }
    std::string make_option_desc(const CLI::Option* opt) const override {
        std::string out = opt->get_description();
        // The default string is empty unless the option called capture_default_str, so only those
        // options show a default.
        if (!opt->get_default_str().empty()) out += " (default " + opt->get_default_str() + ")";
        const std::string type = opt->get_type_name();
        // A check with an empty description, like kInExistingFolder, adds no colon and so leaves
        // no note here.
        if (const size_t colon = type.find(':'); colon != std::string::npos) {
            // "INT:INT in [0 - 100]": the range a check gives.
            const size_t in = type.find(" in ", colon);
            // With " in " the range follows it: "INT:INT in [0 - 1024]" gives "[0 - 1024]", later
            // "0 to 1024". Without it, as with kSeed, everything after the colon is taken as it
            // stands.
            std::string range = in == std::string::npos ? type.substr(colon + 1) : type.substr(in + 4);
            if (range.size() > 2 && range.front() == '[' && range.back() == ']')
                range = range.substr(1, range.size() - 2);
            // Replaces the three characters of the first " - "; a minus sign at the start of a
            // number has no blanks around it and is left alone.
            if (const size_t dash = range.find(" - "); dash != std::string::npos) range.replace(dash, 3, " to ");
            out += " (" + range + ")";
        }
        // For example, --seed of play ends in "(needs --record)".
        for (const CLI::Option* need : opt->get_needs()) out += " (needs " + need->get_name() + ")";
        return out;
    }
};

} // namespace

// Each command's options are bound by reference to a struct declared here, which parse fills, so
// those structs must outlive the parse. The last lines hand the struct of the parsed command to
// its function, whose result becomes the exit code. Misuse found here exits with 2.
int main(int argc, char** argv) {
    CLI::App app{"Goldrift - a casino slot-machine game and slot toolkit"};
    // A subcommand copies its parent's formatter when it is added, so this must come before the
    // first add_subcommand.
    app.formatter(std::make_shared<HelpFormatter>());
    // No command at all is allowed and ends in Play on the last line; two commands in one call are
    // refused.
    app.require_subcommand(0, 1);
    // Given as a function, so the data folder is looked up only when the version is asked for.
    app.set_version_flag("--version", [] { return "goldrift " GOLDRIFT_VERSION " (data: " + DataDir("") + ")"; });

    // One variable behind the flag of the program and of its commands, so --verbose works before
    // or after the command's name.
    bool verbose = false;
    auto addVerbose = [&](CLI::App* c) {
        c->add_flag("--verbose", verbose, "print the whole log (GOLDRIFT_LOG=LEVEL picks a level)");
    };
    addVerbose(&app);

    PlayArgs play;
    // Called for the program and for the play command with the same PlayArgs, so "goldrift --scene
    // 2" and "goldrift play --scene 2" fill the same fields.
    auto addPlayOptions = [&](CLI::App* c) {
        c->add_option("--data", play.dataDir, "data folder (holds game.json)");
        c->add_option("--prefs", play.prefsFile, "preference store file");
        c->add_option("--scene", play.scene, "scene to open: 0 the lobby, N the Nth machine");
        c->add_option("--size", play.size, "window size WxH");
        auto* record = c->add_option("--record", play.record, "record the session's inputs into FILE for `replay`")
                           ->check(kInExistingFolder);
        // The needs link makes the parser refuse a seed without --record.
        c->add_option("--seed", play.seed, "random seed of a recorded session")->check(kSeed)->needs(record);
        c->add_option("--quit-after", play.quitAfterFrames, "quit after N frames (to time the start)")
            ->check(CLI::Range(1, kMostFrames))
            ->group(""); // hidden: for measuring
    };
    addPlayOptions(&app);
    auto* playCmd = app.add_subcommand("play", "play the game in a window (the default)");
    addPlayOptions(playCmd);

    ShotArgs shot;
    auto* shotCmd = app.add_subcommand("shot", "render the game without a display and write a PNG");
    shotCmd->add_option("--data", shot.dataDir, "data folder");
    shotCmd->add_option("--prefs", shot.prefsFile, "preference store file");
    shotCmd->add_option("--scene", shot.scene, "scene number, or 'showcase'")->required();
    shotCmd->add_option("--frames", shot.frames, "frames to step before the shot")->check(CLI::Range(0, kMostFrames));
    shotCmd->add_option("--out", shot.out, "PNG file to write")->required()->check(kInExistingFolder);
    shotCmd->add_option("--size", shot.size, "screen size WxH");
    shotCmd->add_option("--script", shot.script, "input script to run first");
    shotCmd->add_option("--audio", shot.audio, "also write the run's sound to this WAV file")->check(kInExistingFolder);
    shotCmd->add_option("--record", shot.record, "also record the script's inputs into FILE for `replay`")
        ->check(kInExistingFolder);

    ReplayArgs replay;
    auto* replayCmd = app.add_subcommand("replay", "play a recorded session headless and print its final state's hash");
    replayCmd->add_option("file", replay.file, "recording (from play --record)")->required();
    replayCmd->add_option("--data", replay.dataDir, "data folder");
    replayCmd->add_option("--prefs", replay.prefsFile, "preference store file (default: a throwaway one)");
    replayCmd->add_option("--size", replay.size, "screen size WxH (default: the recorded one)");

    SoundsArgs sounds;
    auto* soundsCmd = app.add_subcommand("sounds", "render the sound recipes into WAV files");
    soundsCmd->add_option("--data", sounds.dataDir, "data folder (holds sound/*.json)");
    soundsCmd->add_option("--out", sounds.out, "folder for the WAV files");
    soundsCmd->add_flag("--force", sounds.force, "render every recipe, not only the changed ones");

    std::vector<std::string> validateFiles;
    auto* validateCmd = app.add_subcommand("validate", "check game and machine files");
    validateCmd->add_option("files", validateFiles, "files to check")->required();
    std::string validateData;
    // With a folder given, Validate no longer lets a lone machine file off missing art, and it
    // checks the theme's files too. Left empty, it decides by whether a game.json lies in the
    // file's own data folder.
    validateCmd->add_option("--data", validateData, "data folder of the files' pictures (they must then be there)");

    ReportArgs report;
    auto* reportCmd = app.add_subcommand("report", "payout report of a machine");
    // Not marked as required, since --compare brings its own two files.
    reportCmd->add_option("machine", report.machine, "machine file (none with --compare)");
    reportCmd->add_flag("--json", report.json, "print JSON");
    reportCmd->add_flag("--exact", report.exact, "add the exact full-cycle figures");
    // Set before capture_default_str below, which copies the value of that moment into the help
    // text.
    report.threads = UsableCores();
    reportCmd
        ->add_option("--threads", report.threads, "worker threads; by default (or 0) the cores this process may use")
        ->check(CLI::Range(0, kMostThreads))
        ->capture_default_str();
    reportCmd->add_option("--line-bet", report.lineBet, "coins per line of the exact figures")->capture_default_str();
    reportCmd->add_option("--data", report.dataDir, "data folder of the machine's pictures");
    reportCmd->add_option("--html", report.html, "write the par sheet (one self-contained HTML page) to FILE")
        ->check(kInExistingFolder);
    reportCmd->add_option("--xlsx", report.xlsx, "write the par sheet as a spreadsheet that recalculates to FILE")
        ->check(kInExistingFolder);
    // Takes exactly two values, so one file alone is a parse error.
    reportCmd->add_option("--compare", report.compare, "OLD NEW: two machines' figures side by side")->expected(2);
    reportCmd->add_option("--spins", report.spins, "paid spins of the par sheet's simulation")
        ->check(CLI::Range(int64_t{1}, kMostSpins))
        ->capture_default_str();
    reportCmd->add_option("--seed", report.seed, "seed of the par sheet's simulation")
        ->check(kSeed)
        ->capture_default_str();

    SimulateArgs sim;
    auto* simCmd = app.add_subcommand("simulate", "Monte Carlo simulation of paid spins");
    simCmd->add_option("machine", sim.machine, "machine file")->required();
    simCmd->add_option("--spins", sim.spins, "paid spins to play")
        ->required()
        ->check(CLI::Range(int64_t{1}, kMostSpins));
    // No default is captured here, because without the option there is no fixed seed to print.
    simCmd->add_option("--seed", sim.seed, "random seed (default: drawn and reported)")->check(kSeed);
    // As in report, the core count has to be in place before its default is captured. Here 0 is
    // refused, so the default is the way to ask for the usable cores.
    sim.threads = UsableCores();
    simCmd->add_option("--threads", sim.threads, "worker threads; by default the cores this process may use")
        ->check(CLI::Range(1, kMostThreads))
        ->capture_default_str();
    simCmd->add_option("--line-bet", sim.lineBet, "coins per line")->capture_default_str();
    simCmd->add_option("--lines", sim.lines, "selected lines (default: all; not on a machine of ways)")
        ->check(CLI::Range(1, 100000));
    simCmd->add_option("--ci", sim.ci, "stop once the 95% half-width of the return is below W points")
        ->check(CLI::Range(0.0, 100.0));
    simCmd->add_option("--data", sim.dataDir, "data folder of the machine's pictures and game.json");
    simCmd->add_flag("--json", sim.json, "print JSON");

    TuneArgs tune;
    auto* tuneCmd =
        app.add_subcommand("tune", "change a machine's strips (and pays) until its exact return meets a target");
    tuneCmd->add_option("machine", tune.machine, "machine file to start from")->required();
    // The tolerances in these help texts are typed by hand, while the tuner's summary prints
    // kTuneRtpTolerance and kTuneHitTolerance; a change to either constant has to be repeated
    // here. The same goes for the volatility limits below. The range runs past 100 because a
    // machine may return more than is staked.
    tuneCmd->add_option("--rtp", tune.rtp, "target return with every feature, percent (met within 0.05)")
        ->required()
        ->check(CLI::Range(1.0, 1000.0));
    tuneCmd->add_option("--hit", tune.hit, "target hit rate, percent (met within 1)")->check(CLI::Range(0.0, 100.0));
    // Tune compares with these three words and ignores others, so a new word needs a line there as
    // well.
    tuneCmd
        ->add_option("--volatility", tune.volatility, "standard deviation low (up to 3), medium (3-6) or high (6 on)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    tuneCmd->add_option("--pays", tune.pays, "keep the pays, or round them as printed and move them too")
        ->check(CLI::IsMember({"keep", "round"}))
        ->capture_default_str();
    tuneCmd->add_option("--seed", tune.seed, "seed of the search (the same seed, the same file)")
        ->check(kSeed)
        ->capture_default_str();
    tuneCmd->add_option("--threads", tune.threads, "worker threads (0: all cores)")->check(CLI::Range(0, kMostThreads));
    tuneCmd->add_option("--out", tune.out, "machine file to write")->required()->check(kInExistingFolder);
    tuneCmd->add_option("--data", tune.dataDir, "data folder of the machine's pictures and game.json");

    SoakArgs soak;
    auto* soakCmd = app.add_subcommand("soak", "");
    soakCmd->group(""); // hidden: the crash-safety test's auto-player
    soakCmd->add_option("--data", soak.dataDir, "data folder");
    soakCmd->add_option("--prefs", soak.prefsFile, "preference store file");
    // Starts at 1 because scene 0 is the lobby, which has no machine to play.
    soakCmd->add_option("--scene", soak.scene, "machine scene number")->check(CLI::Range(1, 1000));
    soakCmd->add_option("--frames", soak.frames, "frames to play")->check(CLI::Range(0, 100000000));
    soakCmd->add_option("--seed", soak.seed, "random seed")->check(kSeed);
    soakCmd->add_flag("--torn-writes", soak.tornWrites, "commit each write on its own");
    soakCmd->add_option("--memory-every", soak.memoryEvery, "print resident memory every N frames")
        ->check(CLI::Range(0, 100000000));

    // An empty filter yields every command added so far, parsed or not. The help command is added
    // after this loop and so gets no --verbose.
    for (CLI::App* c : app.get_subcommands({})) addVerbose(c);

    // `goldrift help [COMMAND]`: the same as --help (or COMMAND --help).
    std::string helpTopic;
    auto* helpCmd = app.add_subcommand("help", "print this help, or a command's: help COMMAND");
    helpCmd->add_option("command", helpTopic, "the command to describe");

    try {
        // The help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must stand before the general one, or "--help" would end as a misuse with code
        // 2. app.exit prints the text asked for and returns 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // A misuse is one line on stderr and exit code 2, like the commands' own refusals.
        std::fprintf(stderr, "goldrift: %s\n", e.what());
        return 2;
    }

    // An App converts to true once its command was parsed.
    if (*helpCmd) {
        const CLI::App* topic = &app;
        if (!helpTopic.empty()) {
            try {
                // Throws for an unknown name, which is why the lookup has a try of its own,
                // outside the parse.
                topic = app.get_subcommand(helpTopic);
            } catch (const CLI::OptionNotFound&) {
                std::fprintf(stderr, "goldrift: no command '%s' (goldrift help lists them)\n", helpTopic.c_str());
                return 2;
            }
        }
        // Formatted directly: App::help() would describe the `help` command itself, the one parsed.
        const std::string name = topic == &app ? app.get_name() : app.get_name() + " " + topic->get_name();
        // The app was created without a name, so CLI11 took it from argv[0]; a command's usage
        // line puts that before its own name. get_formatter returns the HelpFormatter set above,
        // so this text matches that of --help.
        std::fputs(app.get_formatter()->make_help(topic, name, CLI::AppFormatMode::Normal).c_str(), stdout);
        return 0;
    }

    // Called without a filter, get_subcommands lists the parsed commands. Plain "goldrift" gives
    // an empty list and "goldrift play" fails the second test, so both log at the info level,
    // while "goldrift tune" counts as a tool.
    const bool tool = !app.get_subcommands().empty() && !*playCmd; // every command but play is a tool
    // Done before any command starts, so that its loading already logs at the chosen level. Help
    // has returned by now, so a wrong GOLDRIFT_LOG does not stop it.
    if (!SetLogLevel(tool, verbose)) return 2;

    // At most one command can be parsed, so the order of these tests does not matter. A new
    // command needs its line here, or it would fall through and open the game.
    if (*soakCmd) return Soak(soak);

    if (*shotCmd) return Shot(shot);
    if (*replayCmd) return Replay(replay);
    if (*soundsCmd) return Sounds(sounds);
    if (*validateCmd) return Validate(validateFiles, validateData);
    if (*reportCmd) return Report(report);
    if (*simCmd) return Simulate(sim);
    if (*tuneCmd) return Tune(tune);
    return Play(play);
}
