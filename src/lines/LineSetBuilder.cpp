#include "lines/LineSetBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "lines/LineButtonBehavior.h"
#include "lines/LineButtonLayout.h"
#include "lines/LineCreator.h"
#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace Zorvan {

using namespace Goldrift;

namespace {

// The window's extent, read from the window points.
struct WindowBox {
    // The limits start inverted, so the first point measured replaces both; they mean nothing
    // while empty is true.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    float rowStep = 1.0f; // distance between two rows of a reel
    bool empty = true;
};

// Takes the bounds of all points that are in a scene, and the smallest vertical gap between
// neighbours on a reel as the row step. With no such gap, as with one row per reel, the step stays
// 1.
WindowBox MeasureWindow(const std::vector<ReelWindow*>& reels) {
    WindowBox box;
    float step = std::numeric_limits<float>::max();
    for (const ReelWindow* reel : reels) {
        if (!reel) continue;
        const auto& points = reel->RayCasters();
        for (size_t j = 0; j < points.size(); ++j) {
            if (!Handle<RayCaster>(points[j])) continue;
            const glm::vec3 p = points[j]->transform().Position();
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
            box.empty = false;
            if (j > 0 && Handle<RayCaster>(points[j - 1])) {
                const float dy = std::abs(points[j - 1]->transform().Position().y - p.y);
                // Points at the same height are skipped, since a zero step would shrink everything
                // scaled by it to nothing.
                if (dy > 0.0f) step = std::min(step, dy);
            }
        }
    }
    if (step != std::numeric_limits<float>::max()) box.rowStep = step;
    return box;
}

// The world point of a handle (reel, row) in window units: 1 is the first reel's centre or
// the top row, fractions lie between them, and values beyond the ends continue their spacing.
glm::vec3 HandlePoint(const std::vector<ReelWindow*>& reels, const WindowBox& box, float reel, float row) {
    std::vector<float> xs;
    float z = box.min.z;
    for (const ReelWindow* r : reels) {
        if (!r || r->RayCasters().empty() || !Handle<RayCaster>(r->RayCasters()[0])) continue;
        const glm::vec3 p = r->RayCasters()[0]->transform().Position();
        xs.push_back(p.x);
        z = p.z;
    }
    float x = box.min.x;
    if (xs.size() == 1) x = xs[0];
    if (xs.size() >= 2) {
        const float at = reel - 1.0f;
        const int i = std::clamp(static_cast<int>(std::floor(at)), 0, static_cast<int>(xs.size()) - 2);
        x = xs[i] + (xs[i + 1] - xs[i]) * (at - static_cast<float>(i));
    }
    return {x, box.max.y - (row - 1.0f) * box.rowStep, z};
}

// The size applies only to the default picture; a given sprite is returned as it is.
Goldrift::SpritePtr OrDefault(const Goldrift::SpritePtr& sprite, const char* path, float size) {
    return sprite ? sprite : MakeSprite(path, {size, size});
}

// A button for line `number` at full size `size`; the layout places it (and its win amount).
void AddButton(Engine& engine, SceneObject& line, const LineSetLook& look, const WindowBox& box, float size, int number,
               LineButtonLayout& layout) {
    const float x = box.min.x, y = 0.5f * (box.min.y + box.max.y);
    SceneObject& button = engine.CreateObject("LineButton " + std::to_string(number), &line);
    button.transform().SetPosition({x, y, box.min.z});
    auto& renderer = button.AddComponent<SpriteRenderer>();
    renderer.sortingOrder = look.buttonSortingOrder;
    button.AddComponent<BoxCollider2D>(glm::vec2(size, size));
    button.AddComponent<LineButtonBehavior>(OrDefault(look.buttonNormal, "art/common/line_button.svg", size),
                                            OrDefault(look.buttonPressed, "art/common/line_button_pressed.svg", size));
    renderer.sprite = button.GetComponent<LineButtonBehavior>()->normalSprite;

    SceneObject& label = engine.CreateObject("Label", &button);
    label.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto& text = label.AddComponent<TextMesh>();
    text.text = std::to_string(number);
    text.lineHeight = 0.5f * size;
    text.bold = true;
    text.role = FontRole::Display;
    text.sortingOrder = look.buttonSortingOrder + 1;

    // The two button pictures differ little at phone size: a selected line is lit (the disc
    // at full brightness, a white label), an unselected one dim (the disc at 40 %, a muted
    // label that still reads on it), so the selected run reads at a glance by brightness.
    auto show = [disc = Handle<SpriteRenderer>(&renderer), label = Handle<TextMesh>(&text)](bool selected) {
        if (SpriteRenderer* d = disc.Get()) d->color = selected ? Color::White() : Color{0.4f, 0.4f, 0.44f, 1.0f};
        if (TextMesh* t = label.Get()) t->color = selected ? Color::Hex(0xfffbe8) : Color::Hex(0xa89a80);
    };
    show(false);
    line.GetComponent<LineBehavior>()->ChangeSelectionEvent.AddPermanentListener(show);

    // What the line pays, on a dark plate toward the reels, in the line's colour; shown during
    // the line's turn of the win show.
    SceneObject& amount = engine.CreateObject("WinAmount " + std::to_string(number), &line);
    amount.transform().SetPosition({x, y, box.min.z - 0.05f});
    auto& plate = amount.AddComponent<SpriteRenderer>();
    plate.sprite = MakeSprite("art/common/panel.svg", {2.2f * size, 1.1f * size});
    plate.sortingOrder = look.buttonSortingOrder + 2;
    SceneObject& amountText = engine.CreateObject("Amount", &amount);
    auto& figure = amountText.AddComponent<TextMesh>();
    figure.lineHeight = 0.75f * size;
    figure.bold = true;
    figure.role = FontRole::Display;
    figure.effect = TextEffect::Outline;
    figure.color = LineColor(number);
    figure.sortingOrder = look.buttonSortingOrder + 3;
    amount.SetActive(false);
    line.GetComponent<LineBehavior>()->winAmountLabel = &amount;
    layout.buttons.push_back({&button, &amount});
}

} // namespace

