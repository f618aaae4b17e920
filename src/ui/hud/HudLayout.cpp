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
constexpr float kTopBar = HudLayout::kTouch + 2.0f * 5.0f;
constexpr float kBottomBar = 124.0f;
// The least room that takes the information line into the landscape bottom row.
constexpr float kInfoInRow = 280.0f;
// Portrait rows.
constexpr float kPoolRow = 56.0f, kInfoRow = 92.0f;

Goldrift::RectTransform* Get(const HudLayout::Rect& r) { return r.Get(); }

float Width(const HudLayout::Rect& r) {
    const Goldrift::RectTransform* t = Get(r);
    return t ? t->sizeDelta.x * t->transform().localScale().x : 0.0f;
}

void Scale(const HudLayout::Rect& r, float scale) {
    if (Goldrift::RectTransform* t = Get(r)) t->transform().SetLocalScale({scale, scale, 1.0f});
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

    MachineView* machine = view.Get();
    if (!machine) {
        if (Goldrift::Camera* camera = Goldrift::Camera::Main(engine())) machine = camera->GetComponent<MachineView>();
        view = machine;
    }
    sideShare_ = 0.0f;
    for (const Rect* r : {&mini, &maxi, &mega, &freeSpins}) Scale(*r, 1.0f);
    if (portrait_)
        ArrangePortrait(machine ? machine->ContentFor(screen) : glm::vec2(0.0f));
    else
        ArrangeLandscape();

    if (machine) {
        machine->hudTop = topShare_;
        machine->hudBottom = bottomShare_;
        machine->hudSide = sideShare_;
        machine->Fit(screen);
    }
}

void HudLayout::ArrangeLandscape() {
    const float w = design_.x, h = design_.y;
    // A banner stands in the middle of the top bar, between its two ends, and the pools go
    // to a column at the left edge; without one the pools take the middle.
    const bool banner = topReserve > 0.0f;
    Bar(topBar, kTopBar, true);
    Bar(bottomBar, kBottomBar, false);

    const float top = h - 0.5f * kTopBar;
    Run({&lobby, &mainMenu, &level}, kMargin, top, 1.0f);
    Run({&info, &shop, &freeSpins}, w - kMargin, top, -1.0f);
    if (banner) {
        float y = kBottomBar + kGap;
        for (const Rect* r : {&mini, &maxi, &mega}) {
            Place(*r, {kMargin + 0.5f * kLandscapeSpin, y + 0.5f * kPoolRow});
            y += kPoolRow + kGap;
        }
    } else {
        Row({&mini, &maxi, &mega}, 0.5f * w - 235.0f, 0.5f * w + 235.0f, top, 12.0f);
    }

    // The spin button stands on the bottom bar's right end and rises over its top edge; max
    // bet, turbo and auto-play stand over it in a column at the screen's right edge, which the
    // reels keep clear of.
    Resize(spin, glm::vec2(kLandscapeSpin));
    const float columnX = w - kMargin - 0.5f * kLandscapeSpin;
    const float spinTop = 8.0f + kLandscapeSpin;
    Place(spin, {columnX, 8.0f + 0.5f * kLandscapeSpin});
    float y = spinTop + kGap;
    for (const Rect* r : {&maxBet, &turbo, &autoPlay}) {
        Place(*r, {columnX, y + 0.5f * kTouch});
        y += kTouch + kGap;
    }
    sideShare_ = (kMargin + kLandscapeSpin + kGap) / w;

    // The bottom row left of the spin button; the information line joins it where the screen
    // is wide enough, else it stands over the bar's middle.
    const float right = w - kMargin - kLandscapeSpin - kGap;
    float sum = 0.0f;
    for (const Rect* r : {&balance, &lines, &lineBet, &totalBet, &autoSpins}) sum += Width(*r);
    const float room = right - kMargin - sum - 5.0f * kGap;
    const bool infoInRow = room >= kInfoInRow;
    if (infoInRow) {
        Resize(infoLine, {std::min(room, 440.0f), 56.0f});
        Row({&balance, &lines, &lineBet, &infoLine, &totalBet, &autoSpins}, kMargin, right, 0.5f * kBottomBar, 40.0f);
    } else {
        Resize(infoLine, {440.0f, 48.0f});
        Row({&balance, &lines, &lineBet, &totalBet, &autoSpins}, kMargin, right, 0.5f * kBottomBar, 40.0f);
        Place(infoLine, {0.5f * w, kBottomBar + 6.0f + 24.0f});
    }

    topShare_ = kTopBar / h;
    bottomShare_ = std::max(infoInRow ? kBottomBar : kBottomBar + 60.0f, 16.0f + kLandscapeSpin) / h;
}

