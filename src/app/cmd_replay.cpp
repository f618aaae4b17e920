// `goldrift replay FILE`: plays a recorded session headless at its fixed frame step, with
// its seed and clock, on a throwaway store, and prints the hash of the player's final state.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Commands.h"
#include "app/Recorded.h"
#include "app/Scenes.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/host/GameHost.h"
#include "platform/host/InputRecording.h"
#include "platform/sdl/SdlHost.h"

namespace Goldrift::App {

namespace {
int Fail(const std::string& what) {
    std::fprintf(stderr, "goldrift replay: %s\n", what.c_str());
    return 1;
}
} // namespace

int Replay(const ReplayArgs& args) {
    std::ifstream in(args.file, std::ios::binary);
    if (!in) return Fail("cannot read " + args.file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Recording> recording = ParseRecording(text.str(), error);
    if (!recording) return Fail(args.file + ": " + error);
    const Recording& r = *recording;

    SdlHostOptions options;
    options.width = r.width;
    options.height = r.height;
    if (!args.size.empty() && !ParseSize(args.size, options.width, options.height, error)) return Fail(error);
    options.window = false;
    options.audio = false; // sounds are only recorded: nothing is heard and nothing waits for a device
    const std::string dataDir = DataDir(args.dataDir);
    options.fontDirs = {dataDir + "/fonts"};
    if (!r.freshStore && args.prefsFile.empty())
        std::fprintf(stderr,
                     "goldrift replay: recorded on a store of its own; without --prefs with a copy of it "
                     "the replay starts from a fresh one and may end elsewhere\n");

    auto sdl = SdlHost::Create(options, error);
    if (!sdl) return Fail(error);
    TempPrefs temp("goldrift-replay");
    EngineServices services;
    services.prefs = OpenSqlitePrefs(args.prefsFile.empty() ? temp.Path() : args.prefsFile, PrefsAccess::OneGame);
    ManualWallClock& clock = UseRecordedServices(services, r);
    Engine engine{std::move(services)};
    if (std::string broken = RegisterAllScenes(engine, GameContext{dataDir}); !broken.empty()) return Fail(broken);
    GameHost host(engine, sdl->Renderer(), sdl->Audio(), sdl->Device(), dataDir);
    if (!OpenScene(engine, r.scene, error)) return Fail(error);
    host.DrawEveryFrame(false); // nothing is looked at: the frames are only stepped

    // Each input arrives before the frame it was recorded at, as the window's loop gives it.
    const int screenHeight = host.ScreenSize().y;
    const float step = r.FrameStep();
    const int64_t total = r.TotalFrames();
    if (!r.frames)
        std::fprintf(stderr, "goldrift replay: the recording has no end line; it stops after its last input\n");
    size_t next = 0;
    for (int64_t f = 0; f <= total; ++f) {
        for (; next < r.inputs.size() && r.inputs[next].frame == f; ++next) {
            const RecordedInput& input = r.inputs[next];
            if (input.kind == RecordedInput::Kind::KeyDown || input.kind == RecordedInput::Kind::KeyUp)
                host.Key(KeyInput{KeyName(input.key), input.kind == RecordedInput::Kind::KeyDown});
            else
                host.Pointer(ToPointerInput(input, screenHeight));
        }
        if (f == total) break; // inputs after the last frame, and no frame more
        host.Frame(step);
        SyncClock(clock, r, f + 1);
    }
    const std::string state = PlayerStateText(engine);
    std::printf("%s %s\n", StateHash(state).c_str(), state.c_str());
    return 0;
}

} // namespace Goldrift::App
