/*
 * Fills a machine's pay table window. At Start it writes the pays at the current line bet, draws
 * one small picture for each pay line found in the scene, and shows one page. The controller finds
 * the PayAtBet texts among its descendants, copies the picture template once a line and lets
 * PayLineHelper build rows and cells inside the copy. Bet and settings are read in that pass, so a
 * later bet shows only when ShowPaysAtBet runs again. Turning a page just switches tabs on and
 * off.
 */
#include "ui/menus/PayTable.h"

#include <algorithm>

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/reels/SlotGroupBehavior.h"
#include "engine/rules/SpinRules.h"
#include "lines/LineBehavior.h"
#include "platform/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/SlotPlayer.h"
#include "slot/SlotController.h"
#include "sound/ISoundControls.h"

namespace Zorvan {

using Goldrift::RectTransform;
using Goldrift::SceneObject;

namespace {

// Gives `otherwise` for a null object as well as for one without a rectangle, so the layout sums
// below need no checks of their own.
glm::vec2 SizeOf(const SceneObject* o, glm::vec2 otherwise) {
    const RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->sizeDelta : otherwise;
}

// Keeps the object's own size and measures `at` from the parent's centre; the callers' offsets are
// symmetrical about 0 for that reason.
void PlaceCentre(SceneObject& o, glm::vec2 at) {
    if (auto* rect = o.GetComponent<RectTransform>()) rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, at, rect->sizeDelta);
}

} // namespace

// ---- PayTableIcon ----

void PayTableIcon::Init(const Goldrift::SpritePtr& picture, int id, int, int, int) {
    if (Goldrift::Image* image = iconImage.Get()) image->sprite = picture;
    iconId = id;
}

// ---- PayLineHelper ----

void PayLineHelper::Create(const LineBehavior* lb, const std::vector<SlotGroupBehavior*>& sGB) {
    // Create only adds rows and clears none, so it wants a fresh copy of the template.
    if (!lb || sGB.empty() || lb->rayCasters.empty()) return;
    size_t rows = 0;
    // The tallest reel sets the number of rows. A null reel adds none and becomes a column of
    // empty cells.
    for (const SlotGroupBehavior* reel : sGB)
        if (reel) rows = std::max(rows, reel->RayCasters().size());
    // One cell per reel the line has an entry for; entries beyond the reels have no cell.
    const size_t cells = std::min(lb->rayCasters.size(), sGB.size());
    for (size_t r = 0; r < rows; ++r) {
        std::vector<Goldrift::Color> colors(cells);
        for (size_t c = 0; c < cells; ++c) {
            const std::vector<RayCaster*>* points = sGB[c] ? &sGB[c]->RayCasters() : nullptr;
            // With reels of 3, 4 and 3 points there are 4 rows; at r = 3 the outer cells turn
            // transparent and the middle one gets a line colour. A cell counts as crossed when the
            // line's entry is the very same RayCaster object, and the null test keeps a null point
            // from matching a null entry.
            if (!points || r >= points->size())
                colors[c] = Goldrift::Color{0, 0, 0, 0}; // this reel has no such row: an empty cell
            else
                colors[c] = (*points)[r] && (*points)[r] == lb->rayCasters[c] ? lb->lineInfoColor : lb->lineInfoBGColor;
        }
        CreateRow(colors);
    }
    if (Goldrift::Text* number = numberText.Get()) number->text = fmt::format("{}", lb->number);
    // The rows stand centred on the picture, the first at the top.
    const glm::vec2 cell = SizeOf(imagePanel.Get(), {16.0f, 16.0f});
    const float pitch = cell.y + spacing;
    // Rows are known by the name CreateRow gives them, so other children stay where they are and k
    // counts rows alone. With a pitch of 19, three rows stand at y = 19, 0 and -19.
    int k = 0;
    for (SceneObject* row : sceneObject().Children()) {
        if (row->name != "Row") continue;
        PlaceCentre(*row, {0.0f, 0.5f * pitch * static_cast<float>(rows_ - 1) - pitch * static_cast<float>(k++)});
    }
}

// With a template missing it returns before rows_ changes, so rows_ counts only rows that were
// made.
void PayLineHelper::CreateRow(const std::vector<Goldrift::Color>& colors) {
    const SceneObject* rowTemplate = Line.Get();
    const SceneObject* cellTemplate = imagePanel.Get();
    if (!rowTemplate || !cellTemplate) return;
    SceneObject& row = engine().Instantiate(*rowTemplate, &sceneObject());
    row.name = "Row";
    const glm::vec2 cell = SizeOf(cellTemplate, {16.0f, 16.0f});
    const float pitch = cell.x + spacing;
    const float n = static_cast<float>(colors.size());
    // There is one gap fewer than cells: five cells 16 wide with spacing 3 take 5 * 19 - 3 = 92.
    if (auto* rect = row.GetComponent<RectTransform>()) rect->sizeDelta = {n * pitch - spacing, cell.y};
    for (size_t i = 0; i < colors.size(); ++i) {
        SceneObject& c = engine().Instantiate(*cellTemplate, &row);
        // Centres the cells on the row: five at pitch 19 stand at x = -38, -19, 0, 19 and 38.
        PlaceCentre(c, {pitch * (static_cast<float>(i) - 0.5f * (n - 1.0f)), 0.0f});
        if (auto* image = c.GetComponent<Goldrift::Image>()) image->color = colors[i];
    }
    ++rows_;
}

// ---- PayAtBet ----

void PayAtBet::Show(int lineBet, const SlotControllerSettings& settings) {
    Goldrift::Text* t = text.Get();
    if (!t) return;
    // The number of pays is known only at run time, hence the argument store. `format` may not ask
    // for more arguments than `pays` holds, since fmt throws on a missing one; it ignores extra
    // ones.
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    for (size_t i = 0; i < pays.size(); ++i) args.push_back(WinCoins(pays[i], 1, lineBet, settings));
    t->text = fmt::vformat(format, args);
}

