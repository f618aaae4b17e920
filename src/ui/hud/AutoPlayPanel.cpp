/*
 * Keeps a pending choice of spin count and stop conditions, and hands it to the slot controller
 * when play starts. Opening loads the conditions from the controller and the count from the
 * player, so edits left without starting are overwritten at the next opening when both exist. The
 * handlers in between change only the panel's own fields, then repaint all buttons and labels from
 * them.
 */
#include "ui/hud/AutoPlayPanel.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "player/SlotPlayer.h"

namespace Zorvan {

namespace {

// Chosen: the gold picture lit under dark ink; not chosen: darkened under a light label.
const Goldrift::Color kChosen = Goldrift::Color::White();
const Goldrift::Color kNotChosen = Goldrift::Color::Hex(0x5a4a38);
const Goldrift::Color kInkChosen = Goldrift::Color::Hex(0x2a1400), kInkNotChosen = Goldrift::Color::Hex(0xf0dca0);

void Tint(const Goldrift::Handle<Goldrift::Button>& button, bool chosen) {
    const Goldrift::Button* b = button.Get();
    if (!b) return;
    // The picture sits on the button's own object, the labels on its direct children; deeper
    // descendants keep their colour.
    if (auto* image = b->GetComponent<Goldrift::Image>()) image->color = chosen ? kChosen : kNotChosen;
    for (Goldrift::SceneObject* child : b->sceneObject().Children())
        if (auto* label = child->GetComponent<Goldrift::Text>()) label->color = chosen ? kInkChosen : kInkNotChosen;
}

} // namespace

std::vector<int> AutoPlayPanel::SpinChoices(int maxAutoSpins) {
    std::vector<int> out;
    for (int n : {10, 25, 50, 100})
        if (n <= maxAutoSpins) out.push_back(n);
    // The list is never empty: a maximum of 5 gives {5}, and 0 or less gives {1}.
    if (out.empty()) out.push_back(std::max(maxAutoSpins, 1));
    return out;
}

const std::vector<int>& AutoPlayPanel::LimitSteps() {
    static const std::vector<int> steps{0, 100, 250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000};
    return steps;
}

std::string AutoPlayPanel::LimitText(int amount) { return amount > 0 ? std::to_string(amount) : "OFF"; }

int AutoPlayPanel::Step(int amount, int direction) {
    const std::vector<int>& steps = LimitSteps();
    // The nearest step at or below the amount, then one on.
    auto at = std::upper_bound(steps.begin(), steps.end(), amount);
    // upper_bound finds the first larger step, so 250 gives index 2 and a direction of 1 leads to
    // 500. The clamp holds the ends: 100000 stays put going up, and 0 going down.
    const int index = static_cast<int>(at - steps.begin()) - 1;
    const int next = std::clamp(index + direction, 0, static_cast<int>(steps.size()) - 1);
    return steps[static_cast<size_t>(next)];
}

bool AutoPlayPanel::IsOpen() const {
    const Goldrift::SceneObject* p = panel.Get();
    return p && p->ActiveSelf();
}

void AutoPlayPanel::Open() {
    if (const SlotController* c = SlotController::Instance(engine())) limits = c->autoLimits;
    // The choice nearest to the player's count, at or above it.
    const SlotPlayer* player = SlotPlayer::Instance(engine());
    const int wanted = player ? player->AutoSpinCount() : spins;
    // The fallback when no choice reaches the wanted count: with 10, 25 and 50, wanting 80 gives
    // 50, while wanting 30 stops the loop at 50. This relies on choices being in ascending order.
    spins = choices.empty() ? wanted : choices.back();
    for (int n : choices)
        if (n >= wanted) {
            spins = n;
            break;
        }
    if (Goldrift::SceneObject* p = panel.Get()) p->SetActive(true);
    Refresh();
}

void AutoPlayPanel::Close() {
    if (Goldrift::SceneObject* p = panel.Get()) p->SetActive(false);
}

void AutoPlayPanel::Choose(size_t index) {
    // An index past the end leaves the count as it was.
    if (index < choices.size()) spins = choices[index];
    Refresh();
}

void AutoPlayPanel::StepWinLimit(int direction) {
    limits.winAbove = Step(limits.winAbove, direction);
    Refresh();
}

void AutoPlayPanel::StepLossLimit(int direction) {
    limits.lossLimit = Step(limits.lossLimit, direction);
    Refresh();
}

void AutoPlayPanel::ToggleFeatureStop() {
    limits.onFeature = !limits.onFeature;
    Refresh();
}

void AutoPlayPanel::StartAutoPlay() {
    Close();
    if (SlotController* c = Goldrift::Need(SlotController::Instance(engine()), "AutoPlayPanel.slotController"))
        c->StartAutoPlay(spins, limits);
}

void AutoPlayPanel::Refresh() {
    // Buttons and choices pair up by index, up to the shorter list; the lit one is found by its
    // value.
    for (size_t i = 0; i < choiceButtons.size() && i < choices.size(); ++i) Tint(choiceButtons[i], choices[i] == spins);
    if (Goldrift::Text* t = winLimitText.Get()) t->text = LimitText(limits.winAbove);
    if (Goldrift::Text* t = lossLimitText.Get()) t->text = LimitText(limits.lossLimit);
    if (Goldrift::Text* t = featureText.Get())
        t->text = limits.onFeature ? "STOP ON FEATURE: ON" : "STOP ON FEATURE: OFF";
    Tint(featureButton, limits.onFeature);
}

} // namespace Zorvan
