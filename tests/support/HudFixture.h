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

    explicit HudWorld(MachineFile file = TestMachine()) : machine(std::move(file)) {
        engine.SetPrefs(Goldrift::OpenSqlitePrefs(dir.File("prefs.db")));
        SlotPlayerSettings settings;
        settings.saveData = true;
        scene = BuildMachineScene(engine, machine, settings);
        gui = &BuildSlotWindows(engine, machine);
        hud = &BuildSlotHud(engine, *scene.controller, scene.lines, machine, gui);
        StopAt(*scene.controller, kLose);
        Frames(1);
    }
    SlotController& c() { return *scene.controller; }
    SlotPlayer& Player() { return *SlotPlayer::Instance(); }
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

// What is wrong with the layout of `objects` on a `screen` of pixels: every object that shows
// and takes presses must lie on the screen, and no two of them may overlap.
inline std::vector<std::string> LayoutProblems(const std::vector<Goldrift::ShownObject>& objects, glm::ivec2 screen) {
    constexpr float kSlack = 0.5f; // rounding of the listed rectangles
    std::vector<const Goldrift::ShownObject*> shown;
    for (const auto& o : objects)
        if (o.visible && o.interactable) shown.push_back(&o);
    std::vector<std::string> problems;
    auto rect = [](const Goldrift::ShownObject& o) {
        return fmt::format("{} ({} {} {}x{})", o.name, o.x, o.y, o.w, o.h);
    };
    for (const auto* o : shown) {
        if (o->x < -kSlack || o->y < -kSlack || o->x + o->w > float(screen.x) + kSlack ||
            o->y + o->h > float(screen.y) + kSlack)
            problems.push_back("off the screen: " + rect(*o));
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const auto &a = *shown[i], &b = *shown[j];
            const float dx = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
            const float dy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
            if (dx > kSlack && dy > kSlack) problems.push_back("overlap: " + rect(a) + " and " + rect(b));
        }
    }
    return problems;
}

} // namespace machinetest