// ---- PayTableController ----

void PayTableController::ShowPaysAtBet() {
    const SlotController* controller = SlotController::Instance(engine());
    const SlotPlayer* player = SlotPlayer::Instance(engine());
    // Without a controller or a player the window still quotes pays, from default settings and a
    // line bet of 1.
    const SlotControllerSettings settings = controller ? controller->settings : SlotControllerSettings{};
    const int lineBet = player ? std::max(1, player->LineBet()) : 1;
    std::vector<SceneObject*> all;
    GetChilds(&sceneObject(), all);
    for (SceneObject* o : all)
        if (PayAtBet* pay = o->GetComponent<PayAtBet>()) pay->Show(lineBet, settings);
    if (Goldrift::Text* bet = betText.Get())
        bet->text = settings.useLineBetMultiplier ? fmt::format("PAYS AT LINE BET {}", lineBet) : "PAYS IN COINS";
}

void PayTableController::Start() {
    ShowPaysAtBet();
    // The pictures are added without removing earlier ones, so a second call would double the
    // grid.
    if (createPayLinesAuto) CreatePayLinesInfo();
    SetActiveTab(currTabIndex);
}

void PayTableController::CreatePayLinesInfo() {
    const SceneObject* templ = payLineHelperTemplate.Get();
    RectTransform* grid = payLinesGridParent.Get();
    const SlotController* controller = SlotController::Instance(engine());
    if (!templ || !grid || !controller) return;
    std::vector<LineBehavior*> lines = engine().FindObjectsOfType<LineBehavior>();
    // By line number: a sort by name would put "Line 10" before "Line 2".
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LineBehavior* a, const LineBehavior* b) { return a->number < b->number; });
    const glm::vec2 size = SizeOf(templ, {120.0f, 80.0f});
    const int count = static_cast<int>(lines.size());
    // The outer max keeps the divisor below at 1 or more, even with no lines. For 12 lines and
    // gridColumns 5 there are 5 columns and (12 + 4) / 5 = 3 rows.
    const int columns = std::max(1, std::min(gridColumns, count));
    const int gridRows = (count + columns - 1) / columns;
    // Each picture with its number under it; the whole grid shrinks to fit its parent.
    const glm::vec2 pitch = size + glm::vec2(16.0f, 44.0f);
    const glm::vec2 whole{pitch.x * static_cast<float>(columns), pitch.y * static_cast<float>(gridRows)};
    // The 1.0 means the grid shrinks but never grows. A 680 by 372 grid in a 600 by 400 parent
    // gets 600 / 680, about 0.88, from its width.
    const float fit = std::min({1.0f, grid->sizeDelta.x / whole.x, grid->sizeDelta.y / whole.y});
    for (int i = 0; i < count; ++i) {
        SceneObject& picture = engine().Instantiate(*templ, &grid->sceneObject());
        picture.SetActive(true);
        if (auto* helper = picture.GetComponent<PayLineHelper>()) helper->Create(lines[i], controller->slotGroupsBeh);
        // Rows of `columns`, the last row centred.
        const int row = i / columns;
        // Of 12 lines in 5 columns the last row holds min(5, 12 - 10) = 2, which with a pitch of
        // 136 stand at x = -68 and 68 before the scaling.
        const int inRow = std::min(columns, count - row * columns);
        const int col = i % columns;
        PlaceCentre(
            picture,
            fit * glm::vec2(pitch.x * (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)),
                            pitch.y * (0.5f * static_cast<float>(gridRows - 1) - static_cast<float>(row)) + 12.0f));
        // The same factor as for the positions, or the pictures would overlap or drift apart.
        picture.transform().SetLocalScale({fit, fit, 1.0f});
    }
}

void PayTableController::NextTab_Click() {
    const int n = static_cast<int>(tabs.size());
    if (n == 0) return;
    currTabIndex = ((currTabIndex + 1) % n + n) % n;
    SetActiveTab(currTabIndex);
}

void PayTableController::PrevTab_Click() {
    const int n = static_cast<int>(tabs.size());
    if (n == 0) return;
    // In C++ the remainder of a negative number is negative, so n is added before the second
    // remainder: from page 0 of 4, (-1 + 4) % 4 = 3, the last page.
    currTabIndex = ((currTabIndex - 1) % n + n) % n;
    SetActiveTab(currTabIndex);
}

void PayTableController::SetActiveTab(int index) {
    if (tabs.empty()) return;
    // An index out of range shows the nearest page but leaves currTabIndex as it is: 7 with four
    // tabs shows "4 / 4".
    const int shown = std::clamp(index, 0, static_cast<int>(tabs.size()) - 1);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (SceneObject* tab = tabs[i].Get()) tab->SetActive(static_cast<int>(i) == shown);
    if (Goldrift::Text* page = pageText.Get()) page->text = fmt::format("{} / {}", shown + 1, tabs.size());
}

void PayTableController::Cancel_Click() {
    // The click sound is optional; the window closes with or without sound controls in the scene.
    if (ISoundControls* sound = engine().FindObjectOfType<ISoundControls>()) sound->SoundPlayClick(0.0f);
    CloseButton_click();
}

// Appends all descendants, each parent before its children. `object` itself is left out and `list`
// is not cleared first.
void PayTableController::GetChilds(SceneObject* object, std::vector<SceneObject*>& list) {
    if (!object) return;
    for (SceneObject* child : object->Children()) {
        list.push_back(child);
        GetChilds(child, list);
    }
}

} // namespace Zorvan
