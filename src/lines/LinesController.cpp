/*
 * Builds a machine's list of pay lines, changes which of them are selected, and lends out the dots
 * they are drawn with. Start builds first and selects second, because the selection methods work
 * on the sorted list that BuildLines fills. Each selection change goes line by line through
 * SetSelected, after which the count is updated and passed to the player. Hidden lines hand their
 * dots and property blocks to a shared store, from which the next line shown can draw.
 */
#include "lines/LinesController.h"

#include <algorithm>
#include <string>

#include "engine/machine/MachineLines.h"
#include "engine/reels/ReelSet.h"
#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "player/SlotPlayer.h"

namespace Zorvan {

using Goldrift::Handle;

LinesController::LinesController(const LinesControllerSettings& settings, bool createAllPossibleLines)
    : createAllPossibleLines(createAllPossibleLines),
      selectAllLines(settings.selectAllLines),
      dotSortingOrder(settings.dotSortingOrder),
      dotDistance(settings.dotDistance),
      burnLinesAtStart(settings.burnLinesAtStart) {}

void LinesController::Start() {
    BuildLines();
    if (selectAllLines)
        SelectAllLines(burnLinesAtStart);
    else
        SelectFirstLine(burnLinesAtStart);
}

// The flag is set before any work, so a second call, such as Start after an earlier call by the
// spin controller, leaves the lines and their preparation as they are.
void LinesController::BuildLines() {
    if (built_) return;
    built_ = true;
    if (createAllPossibleLines) {
        std::vector<ReelWindow*> reelWindows = reels;
        if (reelWindows.empty())
            if (const IReelSet* reelSet = GetComponentInParent<IReelSet>()) reelWindows = reelSet->ReelWindows();
        if (!reelWindows.empty()) GenerateLines(reelWindows);
    }

    lines.clear();
    std::vector<LineBehavior*> found = GetComponentsInChildren<LineBehavior>();
    // Sorting by number lets the selection methods treat list index n - 1 as line n when numbers
    // run from 1 without gaps. Lines with equal numbers keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const LineBehavior* a, const LineBehavior* b) { return a->number < b->number; });
    lines.reserve(found.size());
    for (LineBehavior* line : found) lines.emplace_back(line);

    // Preparation is a separate pass, so the controller handed to each line already holds the
    // complete, sorted list.
    for (LineBehavior* line : found) line->InitStart(this, createAllPossibleLines);
}

void LinesController::GenerateLines(const std::vector<ReelWindow*>& reelWindows) {
    // By handle: destroying one line's object also ends any line nested under it.
    std::vector<Handle<LineBehavior>> existing;
    for (LineBehavior* line : GetComponentsInChildren<LineBehavior>(true)) existing.emplace_back(line);
    for (const auto& handle : existing) {
        LineBehavior* line = handle.Get();
        // Removal is immediate because BuildLines collects the child lines right after this
        // method, and old ones must not be among them. A line on the controller's own object is
        // spared, since destroying that object would take the controller with it.
        if (line && &line->sceneObject() != &sceneObject()) engine().DestroyImmediate(&line->sceneObject());
    }

    std::vector<int> counts;
    counts.reserve(reelWindows.size());
    // A null reel counts as zero points, so its combination entry is 0 and the loop below stores a
    // null point without touching the reel.
    for (const ReelWindow* reel : reelWindows) counts.push_back(reel ? static_cast<int>(reel->RayCasters().size()) : 0);

    const std::vector<std::vector<int>> combos = CreateRCCombos(counts);
    std::vector<RayCaster*> points(reelWindows.size());
    for (size_t k = 0; k < combos.size(); ++k) {
        for (size_t i = 0; i < reelWindows.size(); ++i)
            points[i] = combos[k][i] > 0 ? reelWindows[i]->RayCasters()[combos[k][i] - 1] : nullptr;
        CreateLine(points, static_cast<int>(k) + 1);
    }
}

std::vector<std::vector<int>> LinesController::CreateRCCombos(const std::vector<int>& counts) {
    return AllPointCombinations(counts);
}

// The new line is not yet in the list; BuildLines collects it from the children. A caller can
// therefore still set its fields through the returned reference before it is prepared.
LineBehavior& LinesController::CreateLine(const std::vector<RayCaster*>& raycasters, int number) {
    Goldrift::SceneObject& object = engine().CreateObject("Line " + std::to_string(number), &sceneObject());
    return object.AddComponent<LineBehavior>(number, raycasters);
}

// A deselected line gets no burn and no delay, whatever the caller passes.
void LinesController::SetSelected(LineBehavior& line, bool selected, bool burn, float delay) {
    line.IsSelected(selected);
    line.LineBurn(selected && burn, selected ? delay : 0.0f);
    line.OnChangeSelectionEvent();
}

void LinesController::SelectAllLines(bool burn) {
    if (createAllPossibleLines && selectedLinesCount_ > 0) return;
    if (lines.empty()) return;
    for (const auto& handle : lines) {
        LineBehavior* line = handle.Get();
        // Generated lines are selected without a burn even when one is asked for.
        if (line && !line->IsSelected()) SetSelected(*line, true, burn && !createAllPossibleLines, burnDelay);
    }
    selectedLinesCount_ = static_cast<int>(lines.size());
    ReportSelectedLines();
}

void LinesController::SelectFirstLine(bool burn) {
    if (lines.empty()) return;
    LineBehavior* first = lines[0].Get();
    if (first && !first->IsSelected()) SetSelected(*first, true, burn, burnDelay);
    for (size_t i = 1; i < lines.size(); ++i) {
        LineBehavior* line = lines[i].Get();
        if (line && line->IsSelected()) SetSelected(*line, false, false, 0.0f);
    }
    selectedLinesCount_ = 1;
    ReportSelectedLines();
}

// For number 4 the loop covers indexes 0 to 2, leaving out the fourth line, which LineButton_Click
// has already selected. For 1 or less it selects nothing and just recounts.
void LinesController::SelectBottomLines(int number) {
    for (int i = 0; i <= number - 2 && i < static_cast<int>(lines.size()); ++i) {
        LineBehavior* line = lines[i].Get();
        if (line && !line->IsSelected()) SetSelected(*line, true, true, burnDelay);
    }
    selectedLinesCount_ = CountSelected();
    ReportSelectedLines();
}

void LinesController::DeSelectTopLines(int number) {
    // A negative number is raised to 0 first, as the cast would otherwise turn it into a huge
    // index and skip the loop. With five lines and number 3, indexes 3 and 4 are deselected.
    for (size_t i = static_cast<size_t>(std::max(number, 0)); i < lines.size(); ++i) {
        LineBehavior* line = lines[i].Get();
        if (line && line->IsSelected()) SetSelected(*line, false, false, 0.0f);
    }
    selectedLinesCount_ = CountSelected();
    ReportSelectedLines();
}

void LinesController::IncSelectedLines() {
    for (const auto& handle : lines) {
        LineBehavior* line = handle.Get();
        if (line && !line->IsSelected()) {
            SetSelected(*line, true, true, burnDelay);
            ++selectedLinesCount_;
            break;
        }
    }
    ReportSelectedLines();
}

void LinesController::DecSelectedLines() {
    // The last remaining line stays selected, and in that case nothing is reported.
    if (selectedLinesCount_ < 2) return;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        LineBehavior* line = it->Get();
        if (line && line->IsSelected()) {
            SetSelected(*line, false, false, 0.0f);
            --selectedLinesCount_;
            break;
        }
    }
    ReportSelectedLines();
}

