#pragma once
// Plays a shot script on a host: steps frames, presses and releases pointers, presses
// keys, takes pictures and lists the pressable objects (ShownObjects.h), stopping at the
// first step that cannot be done.
#include <functional>
#include <string>
#include <vector>

#include "platform/host/ShotScript.h"

namespace Goldrift {

class GameHost;

struct ScriptHooks {
    float frameSeconds = 1.0f / 60.0f;
    // Whether a key name is known (the SDL backend's list); null accepts every name.
    std::function<bool(std::string_view)> knownKey;
    // Writes the screen to a file; false with `error` set when it could not.
    std::function<bool(const std::string& file, std::string& error)> shot;
    // Runs after every frame the script steps (null: nothing), e.g. to mix that frame's sound.
    std::function<void()> afterFrame;
    // The game's actions: opens the window named `name`, or runs the machine hook `name`;
    // false with `error` set when there is no such window or hook here. Null: the step fails.
    std::function<bool(const std::string&name, std::string&error)> open, hook;
    // Asked before every frame: true stops the script there (a signal came); RunShotScript
    // then fails with "stopped".
    std::function<bool()> stopped;
};

// Runs `steps`; false with `error` naming the line when a step fails.
bool RunShotScript(GameHost& host, const std::vector<ScriptStep>& steps, const ScriptHooks& hooks, std::string& error);

} // namespace Goldrift
