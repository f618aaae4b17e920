#include "platform/host/ScriptRunner.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/host/GameHost.h"
#include "platform/host/ShownObjects.h"

namespace Goldrift {

namespace {

// Writes `text` to `file` whole or not at all (through a file of this process beside it).
bool WriteWhole(const std::string& file, const std::string& text, std::string& error) {
    const std::string tmp = file + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) out << text;
        if (out) out.close();
        if (!out) {
            error = std::strerror(errno);
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = ec.message();
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

bool RunShotScript(GameHost& host, const std::vector<ScriptStep>& steps, const ScriptHooks& hooks, std::string& error) {
    using K = ScriptStep::Kind;
    const int pointer = kMousePointerId;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            host.Frame(hooks.frameSeconds);
            if (hooks.afterFrame) hooks.afterFrame();
        }
    };
    // Script points are as the picture shows them (top-left origin); the game's are bottom-left.
    auto screen = [&](glm::vec2 p) { return glm::vec2(p.x, float(host.ScreenSize().y) - p.y); };
    auto send = [&](PointerPhase phase, glm::vec2 at) {
        host.Pointer(PointerInput{phase, pointer, at});
        frames(1);
    };
    for (const ScriptStep& s : steps) {
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(s.line) + ": " + what;
            return false;
        };
        switch (s.kind) {
        case K::Wait: frames(int(std::ceil(s.seconds / hooks.frameSeconds - 1e-4f))); break;
        case K::Frames: frames(s.frames); break;
        case K::Tap:
            send(PointerPhase::Move, screen(s.point));
            send(PointerPhase::Down, screen(s.point));
            send(PointerPhase::Up, screen(s.point));
            break;
        case K::Press: send(PointerPhase::Down, screen(s.point)); break;
        case K::Drag: send(PointerPhase::Move, screen(s.point)); break;
        case K::Release: send(PointerPhase::Up, screen(s.point)); break;
        case K::Click: {
            SceneObject* o = FindActiveObject(host.engine(), s.text);
            if (!o) return fail("no active object named '" + s.text + "'");
            glm::vec2 at = ScreenPointOf(host.engine(), *o);
            send(PointerPhase::Move, at);
            send(PointerPhase::Down, at);
            send(PointerPhase::Up, at);
            break;
        }
        case K::Key:
            if (hooks.knownKey && !hooks.knownKey(s.text)) return fail("unknown key '" + s.text + "'");
            host.Key(KeyInput{KeyName(s.text), true});
            frames(1);
            host.Key(KeyInput{KeyName(s.text), false});
            frames(1);
            break;
        case K::Shot: {
            if (!hooks.shot) return fail("pictures cannot be taken here");
            std::string why;
            if (!hooks.shot(s.text, why)) return fail("cannot write " + s.text + ": " + why);
            break;
        }
        case K::Open:
        case K::Hook: {
            const auto& action = s.kind == K::Open ? hooks.open : hooks.hook;
            if (!action) return fail(s.kind == K::Open ? "windows cannot be opened here" : "hooks cannot be run here");
            std::string why;
            if (!action(s.text, why)) return fail(why);
            frames(1);
            break;
        }
        case K::Objects: {
            std::string why;
            if (!WriteWhole(s.text, ShownObjectsJson(ShownObjects(host.engine(), host.ScreenSize())), why))
                return fail("cannot write " + s.text + ": " + why);
            break;
        }
        }
    }
    return true;
}

} // namespace Goldrift