void LinesController::LineButton_Click(LineBehavior* line) {
    if (!line) return;
    if (line->IsSelected()) {
        if (line->number == 1) {
            DeSelectTopLines(1);
            return;
        }
        SetSelected(*line, false, false, 0.0f);
        DeSelectTopLines(line->number);
    } else {
        SetSelected(*line, true, true, 0.0f);
        SelectBottomLines(line->number);
    }
}

int LinesController::CountSelected() const {
    int count = 0;
    for (const auto& handle : lines) {
        const LineBehavior* line = handle.Get();
        if (line && line->IsSelected()) ++count;
    }
    return count;
}

Goldrift::SpriteRenderer* LinesController::TakeSpareDot(Goldrift::SceneObject& line, const Goldrift::SpritePtr& sprite,
                                                        const Goldrift::MaterialRef& material, glm::vec3 position,
                                                        int sortingLayerID, int sortingOrder) {
    // Spares are taken from the back; handles whose dot no longer exists are dropped along the
    // way.
    while (!spareDots_.empty()) {
        Goldrift::SpriteRenderer* dot = spareDots_.back().Get();
        spareDots_.pop_back();
        if (!dot) continue; // gone with its object
        // As the sprite factory places a new one: under the line, scaled by its world scale.
        Goldrift::Transform& t = dot->sceneObject().transform();
        t.SetParent(&line.transform(), true);
        t.SetLocalScale(line.transform().LossyScale());
        t.SetPosition(position);
        dot->sprite = sprite;
        dot->sharedMaterial = material;
        // Colour, flips, clip and property block are reset so that nothing from the dot's previous
        // line shows on the new one. The dot stays inactive, so the caller has to activate it.
        dot->color = Goldrift::Color{};
        dot->sortingLayerID = sortingLayerID;
        dot->sortingOrder = sortingOrder;
        dot->flipX = dot->flipY = false;
        dot->clip = {};
        static const Goldrift::MaterialPropertyBlock kNone;
        dot->SetPropertyBlock(kNone); // keeps the storage for the next flashing
        return dot;
    }
    return nullptr;
}

Goldrift::MaterialPropertyBlock LinesController::TakeSpareBlock() {
    if (spareBlocks_.empty()) return {};
    Goldrift::MaterialPropertyBlock block = std::move(spareBlocks_.back());
    spareBlocks_.pop_back();
    block.Clear();
    return block;
}

// Dots are hidden before being stored or destroyed. With 1020 spares and ten dots returned, four
// are kept and six destroyed. Blocks have their own store with the same limit.
void LinesController::GiveBackDots(LineBehavior::DotList& dots, std::vector<Goldrift::MaterialPropertyBlock>& blocks) {
    for (const auto& handle : dots) {
        Goldrift::SpriteRenderer* dot = handle.Get();
        if (!dot) continue;
        Goldrift::SceneObject& object = dot->sceneObject();
        object.SetActive(false);
        if (spareDots_.size() < kMaxSpareDots) {
            object.transform().SetParent(&transform(), true); // the line set keeps it
            spareDots_.push_back(handle);
        } else {
            engine().Destroy(object);
        }
    }
    dots.clear();
    for (auto& block : blocks)
        if (spareBlocks_.size() < kMaxSpareDots) spareBlocks_.push_back(std::move(block));
    // Blocks over the limit are freed here, along with the emptied remains of those moved out.
    blocks.clear();
}

void LinesController::ReportSelectedLines() const {
    // Without a player the count is simply kept here.
    if (SlotPlayer* player = SlotPlayer::Instance(engine())) player->SetSelectedLinesCount(selectedLinesCount_);
}

} // namespace Zorvan
