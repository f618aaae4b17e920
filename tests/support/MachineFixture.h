#pragma once
// A machine scene of one of the shipped machine files on the headless engine, with the real
// preference store in a temporary folder, stepped with the fixed frame step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessEngine.h"
#include "player/SlotPlayer.h"
#include "slot/MachineScene.h"
#include "slot/SlotController.h"
#include "support/ShippedMachines.h"
#include "support/TestStore.h"

namespace machinetest {

using namespace Zorvan;
using Goldrift::HeadlessEngine;

inline std::string MachinePath(const std::string& file) { return (testsupport::MachinesDir() / file).string(); }

// The shipped machine files by name (no folder).
inline std::vector<std::string> MachineFiles() {
    std::vector<std::string> files;
    for (const std::string& path : testsupport::ShippedMachinePaths())
        files.push_back(std::filesystem::path(path).filename().string());
    return files;
}

inline MachineFile LoadMachine(const std::string& file) {
    auto loaded = LoadMachineFile(MachinePath(file));
    if (!loaded.value) {
        ADD_FAILURE() << file << ": " << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
        return {};
    }
    return *loaded.value;
}

// The symbol a reel stopped at order position r shows in window point `row` (0 = top).
inline int Predicted(const std::vector<int>& strip, int rows, int r, int row) {
    const int fromBottom = rows - 1 - row;
    return strip[static_cast<size_t>((r + fromBottom) % static_cast<int>(strip.size()))];
}

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Goldrift::HeadlessOptions options;
        options.prefs = Goldrift::OpenSqlitePrefs(dir.File("prefs.db"));
        engine = std::make_unique<HeadlessEngine>(std::move(options));
    }
    void TearDown() override { engine.reset(); }

    // Builds `file` (changed by `edit` first) and runs the first frame, which starts it.
    SlotController& Build(const std::string& file, const std::function<void(MachineFile&)>& edit = {}) {
        machine = LoadMachine(file);
        if (edit) edit(machine);
        scene = BuildMachineScene(*engine, machine, playerSettings);
        engine->RunFrames(1);
        return *scene.controller;
    }
    SlotPlayer& Player() { return *SlotPlayer::Instance(*engine); }

    // Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0, float dt = HeadlessEngine::kFrameStep) {
        for (double t = 0; t < seconds; t += dt) {
            if (done()) return true;
            engine->RunFrames(1, dt);
        }
        return done();
    }

    testsupport::TempDir dir;
    std::unique_ptr<HeadlessEngine> engine;
    MachineFile machine;
    SlotPlayerSettings playerSettings;
    Zorvan::MachineScene scene;
};

} // namespace machinetest
