#pragma once
// Fits the machine screen's HUD to every screen shape. Whenever the screen size changes it
// picks the landscape or the portrait arrangement of the same controls, chooses the match of
// the HUD's canvases (and the popup canvas's) so that the design area is never narrower or
// lower than the arrangement needs, places the control groups, and tells the scene's
// MachineView which shares of the screen height the bars cover, so that the reels stand in
// the band between them.
//
// Every control a thumb presses is at least kTouch design pixels on each side (44 points on a
// phone). Landscape: a top bar (lobby, menu, level | the three pools, or the banner when there
// is one | free spins, shop, info); a bottom bar with one row (balance, lines, line bet, total
// bet, automatic spins, and the information line where the screen is wide enough) with the
// spin button at its right end; over the spin button a column of max bet, turbo and auto-play
// at the screen's right edge, and with a banner the pools in a column at the left edge; the
// reels keep clear of both columns. Portrait: the reels take the whole width and a band just
// as tall; the bars take the height left over: at the top the buttons and level over the pools
// (MEGA large over MINI and MAXI when there is room); at the bottom, for a thumb, the balance,
// the win meter and the total bet; lines, line bet and max bet; automatic spins, the big spin
// button low in the middle, and turbo over auto-play.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "ui/loading/ScreenFit.h"

namespace Goldrift {
class Canvas;
class RectTransform;
} // namespace Goldrift

namespace Zorvan {

class MachineView;

class HudLayout : public Goldrift::ComponentT<HudLayout> {
public:
    // The groups, each a rectangle placed by its centre in design pixels (set by the builder).
    using Rect = Goldrift::Handle<Goldrift::RectTransform>;
    Rect topBar, bottomBar;
    Rect lobby, mainMenu, level, mini, maxi, mega, freeSpins, shop, info;
    Rect balance, lines, lineBet, totalBet, infoLine, maxBet, autoSpins, spin;
    Rect turbo, autoPlay; // beside the spin button
    // The canvases whose match follows the screen: the HUD's first.
    std::vector<Goldrift::Handle<Goldrift::Canvas>> canvases;
    // The scene's machine view; found on the main camera when not set.
    Goldrift::Handle<MachineView> view;

    // Design pixels at the top of the screen the HUD leaves free (for the banner ad): the top
    // bar moves down by this much. 0: none.
    float topReserve = 0.0f;

    // The least side of a control a thumb presses (ui/loading/ScreenFit.h).
    static constexpr float kTouch = kTouchSide;
    // The spin button's side in each arrangement.
    static constexpr float kLandscapeSpin = 150.0f, kPortraitSpin = 210.0f;
    // The turbo toggle's size.
    static constexpr glm::vec2 kTurboSize{150.0f, kTouch};
    // The auto-play panel's button.
    static constexpr glm::vec2 kAutoPlaySize{120.0f, kTouch};
    // A stepper group: its caption over a value between a minus and a plus button.
    static constexpr glm::vec2 kStepper{236.0f, 112.0f};

    bool Portrait() const { return portrait_; }
    // The design size of the HUD's canvas as last arranged.
    glm::vec2 DesignSize() const { return design_; }
    // The shares of the screen height the top and the bottom bars cover as last arranged.
    float TopShare() const { return topShare_; }
    float BottomShare() const { return bottomShare_; }
    // The share of the screen width kept free for the HUD at each side (the landscape column
    // over the spin button).
    float SideShare() const { return sideShare_; }

    // Arranges everything for a screen of `screen` pixels.
    void Arrange(glm::ivec2 screen);

    void Start() override;
    void LateUpdate() override;

private:
    void ArrangeLandscape();
    // `content`: the machine view's world size (0: none), whose shape sets the reels' band.
    void ArrangePortrait(glm::vec2 content);

    glm::ivec2 arranged_{0, 0};
    glm::vec2 design_{1280.0f, 720.0f};
    bool portrait_ = false;
    float topShare_ = 0.0f, bottomShare_ = 0.0f, sideShare_ = 0.0f;
};

} // namespace Zorvan
