#pragma once
// Fits the machine screen's HUD to every screen shape. Whenever the screen size changes it
// picks the landscape or the portrait arrangement of the same controls, chooses the match of
// the HUD's canvases (and the popup canvas's) so that the design area is never narrower or
// lower than the arrangement needs, places the control groups, and tells the scene's
// MachineView which shares of the screen height the bars cover, so that the reels stand in
// the band between them.
//
// Landscape: a top bar (lobby, menu, level | the three pools | free spins, shop, info) and a
// bottom bar with one row (balance, lines, line bet, total bet, max bet, automatic spins, spin),
// the information line just above it. Portrait: the top bar in two rows (buttons and level,
// then the pools) and the bottom area in three (balance, information line and free spins;
// lines, line bet and total bet; automatic spins, a big spin button and max bet).
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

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

    // The spin button's side in each arrangement.
    static constexpr float kLandscapeSpin = 150.0f, kPortraitSpin = 210.0f;
    // The turbo toggle's size.
    static constexpr glm::vec2 kTurboSize{132.0f, 56.0f};
    // The auto-play panel's button.
    static constexpr glm::vec2 kAutoPlaySize{100.0f, 56.0f};

    bool Portrait() const { return portrait_; }
    // The design size of the HUD's canvas as last arranged.
    glm::vec2 DesignSize() const { return design_; }
    // The shares of the screen height the top and the bottom bars cover as last arranged.
    float TopShare() const { return topShare_; }
    float BottomShare() const { return bottomShare_; }

    // Arranges everything for a screen of `screen` pixels.
    void Arrange(glm::ivec2 screen);

    void Start() override;
    void LateUpdate() override;

private:
    void ArrangeLandscape();
    void ArrangePortrait();

    glm::ivec2 arranged_{0, 0};
    glm::vec2 design_{1280.0f, 720.0f};
    bool portrait_ = false;
    float topShare_ = 0.0f, bottomShare_ = 0.0f;
};

} // namespace Zorvan