Color LineColor(int number) {
    // Saturated, so that no line reads as the white of a sparkle or a highlight.
    static constexpr std::array<uint32_t, 10> kColors{0xffd23c, 0xff4040, 0x40c8ff, 0x5cff4a, 0xff5ae0,
                                                      0xff9a20, 0x9a6aff, 0x20ffc0, 0xff7a9a, 0xc8ff30};
    return Color::Hex(kColors[static_cast<size_t>(std::max(number - 1, 0)) % kColors.size()]);
}

LinesController& BuildLineSet(Engine& engine, SceneObject& parent, const MachineFile& file,
                              const std::vector<ReelWindow*>& reels, const LineSetLook& look) {
    const WindowBox box = MeasureWindow(reels);
    SceneObject& object = engine.CreateObject("LinesController", &parent);
    auto& controller = object.AddComponent<LinesController>(file.linesController, file.createAllPossibleLines);
    controller.reels = reels;

    const float dotSize = look.dotSize * box.rowStep;
    const Goldrift::SpritePtr fileDot = file.linesController.dotSprite.IsSet()
                                            ? MakeSprite(file.linesController.dotSprite.path, {dotSize, dotSize})
                                            : Goldrift::SpritePtr{};
    controller.dotSprite = look.dotSprite ? look.dotSprite : fileDot;
    if (!controller.dotSprite) controller.dotSprite = MakeSprite("art/common/line_dot.svg", {dotSize, dotSize});
    controller.dotMaterial = look.dotMaterial;
    if (!controller.dotMaterial) {
        controller.dotMaterial = std::make_shared<Material>("LineDot");
        controller.dotMaterial->SetFloat("_FadePeriod", 0.6f);
        controller.dotMaterial->SetFloat("_FadeMin", 0.35f);
    }
    controller.dotSortingLayerID = look.dotSortingLayerID;
    controller.dotSortingOrder = look.dotSortingOrder;
    if (file.createAllPossibleLines || box.empty) return controller;

    // Authored lines: a numbered button each, placed around the window for the screen's shape
    // (LineButtonLayout.h); until a screen asks, as for a lying one.
    const int count = static_cast<int>(file.lines.size());
    // The pictures are made at the larger size; the layout scales them down to the other.
    const float buttonSize = std::max(look.buttonSize, look.uprightSideButtonSize) * box.rowStep;
    auto& layout = object.AddComponent<LineButtonLayout>();
    layout.pointsMin = box.min;
    layout.pointsMax = box.max;
    layout.rowStep = box.rowStep;
    layout.frame = look.frame;
    layout.fullSize = look.buttonSize * box.rowStep;
    layout.uprightSideSize = look.uprightSideButtonSize * box.rowStep;
    layout.madeSize = buttonSize;
    for (int k = 0; k < count; ++k) {
        std::vector<RayCaster*> points(reels.size(), nullptr);
        for (size_t i = 0; i < reels.size() && i < file.lines[k].size(); ++i) {
            const int row = file.lines[k][i];
            if (reels[i] && row >= 1 && row <= static_cast<int>(reels[i]->RayCasters().size()))
                points[i] = reels[i]->RayCasters()[row - 1];
        }
        LineBehavior& line = controller.CreateLine(points, k + 1);
        line.dotSprite = controller.dotSprite;
        line.dotMaterial = controller.dotMaterial;
        line.dotSortingLayerID = controller.dotSortingLayerID;
        line.dotSortingOrder = controller.dotSortingOrder;
        line.dotDistance = look.dotSpacing * box.rowStep;
        line.lineInfoColor = LineColor(k + 1);
        line.lineInfoBGColor = Goldrift::Color::Hex(0x3a2a50); // the cells a line's picture leaves out
        if (k < static_cast<int>(file.lineHandles.size()) && file.lineHandles[k].size() >= 2) {
            // The file's hand-shaped path, in the line's own space.
            auto& creator = line.sceneObject().AddComponent<LineCreator>();
            for (const auto& handle : file.lineHandles[k])
                creator.handlesPositions.push_back(
                    line.transform().InverseTransformPoint(HandlePoint(reels, box, handle[0], handle[1])));
            creator.curveCreated = true;
        }
        AddButton(engine, line.sceneObject(), look, box, buttonSize, k + 1, layout);
    }
    layout.Arrange(false);
    return controller;
}

} // namespace Zorvan