void HudLayout::ArrangePortrait(glm::vec2 content) {
    const float w = design_.x, h = design_.y;
    const float reserve = std::max(topReserve, 0.0f);

    // The least heights: at the top the buttons with the level, then the pools and the free
    // spins; at the bottom, for a thumb, the big spin button low in the middle with the
    // automatic spins at its left and turbo over auto-play at its right, the lines and the
    // line bet with max bet, and the balance, the win meter and the total bet.
    const float topLeast = kMargin + kTouch + kGap + kPoolRow + kMargin;
    const float bottomLeast = kGap + kPortraitSpin + kStepper.y + kInfoRow + 3.0f * kGap;

    // The reels take the band between the bars at the whole width when it is tall enough;
    // the height left over goes to the bars, where the pools grow and the rows spread out.
    const float most = h - reserve - topLeast - bottomLeast;
    float band = most;
    if (content.x > 0.0f && content.y > 0.0f) band = std::clamp(w * content.y / content.x + kGap, 0.0f, most);
    const float extra = most - band;
    const float topHeight = topLeast + 0.45f * extra, bottomHeight = bottomLeast + 0.55f * extra;
    Bar(topBar, topHeight, true, reserve);
    Bar(bottomBar, bottomHeight, false);

    const float row1 = h - reserve - kMargin - 0.5f * kTouch;
    Row({&lobby, &mainMenu, &level, &shop, &info}, kMargin, w - kMargin, row1, 40.0f);
    // The pools below, in the rest of the top bar: with room, the MEGA pool large over the
    // others, else the four in one row.
    const float poolTop = row1 - 0.5f * kTouch - kGap, poolBottom = h - reserve - topHeight + kMargin;
    const float room = poolTop - poolBottom;
    if (room >= 2.0f * kPoolRow + kGap) {
        const float big = std::min(1.7f, 0.55f * (room - kGap) / kPoolRow);
        const float small = std::min(1.35f, 0.45f * (room - kGap) / kPoolRow);
        for (const Rect* r : {&mini, &maxi, &freeSpins}) Scale(*r, small);
        Scale(mega, big);
        const float gap = 0.5f * (room - (big + small) * kPoolRow) / 1.5f;
        Place(mega, {0.5f * w, poolTop - gap * 0.5f - 0.5f * big * kPoolRow});
        // The free spins between the two, where they show during a run of them.
        Row({&mini, &freeSpins, &maxi}, kMargin, w - kMargin, poolBottom + gap * 0.5f + 0.5f * small * kPoolRow, 30.0f);
    } else {
        Row({&mini, &maxi, &mega, &freeSpins}, kMargin, w - kMargin, 0.5f * (poolTop + poolBottom), 24.0f);
    }

    // The bottom rows share its extra height: the spin button grows with it, the rest goes
    // to the room between the rows.
    const float bottomExtra = bottomHeight - bottomLeast;
    const float spinSide = kPortraitSpin + std::min(40.0f, 0.4f * bottomExtra);
    const float pad = (bottomExtra - (spinSide - kPortraitSpin)) / 3.0f;
    Resize(spin, glm::vec2(spinSide));
    const float spinRow = kGap + 0.5f * spinSide;
    Row({&autoSpins, &spin, &turbo}, kMargin, w - kMargin, spinRow, 40.0f);
    // The turbo toggle over the auto-play button, in one column at the spin button's right.
    if (Goldrift::RectTransform* t = Get(turbo)) {
        const float x = t->anchoredPosition().x;
        Place(turbo, {x, spinRow + 0.5f * kTouch + 0.5f * kGap});
        Place(autoPlay, {x, spinRow - 0.5f * kTouch - 0.5f * kGap});
    }
    const float betRow = kGap + spinSide + kGap + pad + 0.5f * kStepper.y;
    Row({&lines, &lineBet, &maxBet}, kMargin, w - kMargin, betRow, 30.0f);
    const float infoRow = betRow + 0.5f * kStepper.y + kGap + pad + 0.5f * kInfoRow;
    const float infoWidth = std::min(w - 2.0f * kMargin - Width(balance) - Width(totalBet) - 2.0f * kGap, 460.0f);
    Resize(infoLine, {infoWidth, kInfoRow - 20.0f});
    Row({&balance, &infoLine, &totalBet}, kMargin, w - kMargin, infoRow, 30.0f);

    topShare_ = (reserve + topHeight) / h;
    bottomShare_ = bottomHeight / h;
}

} // namespace Zorvan
