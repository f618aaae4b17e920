#pragma once
// The machine screen as the machine scenes build it (BuildMachineScene, BuildSlotWindows,
// BuildSlotHud) on the headless engine run by the real frame host, with taps and keys by
// name, and the layout check shared by the HUD's tests: what a player can press lies on the
// screen and no two such things overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/machine/MachineLoader.h"
#include "platform/host/GameHost.h"
#include "platform/host/ShownObjects.h"
#include "platform/ui/Button.h"
#include "support/LayoutCheck.h"
#include "support/SceneFixture.h"
#include "support/ShippedMachines.h"
#include "support/TestMachine.h"
#include "ui/hud/SlotHudBuilder.h"
#include "ui/hud/SlotMenuController.h"
#include "ui/windows/GuiController.h"
#include "ui/windows/WarningMessController.h"

namespace machinetest {

struct HudWorld : Goldrift::Testing::SceneFixture {
    testsupport::TempDir dir;
    MachineFile machine;
    Zorvan::MachineScene scene;
    GuiController* gui = nullptr;
    SlotMenuController* hud = nullptr;

    // `minWin` 0: the game's own (5000); 1 makes every paying spin a big win.
    explicit HudWorld(MachineFile file = TestMachine(), int minWin = 0) : machine(std::move(file)) {
        engine.SetPrefs(Goldrift::OpenSqlitePrefs(dir.File("prefs.db")));
        SlotPlayerSettings settings;
        settings.saveData = true;
        if (minWin > 0) settings.minWin = minWin;
        scene = BuildMachineScene(engine, machine, settings);
        gui = &BuildSlotWindows(engine, machine);
        hud = &BuildSlotHud(engine, *scene.controller, scene.lines, machine, gui);
        StopAt(*scene.controller, kLose);
        Frames(1);
    }
    SlotController& c() { return *scene.controller; }
    SlotPlayer& Player() { return *SlotPlayer::Instance(engine); }
    static std::string TextOf(const Goldrift::Handle<Goldrift::Text>& text) { return text ? text->text : "(none)"; }
    Goldrift::Button* ButtonOf(const char* name) {
        Goldrift::SceneObject* o = Goldrift::FindActiveObject(engine, name);
        return o ? o->GetComponent<Goldrift::Button>() : nullptr;
    }
    glm::vec2 At(const char* name) {
        Goldrift::SceneObject* o = Goldrift::FindActiveObject(engine, name);
        EXPECT_NE(o, nullptr) << name;
        return o ? Goldrift::ScreenPointOf(engine, *o) : glm::vec2(-1.0f);
    }
    void Click(const char* name) {
        const glm::vec2 at = At(name);
        Down(at.x, at.y);
        Frames(1);
        Up(at.x, at.y);
        Frames(1);
    }
    // Holds the pointer on `name` for `seconds`, then lets go.
    void Hold(const char* name, float seconds) {
        const glm::vec2 at = At(name);
        Down(at.x, at.y);
        Seconds(seconds);
        Up(at.x, at.y);
        Frames(1);
    }
    void Key(const char* name) {
        host.Key({Goldrift::KeyName(name), true});
        Frames(1);
        host.Key({Goldrift::KeyName(name), false});
        Frames(1);
    }
    // The message of the message window open now; "" when none is.
    std::string Message() {
        for (const auto& w : gui->PopupsList)
            if (auto* box = dynamic_cast<WarningMessController*>(w.Get())) return box->Message();
        return "";
    }
};

inline MachineFile LoadShipped(const std::string& path) {
    auto loaded = LoadMachineFile(path, std::string(GOLDRIFT_SOURCE_DIR) + "/data");
    EXPECT_TRUE(loaded.value) << path;
    return loaded.value ? *loaded.value : MachineFile{};
}

inline MachineFile Frost() { return LoadShipped((testsupport::MachinesDir() / "frost.json").string()); }

using testsupport::LayoutProblems;

} // namespace machinetest
