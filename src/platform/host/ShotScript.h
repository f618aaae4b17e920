#pragma once
// The input script of `goldrift shot`: one step a line, '#' starts a comment.
//   wait SECONDS | frames N | tap X Y | press X Y | drag X Y | release X Y
//   click NAME | key NAME | shot FILE.png | objects FILE | texts FILE | open WINDOW | hook NAME
// Points and the rectangles `objects` writes are screen pixels as the PNG shows them:
// origin top-left, y down.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Goldrift {

struct ScriptStep {
    enum class Kind { Wait, Frames, Tap, Press, Drag, Release, Click, Key, Shot, Objects, Texts, Open, Hook };
    Kind kind = Kind::Frames;
    int line = 0;       // 1-based line in the script
    float seconds = 0;  // wait
    int frames = 0;     // frames
    glm::vec2 point{0}; // tap, press, drag, release
    std::string text;   // click: object name; key: key name; shot, objects: file; open: window; hook: hook
};

// The steps of `script`, or nullopt with `error` naming the line and what is wrong.
std::optional<std::vector<ScriptStep>> ParseShotScript(std::string_view script, std::string& error);

} // namespace Goldrift
