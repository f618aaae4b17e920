#pragma once
// The game's own steps of the shot script: `open WINDOW` opens a window of the scene's window
// manager with sample contents, `hook NAME` runs a machine hook as a winning pay-table entry
// does. docs/shot-script.md lists the names.
#include <string>

namespace Goldrift {
class Engine;
}

namespace Goldrift::App {

// Opens the window `name` on `engine`'s screen shown now; false with `error` set for a name
// that is no window, or a window this screen has not got.
bool OpenScriptWindow(Engine& engine, const std::string& name, std::string& error);
// Runs the machine hook `name`; false with `error` set for a name that is no hook, or on a
// screen without a machine.
bool RunScriptHook(Engine& engine, const std::string& name, std::string& error);

} // namespace Goldrift::App
