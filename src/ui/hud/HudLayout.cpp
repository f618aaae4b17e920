#include "ui/hud/HudLayout.h"

#include <algorithm>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "slot/MachineView.h"
#include "ui/loading/ScreenFit.h"

namespace Zorvan {

namespace {

constexpr float kMargin = 10.0f; // from the screen's edges
constexpr float kGap = 8.0f;     // the least room between two groups

// Landscape bars.
constexpr float kTopBar = 84.0f;
constexpr float kBottomBar = 124.0f;
// Portrait rows.
constexpr float kTopRow = 60.0f, kPoolRow = 64.0f, kBetRow = 84.0f;

Goldrift::RectTransform* Get(const HudLayout::Rect& r) { return r.Get(); }

float Width(const HudLayout::Rect& r) {
    const Goldrift::RectTransform* t = Get(r);
    return t ? t->sizeDelta.x : 0.0f;
}

void Place(const HudLayout::Rect& r, glm::vec2 centre) {
    if (Goldrift::RectTransform* t = Get(r)) t->Set({0.0f, 0.0f}, {0.0f, 0.0f}, centre, t->sizeDelta);
}

void Resize(const HudLayout::Rect& r, glm::vec2 size) {
    if (Goldrift::RectTransform* t = Get(r)) t->sizeDelta = size;
}

// Places `items` side by side on the line `y` inside [left, right]: the room left over is
// shared between them, at most `maxGap` each, and the row is centred.
void Row(const std::vector<const HudLayout::Rect*>& items, float left, float right, float y, float maxGap) {
    float sum = 0.0f;
    for (const auto* r : items) sum += Width(*r);
    const float n = static_cast<float>(items.size());
    const float gap = n > 1 ? std::clamp((right - left - sum) / (n - 1.0f), 0.0f, maxGap) : 0.0f;
    float x = 0.5f * (left + right) - 0.5f * (sum + gap * (n - 1.0f));
    for (const auto* r : items) {
        const float w = Width(*r);
        Place(*r, {x + 0.5f * w, y});
        x += w + gap;
    }
}

// Places `items` from `x` on, to the right (`dir` 1) or to the left (-1).
void Run(const std::vector<const HudLayout::Rect*>& items, float x, float y, float dir) {
    for (const auto* r : items) {
        const float w = Width(*r);
        Place(*r, {x + dir * 0.5f * w, y});
        x += dir * (w + kGap);
    }
}

// A bar across the whole width at the top (`top`, `down` below the top edge) or the bottom
// of the canvas.
void Bar(const HudLayout::Rect& r, float height, bool top, float down = 0.0f) {
    if (Goldrift::RectTransform* t = Get(r))
        t->Set({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f}, {0.0f, top ? -down : 0.0f}, {0.0f, height},
               {0.5f, top ? 1.0f : 0.0f});
}

} // namespace

void HudLayout::Start() {
    if (Goldrift::IDevice* device = Goldrift::Services(engine()).device) Arrange(device->ScreenSize());
}

void HudLayout::LateUpdate() {
    Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    if (device && device->ScreenSize() != arranged_) Arrange(device->ScreenSize());
}

void HudLayout::Arrange(glm::ivec2 screen) {
    arranged_ = screen;
    const glm::ivec2 s = glm::max(screen, glm::ivec2(1));
    // The fit every screen of the game shares (ui/loading/ScreenFit.h).
    const ScreenFit fit = FitScreen(s);
    portrait_ = fit.portrait;
    for (const auto& handle : canvases)
        if (Goldrift::Canvas* canvas = handle.Get()) FitCanvas(*canvas, screen);
    const Goldrift::Canvas* hud = canvases.empty() ? nullptr : canvases.front().Get();
    design_ = glm::vec2(s) / (hud ? hud->ScaleFactor(s) : 1.0f);

    if (portrait_)
        ArrangePortrait();
    else
        ArrangeLandscape();

    MachineView* machine = view.Get();
    if (!machine) {
        if (Goldrift::Camera* camera = Goldrift::Camera::Main(engine())) machine = camera->GetComponent<MachineView>();
        view = machine;
    }
    if (machine) {
        machine->hudTop = topShare_;
        machine->hudBottom = bottomShare_;
        machine->Fit(screen);
    }
}

void HudLayout::ArrangeLandscape() {
    const float w = design_.x, h = design_.y;
    const float reserve = std::max(topReserve, 0.0f);
    Bar(topBar, kTopBar, true, reserve);
    Bar(bottomBar, kBottomBar, false);

    const float top = h - reserve - 0.5f * kTopBar;
    Run({&lobby, &mainMenu, &level}, kMargin, top, 1.0f);
    Run({&info, &shop, &freeSpins}, w - kMargin, top, -1.0f);
    Row({&mini, &maxi, &mega}, 0.5f * w - 300.0f, 0.5f * w + 300.0f, top, 12.0f);

    Resize(spin, glm::vec2(kLandscapeSpin));
    Resize(infoLine, {440.0f, 44.0f});
    Row({&balance, &lines, &lineBet, &totalBet, &maxBet, &autoSpins}, kMargin, w - kMargin - kLandscapeSpin - kGap,
        0.5f * kBottomBar, 40.0f);
    // The spin button stands on the bottom bar's right end and rises over its top edge.
    Place(spin, {w - kMargin - 0.5f * kLandscapeSpin, 8.0f + 0.5f * kLandscapeSpin});
    Place(infoLine, {0.5f * w, kBottomBar + 6.0f + 22.0f});
    // Above the bottom bar, left of the spin button where it rises over the bar.
    const float turboX = w - kMargin - kLandscapeSpin - kGap - 0.5f * kTurboSize.x;
    Place(turbo, {turboX, kBottomBar + 6.0f + 22.0f});
    Place(autoPlay, {turboX - 0.5f * (kTurboSize.x + kAutoPlaySize.x) - kGap, kBottomBar + 6.0f + 22.0f});

    topShare_ = (reserve + kTopBar) / h;
    bottomShare_ = std::max(kBottomBar + 56.0f, 16.0f + kLandscapeSpin) / h;
}

void HudLayout::ArrangePortrait() {
    const float w = design_.x, h = design_.y;
    const float reserve = std::max(topReserve, 0.0f);
    const float topHeight = kMargin + kTopRow + kGap + kPoolRow + kMargin;
    Bar(topBar, topHeight, true, reserve);

    const float row1 = h - reserve - kMargin - 0.5f * kTopRow;
    const float row2 = h - reserve - kMargin - kTopRow - kGap - 0.5f * kPoolRow;
    Row({&lobby, &mainMenu, &level, &shop, &info}, kMargin, w - kMargin, row1, 40.0f);
    Row({&mini, &maxi, &mega}, kMargin, w - kMargin, row2, 30.0f);

    // From the bottom: automatic spins, the big spin button and max bet; the bets; the balance
    // with the information line and the free spins.
    Resize(spin, glm::vec2(kPortraitSpin));
    const float spinRow = kMargin + 0.5f * kPortraitSpin;
    Row({&autoSpins, &spin, &turbo, &maxBet}, kMargin, w - kMargin, spinRow, 40.0f);
    // The turbo toggle over the auto-play button, in one column beside the spin button.
    if (Goldrift::RectTransform* t = Get(turbo)) {
        const float x = t->anchoredPosition().x;
        Place(turbo, {x, spinRow + 0.5f * kTurboSize.y + 0.5f * kGap});
        Place(autoPlay, {x, spinRow - 0.5f * kAutoPlaySize.y - 0.5f * kGap});
    }
    const float betRow = kMargin + kPortraitSpin + kGap + 0.5f * kBetRow;
    Row({&lines, &lineBet, &totalBet}, kMargin, w - kMargin, betRow, 40.0f);
    const float infoWidth = std::min(w - 2.0f * kMargin - Width(balance) - Width(freeSpins) - 2.0f * kGap, 460.0f);
    Resize(infoLine, {infoWidth, 52.0f});
    const float infoRow = betRow + 0.5f * kBetRow + kGap + 0.5f * kBetRow;
    Row({&balance, &infoLine, &freeSpins}, kMargin, w - kMargin, infoRow, 30.0f);
    const float bottomHeight = infoRow + 0.5f * kBetRow + kMargin;
    Bar(bottomBar, bottomHeight, false);

    topShare_ = (reserve + topHeight) / h;
    bottomShare_ = bottomHeight / h;
}

} // namespace Zorvan
