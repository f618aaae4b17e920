// LineBehavior: the dots of a line, their visibility, flashing and the burn on selection.
#include <cmath>
#include <optional>
#include <string>

#include "input/Creator.h"
#include "lines/LineBehavior.h"
#include "lines/LineButtonBehavior.h"
#include "lines/LineCreator.h"
#include "lines/LinesController.h"
#include "platform/Engine.h"
#include "platform/render/TextMesh.h"

namespace Zorvan {

using Goldrift::Handle;
using Goldrift::SpriteRenderer;

namespace {

constexpr const char* kFadeEnable = "_FadeEnable";
constexpr float kBurnHold = 1.5f; // seconds the whole line stays lit between the passes
constexpr int kBurnGroup = 3;     // dots lit (or put out) per frame

LinesController* Spares(const LineBehavior& line) { return line.linesController.Get(); }

bool DotsOnDemand(const LineBehavior& line) {
    const LinesController* controller = Spares(line);
    return controller && controller->DotsOnDemand();
}

bool HasDots(const LineBehavior& line) { return line.dotList && !line.dotList->empty(); }

void ApplyFlashing(LineBehavior& line, bool flashing);

// Lays the line's dots along its path, hidden, in its colour (the dot picture is white),
// with one property block per dot filled from its renderer; then the flashing, when known.
void MakeDots(LineBehavior& line, std::optional<bool> flashing) {
    line.dotList = line.CreateDotLine(line.Path(), line.dotSprite, line.dotMaterial, line.dotSortingLayerID,
                                      line.dotSortingOrder, line.dotDistance, false);
    line.mpB.clear();
    if (!line.dotList) return;
    LinesController* spares = Spares(line);
    line.mpB.reserve(line.dotList->size());
    for (const auto& dot : *line.dotList) {
        line.mpB.push_back(spares ? spares->TakeSpareBlock() : Goldrift::MaterialPropertyBlock{});
        if (SpriteRenderer* r = dot.Get()) {
            r->color = line.lineInfoColor;
            r->GetPropertyBlock(line.mpB.back());
        }
    }
    if (flashing && !line.dotList->empty()) ApplyFlashing(line, *flashing);
}

// Sets "_FadeEnable" on every block and hands each to its renderer.
void ApplyFlashing(LineBehavior& line, bool flashing) {
    for (auto& block : line.mpB) block.SetFloat(kFadeEnable, flashing ? 1.0f : 0.0f);
    for (size_t i = 0; i < line.mpB.size() && i < line.dotList->size(); ++i)
        if (SpriteRenderer* r = (*line.dotList)[i].Get()) r->SetPropertyBlock(line.mpB[i]);
}

// Gives a hidden line's dots back to its line set, when that set makes them on demand.
void ReleaseDots(LineBehavior& line) {
    if (!HasDots(line) || !DotsOnDemand(line)) return;
    Spares(line)->GiveBackDots(*line.dotList, line.mpB);
}

} // namespace

void LineBehavior::InitStart(LinesController* controller, bool useLinesControllerMaterial) {
    linesController = controller;

    // The path runs through the window points, in reel order. Points outside a scene
    // (a fixed grid) have no place in the world and are left out.
    path_.clear();
    for (RayCaster* rc : rayCasters) {
        if (Handle<RayCaster>(rc)) path_.push_back(rc->transform().Position());
    }
    // A hand-shaped path, when the line has one, is what the dots follow.
    if (const LineCreator* creator = GetComponent<LineCreator>(); creator && creator->HandlesCount() >= 2)
        path_ = creator->WorldPath();

    if (useLinesControllerMaterial && controller) {
        dotSprite = controller->dotSprite;
        dotMaterial = controller->dotMaterial;
        dotSortingLayerID = controller->dotSortingLayerID;
        dotSortingOrder = controller->dotSortingOrder;
        dotDistance = controller->dotDistance;
    }

    dotList.reset();
    mpB.clear();
    flashing_.reset(); // the renderers' own blocks: not yet set either way
    dotsHidden_ = true;
    // A line set that makes dots on demand gives this line its dots when it is first shown.
    if (!DotsOnDemand(*this)) MakeDots(*this, std::nullopt);

    ResetLineWinning();

    LineButton = GetComponentInChildren<LineButtonBehavior>(true);
    if (LineButtonBehavior* button = LineButton.Get()) {
        buttonPress_ = button->PointerDownEvent.AddListener([this] { ButtonClickHandler(); });
        buttonRefresh_ = ChangeSelectionEvent.AddListener([button = LineButton](bool selected) {
            if (LineButtonBehavior* b = button.Get()) b->Refresh(selected);
        });
    }
}

std::optional<LineBehavior::DotList> LineBehavior::CreateDotLine(const std::vector<glm::vec3>& positions,
                                                                 const Goldrift::SpritePtr& sprite,
                                                                 const Goldrift::MaterialRef& material, int,
                                                                 int sortingOrder, float distance, bool setActive) {
    if (positions.size() < 2) return std::nullopt;
    DotList dots;
    const size_t n = positions.size();
    // Each segment but the last leaves its end to the next one, so shared points get one dot.
    for (size_t i = 0; i + 2 < n; ++i)
        CreateDotLine(dots, sprite, material, positions[i], positions[i + 1], 0, sortingOrder, distance, true, false);
    CreateDotLine(dots, sprite, material, positions[n - 2], positions[n - 1], 0, sortingOrder, distance, true, true);
    for (const auto& dot : dots)
        if (SpriteRenderer* r = dot.Get()) r->sceneObject().SetActive(setActive);
    return dots;
}

void LineBehavior::CreateDotLine(DotList& dList, const Goldrift::SpritePtr& sprite,
                                 const Goldrift::MaterialRef& material, glm::vec3 start, glm::vec3 end,
                                 int sortingLayerID, int sortingOrder, float dist, bool createStartPoint,
                                 bool createEndPoint) {
    LinesController* spares = linesController.Get();
    auto dot = [&](glm::vec3 at) {
        // A spare dot of the line set when there is one, else a new one from the sprite factory.
        SpriteRenderer* r =
            spares ? spares->TakeSpareDot(sceneObject(), sprite, material, at, sortingLayerID, sortingOrder) : nullptr;
        if (r) {
            r->sceneObject().SetActive(true); // as a new one, until the polyline says otherwise
        } else {
            r = Creator::CreateSpriteAtPosition(engine(), &sceneObject(), sprite, material, at, sortingLayerID,
                                                sortingOrder);
            if (r) r->sceneObject().AddComponent<DotLine>();
        }
        dList.emplace_back(r);
    };
    const glm::vec3 d = end - start;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (createStartPoint) dot(start);
    if (length == 0.0f) return;
    // Inner dots split the segment into equal steps close to `dist`; a value exactly halfway
    // goes to the even neighbour (nearbyint in the default rounding mode).
    const int k = dist < length ? static_cast<int>(std::nearbyint(length / dist + 1.0f)) : 2;
    for (int e = 1; e < k - 1; ++e)
        dot(start + (d / length) * (length * static_cast<float>(e) / static_cast<float>(k - 1)));
    if (createEndPoint) dot(end);
}

void LineBehavior::ShowWinAmount(int coins) {
    Goldrift::SceneObject* label = winAmountLabel.Get();
    if (!label) return;
    if (auto* text = label->GetComponentInChildren<Goldrift::TextMesh>(true)) text->text = std::to_string(coins);
    label->SetActive(true);
}

void LineBehavior::HideWinAmount() {
    if (Goldrift::SceneObject* label = winAmountLabel.Get()) label->SetActive(false);
}

void LineBehavior::SetLineVisible(bool visible) {
    if (!visible) {
        if (!dotList || dotsHidden_) return;
        for (const auto& dot : *dotList)
            if (SpriteRenderer* r = dot.Get()) r->sceneObject().SetActive(false);
        dotsHidden_ = true;
        ReleaseDots(*this);
        return;
    }
    if (!HasDots(*this) && DotsOnDemand(*this)) MakeDots(*this, flashing_);
    if (!dotList) return;
    for (const auto& dot : *dotList)
        if (SpriteRenderer* r = dot.Get()) r->sceneObject().SetActive(true);
    dotsHidden_ = false;
}

void LineBehavior::SetLineRenderOrder(int order) {
    dotSortingOrder = order; // for dots made later
    if (!dotList) return;
    for (const auto& dot : *dotList)
        if (SpriteRenderer* r = dot.Get()) r->sortingOrder = order;
}

void LineBehavior::LineFlashing(bool flashing) {
    if (flashing_ == flashing) return;
    if (!HasDots(*this) || mpB.empty()) {
        // Dots made later take it up.
        if (DotsOnDemand(*this) && path_.size() >= 2) flashing_ = flashing;
        return;
    }
    flashing_ = flashing;
    ApplyFlashing(*this, flashing);
}

void LineBehavior::LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack) {
    burnCancel = !burn;
    if (burnRoutine_.Running()) StopRoutine(burnRoutine_);
    burnRoutine_ = {};
    SetLineVisible(false);
    if (!burn) return;
    if (isSelected_ && !HasDots(*this) && DotsOnDemand(*this)) MakeDots(*this, flashing_);
    // Without dots (or out of play) the burn has nothing to show and reports at once.
    if (!isSelected_ || !dotList) {
        if (completeCallBack) completeCallBack();
        return;
    }
    dotsHidden_ = false; // the burn switches dots on and off
    burnRoutine_ = StartRoutine(LineBurnC(kBurnGroup, burnDelay, std::move(completeCallBack)));
}

