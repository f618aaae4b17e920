#include "platform/host/ScriptRunner.h"

#include <cmath>

#include "platform/host/GameHost.h"

namespace Goldrift {

bool RunShotScript(GameHost& host, const std::vector<ScriptStep>& steps, const ScriptHooks& hooks, std::string& error) {
    using K = ScriptStep::Kind;
    const int pointer = kMousePointerId;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) host.Frame(hooks.frameSeconds);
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
        }
    }
    return true;
}

} // namespace Goldrift
