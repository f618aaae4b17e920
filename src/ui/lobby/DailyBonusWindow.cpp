/*
 * Builds the daily bonus window and keeps its tiles, streak line and button in step with the free
 * coins held by the lobby. BuildDailyBonusWindow lays out the tiles and stores handles to the
 * parts that change. Update then reads the bonus afresh and rewrites those parts, so the window
 * keeps no copy of the streak or the time left. A press of COLLECT goes back to the same free
 * coins, then calls the lobby's RefreshBonuses and closes the window.
 */
#include "ui/lobby/DailyBonusWindow.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/FreeCoins.h"
#include "ui/lobby/LobbyMenuController.h"
#include "ui/menus/MenuArt.h"

namespace Zorvan {

using Goldrift::Color;
using namespace MenuArt;

namespace {

const Color kTileBack = Color::Hex(0x2a1a3a, 0.95f);
const Color kTileDone = Color::Hex(0x1f5a32, 0.95f);
const Color kTileNext = Color::Hex(0x8a5a10, 0.95f);
const Color kGreen = Color::Hex(0x9ef07a);

} // namespace

void DailyBonusWindow::Update() {
    LobbyMenuController* lobby = LobbyMenuController::Instance(engine());
    FreeCoins* bonus = lobby ? lobby->Bonus() : nullptr;
    // Without a lobby or its bonus the window keeps what it last showed.
    if (!bonus) return;
    const bool ready = bonus->Ready(FreeCoinBonus::Daily);
    const int streak = bonus->Streak();
    const int next = bonus->NextDailyDay();
    for (int d = 1; d <= FreeCoins::kStreakDays; ++d) {
        // d counts from 1 and the tiles from 0; the array holds seven, so kStreakDays must not
        // exceed that.
        const Day& day = days[d - 1];
        // A new week starts with nothing collected: day 1 next after a finished streak.
        const bool done = next != 1 && d <= streak;
        // With a streak of 3 and day 4 next, days 1 to 3 read COLLECTED, day 4 is lit and days 5
        // to 7 have no state text.
        const bool lit = d == next;
        if (Goldrift::Image* back = day.back.Get()) back->color = done ? kTileDone : lit ? kTileNext : kTileBack;
        if (Goldrift::Text* coins = day.coins.Get()) coins->text = fmt::format("{}", bonus->DailyCoins(d));
        if (Goldrift::Text* state = day.state.Get()) {
            state->text = done ? "COLLECTED" : lit ? (ready ? "TODAY" : "NEXT") : "";
            state->color = done ? kGreen : kGold;
        }
    }
    if (Goldrift::Text* s = streakText.Get())
        s->text = streak == 1 ? "STREAK: 1 DAY" : fmt::format("STREAK: {} DAYS", streak);
    // COLLECT while the bonus is ready; in its place, the time until it is.
    if (Goldrift::Text* rest = restText.Get()) {
        rest->text = "Next bonus in " + BonusTimeString(bonus->Rest(FreeCoinBonus::Daily));
        // The rest text and COLLECT share one spot, so their two SetActive calls must take
        // opposite values.
        rest->sceneObject().SetActive(!ready);
    }
    if (Goldrift::Button* button = collectButton.Get()) button->sceneObject().SetActive(ready);
}

void DailyBonusWindow::Collect_Click() {
    if (LobbyMenuController* lobby = LobbyMenuController::Instance(engine())) {
        if (FreeCoins* bonus = lobby->Bonus()) bonus->Collect(FreeCoinBonus::Daily);
        lobby->RefreshBonuses();
    }
    // Runs even when there was no lobby or bonus, so the press closes the window either way.
    CloseButton_click();
}

Goldrift::SceneObject& BuildDailyBonusWindow(Goldrift::Engine& e) {
    const glm::vec2 size{720.0f, 640.0f};
    WindowFrame w = MakeFrame(e, "DailyBonusWindow", size, "DAILY BONUS");
    auto& window = w.root->AddComponent<DailyBonusWindow>();
    window.BindCloseButton(
        RoundButton(e, "CloseButton", *w.panel, {0.5f * size.x - 44.0f, 0.5f * size.y - 44.0f}, 60.0f, "X", nullptr));
    Goldrift::SceneObject& p = *w.panel;
    Label(e, "Hint", p, {0, 200}, {640, 34}, 24, kPaleGold, "Come back every day for bigger rewards!",
          Goldrift::FontRole::Body);
    // Days 1-4 in the first row, 5-7 centred in the second.
    const glm::vec2 tile{150.0f, 170.0f};
    for (int d = 0; d < FreeCoins::kStreakDays; ++d) {
        const int row = d / 4, inRow = row == 0 ? 4 : 3, col = row == 0 ? d : d - 4;
        // The step is 162 across and 182 down: the first row's centres fall at x -243, -81, 81 and
        // 243 with y 90, the second's at -162, 0 and 162 with y -92.
        const glm::vec2 at{(tile.x + 12.0f) * (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)),
                           90.0f - (tile.y + 12.0f) * static_cast<float>(row)};
        Goldrift::SceneObject& t = Rect(e, fmt::format("Day{}", d + 1), p, at, tile).sceneObject();
        DailyBonusWindow::Day& day = window.days[d];
        day.back = &Flat(e, "Back", t, {0, 0}, tile, kTileBack);
        Label(e, "Caption", t, {0, 62}, {tile.x, 30}, 22, kPaleGold, fmt::format("DAY {}", d + 1));
        Picture(e, "Coin", t, {0, 18}, {50, 50}, kCoinArt);
        day.coins = &Label(e, "Coins", t, {0, -30}, {tile.x, 36}, 30, kGold, "0");
        day.state = &Label(e, "State", t, {0, -64}, {tile.x, 26}, 18, kGold, "");
    }
    window.streakText = &Label(e, "Streak", p, {0, -188}, {640, 34}, 26, kGold, "STREAK: 0 DAYS");
    window.restText = &Label(e, "Rest", p, {0, -252}, {640, 60}, 30, kPaleGold, "");
    window.collectButton = &GoldButton(e, "CollectButton", p, {0, -252}, {300, 88}, "COLLECT",
                                       On(*w.root, &DailyBonusWindow::Collect_Click));
    return *w.root;
}

} // namespace Zorvan