Goldrift::Routine LineBehavior::LineBurnC(int dotCount, float, std::function<void()> completeCallBack) {
    Goldrift::Engine& eng = engine();
    const int count = dotList ? static_cast<int>(dotList->size()) : 0;
    for (int pass = 0; pass < 2 && count > 0 && isSelected_ && !burnCancel; ++pass) {
        for (int i = 0; i < dotCount + count && !burnCancel && isSelected_; i += dotCount) {
            // The list is read afresh: a line set that makes dots on demand may have taken them back.
            for (int j = i; j < i + dotCount && j < count && dotList && j < static_cast<int>(dotList->size()); ++j) {
                if (SpriteRenderer* r = (*dotList)[j].Get()) {
                    Goldrift::SceneObject& o = r->sceneObject();
                    o.SetActive(!o.ActiveSelf());
                }
            }
            if (i + dotCount > count) break;
            // One group per drawn frame. The frame loop draws after its end-of-frame phase,
            // so a group lit now shows in this frame (or the next one, between frames) and
            // the next group waits for the frame after that.
            const uint64_t shownIn = eng.Clock().frameCount + (eng.InFrame() ? 0 : 1);
            do {
                co_await Goldrift::NextFrame{};
            } while (eng.Clock().frameCount <= shownIn);
        }
        co_await Goldrift::WaitForSeconds(kBurnHold);
    }
    // Erased in full: the line is hidden again, and gives its dots back when made on demand.
    bool allHidden = true;
    if (dotList)
        for (const auto& dot : *dotList)
            if (const SpriteRenderer* r = dot.Get(); r && r->sceneObject().ActiveSelf()) allHidden = false;
    if (allHidden) {
        dotsHidden_ = true;
        ReleaseDots(*this);
    }
    if (completeCallBack) completeCallBack();
}

} // namespace Zorvan
