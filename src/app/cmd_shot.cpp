#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/Commands.h"
#include "app/Recorded.h"
#include "app/Scenes.h"
#include "app/ScriptActions.h"
#include "app/ToolsOutput.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/audio/Wav.h"
#include "platform/host/GameHost.h"
#include "platform/host/InputRecording.h"
#include "platform/host/ScriptRunner.h"
#include "platform/sdl/SdlHost.h"

namespace Goldrift::App {

namespace {
constexpr uint64_t kShotSeed = 20261222;

int Fail(const std::string& what) {
    std::fprintf(stderr, "goldrift shot: %s\n", what.c_str());
    return 1;
}

} // namespace

int Shot(const ShotArgs& args) {
    std::string error;
    SdlHostOptions options;
    if (!ParseSize(args.size, options.width, options.height, error)) return Fail(error);
    if (args.frames < 0) return Fail("--frames must be 0 or more");
    if (args.out.empty()) return Fail("--out is required");
    options.window = false;
    options.audio = false; // a picture needs no sound: what would be played is only recorded
    // --audio: the run's sound through the real mixer, on SDL's dummy (or disk) driver.
    options.audioCapture = !args.audio.empty();
    std::string dataDir = DataDir(args.dataDir);
    options.fontDirs = {dataDir + "/fonts"};

    std::vector<ScriptStep> steps;
    if (!args.script.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(args.script, ec))
            return Fail("cannot read script " + args.script + ": not a file");
        std::ifstream in(args.script);
        if (!in) return Fail("cannot read script " + args.script);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = ParseShotScript(text.str(), error);
        if (!parsed) return Fail(args.script + ": " + error);
        steps = std::move(*parsed);
    }

    auto sdl = SdlHost::Create(options, error);
    if (!sdl) return Fail(error);
    // Without --prefs a picture starts from a fresh store that is thrown away afterwards:
    // taking pictures never touches the player's saved game.
    TempPrefs temp;
    EngineServices services;
    services.prefs = OpenSqlitePrefs(args.prefsFile.empty() ? temp.Path() : args.prefsFile, PrefsAccess::OneGame);
    // A fixed seed: the same script gives the same reel stops, and so the same picture.
    services.random = std::make_unique<StdRandom>(kShotSeed);
    // --record: the script's inputs go to a recording that `goldrift replay` plays back; the
    // wall clock then follows the frames from a fixed start, as it does in the replay.
    Recording header;
    header.seed = kShotSeed;
    header.clockStart = *MakeLocalTime(2026, 1, 1, 12, 0, 0);
    header.width = options.width;
    header.height = options.height;
    header.scene = args.scene;
    header.freshStore = args.prefsFile.empty();
    ManualWallClock* clock = args.record.empty() ? nullptr : &UseRecordedServices(services, header);
    // Without a recording the wall clock starts at the real time and then follows the frames:
    // the deal's countdown and every other timer on a picture never depend on how fast this
    // machine drew the frames before it, so the same script gives the same picture.
    ManualWallClock* frameClock = nullptr;
    if (!clock) {
        auto own = std::make_unique<ManualWallClock>(SystemWallClock().Now());
        frameClock = own.get();
        services.wallClock = std::move(own);
    }
    const auto frameTicks = std::chrono::duration_cast<LocalTicksDuration>(std::chrono::duration<double>(1.0 / 60.0));
    Engine engine{std::move(services)};
    GameContext context{dataDir};
    // Broken data stops the run, whatever scene is asked for but the platform's showcase.
    if (std::string broken = RegisterAllScenes(engine, context); !broken.empty() && args.scene != "showcase")
        return Fail(broken);
    GameHost host(engine, sdl->Renderer(), sdl->Audio(), sdl->Device(), dataDir);
    if (!OpenScene(engine, args.scene, error)) return Fail(error);
    std::ofstream recordFile;
    std::optional<InputRecorder> recorder;
    if (clock) {
        recordFile.open(args.record, std::ios::binary | std::ios::trunc);
        if (!recordFile) return Fail("cannot write " + args.record);
        recorder.emplace(recordFile, header);
        host.Record(&*recorder);
    }

    // Frames are only stepped; the scene is drawn when a picture is taken.
    host.DrawEveryFrame(false);
    auto write = [&](const std::string& file, std::string& why) {
        host.Draw();
        ImageRgba image;
        if (!sdl->Renderer().ReadPixels(image)) {
            why = "the screen cannot be read";
            return false;
        }
        return SavePng(image, file, why);
    };
    ScriptHooks hooks;
    hooks.frameSeconds = 1.0f / 60.0f;
    hooks.knownKey = IsKnownKeyName;
    hooks.shot = write;
    hooks.open = [&engine](const std::string& name, std::string& why) { return OpenScriptWindow(engine, name, why); };
    hooks.hook = [&engine](const std::string& name, std::string& why) { return RunScriptHook(engine, name, why); };
    if (recorder) {
        // Windows opened and hooks run by name are no input: a replay could not repeat them.
        hooks.open = hooks.hook = [](const std::string&, std::string& why) {
            why = "open and hook steps cannot be recorded: press the game's buttons instead";
            return false;
        };
    }
    int framesRun = 0;
    bool audioOk = true;
    auto frame = [&] {
        host.Frame(hooks.frameSeconds);
        if (clock) SyncClock(*clock, header, recorder->Frames());
        if (frameClock) frameClock->AdvancePrecise(frameTicks);
        ++framesRun;
        if (options.audioCapture) audioOk = sdl->AdvanceAudio(hooks.frameSeconds) && audioOk;
    };
    hooks.afterFrame = [&] {
        if (clock) SyncClock(*clock, header, recorder->Frames());
        if (frameClock) frameClock->AdvancePrecise(frameTicks);
        ++framesRun;
        if (options.audioCapture) audioOk = sdl->AdvanceAudio(hooks.frameSeconds) && audioOk;
    };
    // SIGINT or SIGTERM stops the run at the next frame with the picture of that frame.
    StopOnInterrupt interrupt;
    hooks.stopped = [&interrupt] { return interrupt.Requested(); };
    // The first frame starts the scene, so a script meets it drawn and started.
    frame();
    if (!RunShotScript(host, steps, hooks, error) && !interrupt.Requested()) return Fail(args.script + ": " + error);
    for (int i = 1; i < args.frames && !interrupt.Requested(); ++i) frame();
    if (!write(args.out, error)) return Fail("cannot write " + args.out + ": " + error);
    if (interrupt.Requested()) {
        std::fprintf(stderr, "goldrift shot: stopped by %s after %d frames; %s shows the last of them\n",
                     StopOnInterrupt::Name(), framesRun, args.out.c_str());
        return StopOnInterrupt::ExitCode();
    }
    if (recorder && !recorder->Finish()) return Fail("cannot write " + args.record);
    if (options.audioCapture) {
        // Exactly as long as the run: frames x frame step.
        const double seconds = double(framesRun) * double(hooks.frameSeconds);
        int rate = 0, channels = 0;
        std::vector<int16_t> pcm = sdl->CapturedAudio(seconds, rate, channels);
        if (rate == 0) return Fail("no sound could be mixed for " + args.audio);
        if (!audioOk) std::fprintf(stderr, "goldrift shot: the mixer fell behind; the sound ends in silence\n");
        if (!WriteWav(args.audio, std::span<const int16_t>(pcm), rate, channels, error)) return Fail(error);
    }
    return 0;
}

} // namespace Goldrift::App
