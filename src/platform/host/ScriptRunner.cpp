/*
 * Plays parsed steps on a host in order, each one acting on the state the steps before it left
 * behind. Pointer, key and window steps hand their input to the host and then run frames, so the
 * game has reacted by the time the next step is checked. Picture and list steps run no frame and
 * record the screen as it stands. The first failure ends the run with its script line in the
 * error, and a stop request is remembered across steps in one shared flag.
 */
#include "platform/host/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "platform/host/GameHost.h"
#include "platform/host/ShownObjects.h"

namespace Goldrift {

namespace {

// Writes `text` to `file` whole or not at all (through a file of this process beside it).
bool WriteWhole(const std::string& file, const std::string& text, std::string& error) {
    // The process id keeps two processes that write the same file apart, and staying in the
    // target's folder keeps the rename below within one file system.
    const std::string tmp = file + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) out << text;
        // Closing flushes what is still buffered, so a full disk shows up in the test below and
        // not after the rename.
        if (out) out.close();
        if (!out) {
            // Read errno first: the remove that follows may change it.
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

// The names of what takes a press on the screen now, each once, in the `objects` order; a
// numbered series ("LineButton 1" to "LineButton 20") as its first and last ("LineButton 1..20").
std::string PressableNames(GameHost& host) {
    struct Series {
        std::string stem, first, last;
        long low = 0, high = 0;
        int count = 0;
    };
    std::vector<Series> names;
    for (const ShownObject& o : ShownObjects(host.engine(), host.ScreenSize())) {
        if (!o.interactable) continue;
        // For a name of digits alone, find_last_not_of gives npos and adding 1 wraps to 0, so the
        // name counts as unnumbered. "LineButton 12" gives 11, hence the stem "LineButton " and
        // the number 12.
        const size_t digits = o.name.find_last_not_of("0123456789") + 1;
        const bool numbered = digits > 0 && digits < o.name.size();
        const std::string stem = numbered ? o.name.substr(0, digits) : o.name;
        const long n = numbered ? std::strtol(o.name.c_str() + digits, nullptr, 10) : 0;
        auto it = std::find_if(names.begin(), names.end(), [&](const Series& s) { return s.stem == stem; });
        if (it == names.end()) {
            names.push_back({stem, o.name, o.name, n, n, 1});
            continue;
        }
        if (it->first == o.name || it->last == o.name) continue;
        ++it->count;
        // Members may come in any order: 5, 3, 9 ends with 3 as first and 9 as last.
        if (n < it->low) it->low = n, it->first = o.name;
        if (n > it->high) it->high = n, it->last = o.name;
    }
    if (names.empty()) return "nothing";
    std::string out;
    for (const Series& s : names) {
        out += out.empty() ? "" : ", ";
        // Two members are written out in full. From three on only the ends show, so 1, 5 and 20
        // also read as "1..20", gaps and all.
        if (s.count == 1)
            out += s.first;
        else if (s.count == 2)
            out += s.first + ", " + s.last;
        else
            out += s.first + ".." + s.last.substr(s.stem.size());
    }
    return out;
}

} // namespace

// Steps done before a failing one keep their effect; nothing is undone.
bool RunShotScript(GameHost& host, const std::vector<ScriptStep>& steps, const ScriptHooks& hooks, std::string& error) {
    using K = ScriptStep::Kind;
    const int pointer = kMousePointerId;
    bool stopped = false;
    auto frames = [&](int n) {
        // Once set, `stopped` stays set and the hook is not asked again. A count of 0 runs no
        // frame and does not ask either.
        for (int i = 0; i < n && !(stopped = stopped || (hooks.stopped && hooks.stopped())); ++i) {
            host.Frame(hooks.frameSeconds);
            if (hooks.afterFrame) hooks.afterFrame();
        }
    };
    // Script points are as the picture shows them (top-left origin); the game's are bottom-left.
    auto screen = [&](glm::vec2 p) { return glm::vec2(p.x, float(host.ScreenSize().y) - p.y); };
    // Each phase gets a frame of its own, so the game handles a move before the press that follows
    // it.
    auto send = [&](PointerPhase phase, glm::vec2 at) {
        host.Pointer(PointerInput{phase, pointer, at});
        frames(1);
    };
    for (const ScriptStep& s : steps) {
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(s.line) + ": " + what;
            return false;
        };
        // A stop that came during the previous step is reported here, under the line of the step
        // that did not run.
        if (stopped) return fail("stopped");
        // A point is on the picture, or the step means nothing.
        const glm::ivec2 size = host.ScreenSize();
        // The right and bottom edges are outside: on a screen 1280 wide, x 1279.5 passes and 1280
        // fails.
        if ((s.kind == K::Tap || s.kind == K::Press || s.kind == K::Drag || s.kind == K::Release) &&
            !(s.point.x >= 0 && s.point.y >= 0 && s.point.x < float(size.x) && s.point.y < float(size.y)))
            return fail(fmt::format("the point {} {} is off the {}x{} screen", s.point.x, s.point.y, size.x, size.y));
        switch (s.kind) {
        // Part of a frame counts as a whole one: 0.51 s at 60 frames a second is 30.6, so 31. The
        // small slack keeps 0.5 s at 30 when the float division lands just above it.
        case K::Wait: frames(int(std::ceil(s.seconds / hooks.frameSeconds - 1e-4f))); break;
        case K::Frames: frames(s.frames); break;
        case K::Tap:
            send(PointerPhase::Move, screen(s.point));
            send(PointerPhase::Down, screen(s.point));
            send(PointerPhase::Up, screen(s.point));
            break;
        // The pointer stays down over later steps until a release, so waits and drags can come
        // between.
        case K::Press: send(PointerPhase::Down, screen(s.point)); break;
        case K::Drag: send(PointerPhase::Move, screen(s.point)); break;
        case K::Release: send(PointerPhase::Up, screen(s.point)); break;
        case K::Click: {
            SceneObject* o = FindActiveObject(host.engine(), s.text);
            if (!o)
                return fail("no active object named '" + s.text + "' (on the screen now: " + PressableNames(host) +
                            ")");
            // Taken once, so move, press and release share one point even if the object moves
            // meanwhile. It goes out without `screen`, being used as a point in the game's own
            // coordinates.
            glm::vec2 at = ScreenPointOf(host.engine(), *o);
            send(PointerPhase::Move, at);
            send(PointerPhase::Down, at);
            send(PointerPhase::Up, at);
            break;
        }
        case K::Key:
            if (hooks.knownKey && !hooks.knownKey(s.text)) return fail("unknown key '" + s.text + "'");
            // Down and up are a frame apart, so one key step takes two frames.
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
        case K::Texts: {
            // The list, and beside it the screen drawn without its texts: what lies behind them.
            if (!hooks.shot) return fail("pictures cannot be taken here");
            std::string why;
            if (!WriteWhole(s.text, ShownTextsJson(ShownTexts(host.engine(), host.ScreenSize())), why))
                return fail("cannot write " + s.text + ": " + why);
            // Must come after the list is written, since ShownTexts skips disabled texts. Leaving
            // the case, by the failing return too, turns them back on.
            const TextsHidden hidden(host.engine());
            if (!hooks.shot(s.text + ".png", why)) return fail("cannot write " + s.text + ".png: " + why);
            break;
        }
        }
    }
    // A stop during the last step has no later step to report it, so it is caught here, without a
    // line number.
    if (stopped) error = "stopped";
    return !stopped;
}

} // namespace Goldrift
