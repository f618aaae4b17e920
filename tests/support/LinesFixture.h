#pragma once
// A machine window for the line tests, run by the real frame host: a camera, a touch pad
// over the whole screen, the player on the SQLite store in a scratch folder, and reels of
// tiles under window points (tiles with colliders, so the points find them through the
// physics query as on a drum). The line set is built from a machine file onto it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "engine/reels/SlotSymbol.h"
#include "input/TouchPad.h"
#include "lines/LineButtonBehavior.h"
#include "lines/LineSetBuilder.h"
#include "lines/LinesController.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "player/SlotPlayer.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace linestest {

using namespace Goldrift;
using namespace Zorvan;

inline constexpr float kRowStep = 3.5f; // tile height plus gap, as on the drums

inline std::string DataPath(const std::string& file) { return std::string(GOLDRIFT_SOURCE_DIR) + "/data/" + file; }

inline MachineFile LoadMachine(const std::string& file) {
    auto loaded = LoadMachineFile(DataPath(file));
    EXPECT_TRUE(loaded.report.Ok()) << file;
    return loaded.value.value_or(MachineFile{});
}

// A machine file with `count` straight lines over a 3x5 window (rows 1, 2, 3, 1, 2, ...).
inline MachineFile StraightLines(int count) {
    MachineFile file;
    file.rows = 3;
    file.reelsCount = 5;
    for (int k = 0; k < count; ++k) file.lines.push_back(std::vector<int>(5, k % 3 + 1));
    return file;
}

struct LinesWorld : Testing::SceneFixture {
    testsupport::TempDir dir;
    SlotPlayer* player = nullptr;
    SceneObject* machine = nullptr; // where the spin controller would be
    std::vector<std::unique_ptr<ReelWindow>> reelWindows;
    std::vector<ReelWindow*> reels;
    LinesController* lines = nullptr;
    std::vector<int> reported; // the counts the player was told, in order

    LinesWorld() {
        engine.SetPrefs(OpenSqlitePrefs(dir.File("prefs.db")));
        SceneObject& cam = engine.CreateObject("Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = 8.0f;
        SceneObject& surface = MakeImage(MakeCanvas(), "TouchPad", {0, 0}, {1280, 720});
        surface.GetComponent<Image>()->color = Color::Clear();
        surface.AddComponent<TouchPad>();
        player = &engine.CreateObject("Player").AddComponent<SlotPlayer>();
        player->ChangeSelectedLinesEvent.AddPermanentListener([this](int count) { reported.push_back(count); });
        machine = &engine.CreateObject("SlotController");
    }

    // Reels of `rows` tiles each, centred on the origin; tile ids count up reel by reel.
    void Window(int reelsCount, int rows) {
        for (int i = 0; i < reelsCount; ++i) {
            std::vector<RayCaster*> points;
            for (int j = 0; j < rows; ++j) {
                const glm::vec3 at{(i - (reelsCount - 1) * 0.5f) * kRowStep, ((rows - 1) * 0.5f - j) * kRowStep, 0.0f};
                SceneObject& tile = engine.CreateObject("Tile", machine);
                tile.transform().SetPosition(at);
                tile.AddComponent<BoxCollider2D>(glm::vec2(3.0f, 3.0f));
                tile.AddComponent<SpriteRenderer>();
                tile.AddComponent<SlotSymbol>(i * rows + j);
                SceneObject& point = engine.CreateObject("RayCaster", machine);
                point.transform().SetPosition(at);
                points.push_back(&point.AddComponent<RayCaster>());
            }
            reelWindows.push_back(std::make_unique<ReelWindow>(points));
            reels.push_back(reelWindows.back().get());
        }
    }

    // The line set of `file` on a window of its layout, started.
    LinesController& Build(const MachineFile& file) {
        if (reels.empty()) Window(file.reelsCount, file.rows);
        lines = &BuildLineSet(engine, *machine, file, reels);
        Frames(1);
        reported.clear();
        return *lines;
    }

    LineBehavior& Line(int number) { return *lines->lines.at(number - 1).Get(); }

    std::vector<int> Selected() const {
        std::vector<int> numbers;
        for (const auto& line : lines->lines)
            if (line->IsSelected()) numbers.push_back(line->number);
        return numbers;
    }

    // A finger press and release on the button of line `number`.
    void Tap(int number) {
        const glm::vec2 at = ScreenPointOf(engine, Line(number).LineButton->sceneObject());
        Down(at.x, at.y, 0);
        Up(at.x, at.y, 0);
        Frames(1);
    }

    static int VisibleDots(const LineBehavior& line) {
        int visible = 0;
        if (line.dotList)
            for (const auto& dot : *line.dotList) visible += dot->sceneObject().ActiveSelf() ? 1 : 0;
        return visible;
    }
};

inline std::vector<int> Lines(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
    return numbers;
}

} // namespace linestest
