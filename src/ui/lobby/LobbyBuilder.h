#pragma once
// Builds the lobby scene in code: the lobby canvas with LobbyMenuController, its labels and
// buttons (MainMenuButton, LevelButton, ShopButton, DealButton, HourlyBonusButton,
// DailyBonusButton (with the daily bonus window), FacebookButton and one card
// MachineN per machine of the game file, drawn from that machine's own art), the window manager
// with the message and menu windows, the scene loader, and LobbyLayout, which arranges all of
// it for landscape and upright screens.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace Goldrift {
class Canvas;
class Engine;
class RectTransform;
} // namespace Goldrift

namespace Zorvan {

class ISoundControls;
class LobbyMenuController;
struct GameData;

// Arranges the lobby whenever the screen size changes. Landscape: the top bar (menu, level |
// balance, shop, login), the title, the machine cards side by side, the deal at the bottom.
// Upright: the top bar in two rows, the title, the cards in rows of two, the deal. The band
// topReserve (design pixels) at the top stays free for a banner ad, which is bannerWidth wide;
// on a landscape screen whose top bar has that much room between its ends, the banner stands
// in the bar's middle instead and the band goes to the cards.
class LobbyLayout : public Goldrift::ComponentT<LobbyLayout> {
public:
    using Rect = Goldrift::Handle<Goldrift::RectTransform>;
    Rect topBar, title, mainMenu, level, balance, shop, facebook, deal;
    Rect hourly, daily; // the free-coin buttons: beside the deal, upright in a row above it
    std::vector<Rect> cards;
    std::vector<Goldrift::Handle<Goldrift::Canvas>> canvases; // the lobby's first
    float topReserve = 0.0f;
    float bannerWidth = 0.0f;

    static constexpr glm::vec2 kCard{340.0f, 420.0f};

    bool Portrait() const { return portrait_; }
    glm::vec2 DesignSize() const { return design_; }
    void Arrange(glm::ivec2 screen);
    void Start() override;
    void LateUpdate() override;

private:
    glm::ivec2 arranged_{0, 0};
    float reserveArranged_ = -1.0f;
    glm::vec2 design_{1280.0f, 720.0f};
    bool portrait_ = false;
};

// Escape closes the window on top, and opens the main menu when none is open.
class LobbyKeys : public Goldrift::ComponentT<LobbyKeys> {
public:
    void Update() override;
};

struct LobbyOptions {
    ISoundControls* sound = nullptr;     // for the settings window; none: the scene's, if any
    std::function<void()> faceBookLogin; // the login of the social account; none yet
};

// The lobby of `game` (scene 0): the machine cards open scenes 1..N.
LobbyMenuController& BuildLobby(Goldrift::Engine& engine, const GameData& game, const LobbyOptions& options = {});

} // namespace Zorvan
