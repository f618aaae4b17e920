#pragma once
// The game's menu windows, each a popup window (PopUpsController) opened by the window
// manager: the main menu, the settings, the level display and the shop (ShopWindow.h). Their buttons
// call the window manager, the sound controls and the platform's link opener (never a shell).
#include <functional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/render/Sprite.h"
#include "ui/menus/ShopWindow.h"
#include "ui/windows/PopUpsController.h"

namespace Goldrift {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Goldrift

namespace Zorvan {

class ISoundControls;

// Opens `url` with the device's link opener when it is not empty; false when nothing opened.
bool OpenLink(Goldrift::Engine& engine, const std::string& url);

class MainMenuController : public Goldrift::ComponentT<MainMenuController, PopUpsController> {
public:
    // The store pages of the game and the support page (settings; "" for none).
    std::string ANDROID_RATE_URL, IOS_RATE_URL, SUPPORT_URL;

    // The rating page of the platform the game runs on: the App Store's on iPhone and macOS,
    // Google Play's elsewhere; nothing when that link is empty.
    void RateUsButton_Click();
    void SettingsButton_Click();
    void AboutButton_Click();
    // The about box's yes: logs "Support" and opens the support page.
    void Support();
    // Back to the lobby through the loading screen; in the lobby it just closes the menu.
    void Lobby_Click();
    // Leaves the game (the host ends its loop): the EXIT entry, shown on a desktop only (a
    // phone's game is left the phone's way).
    void Exit_Click();

    Goldrift::Handle<Goldrift::RectTransform> exitEntry;
    // The entries above EXIT, top first: without EXIT they move down to stay centred.
    std::vector<Goldrift::Handle<Goldrift::RectTransform>> entries;
    float entryStep = 0.0f;
    void Start() override;
};

class SettingsMenuController : public Goldrift::ComponentT<SettingsMenuController, PopUpsController> {
public:
    Goldrift::Handle<Goldrift::Button> musicButton;
    Goldrift::SpritePtr musicOnSprite, musicOffSprite;
    Goldrift::Handle<Goldrift::Text> musicLabel;           // "ON" / "OFF" on the music button; may be missing
    std::vector<Goldrift::Handle<Goldrift::Image>> volume; // the lit bars, softest first
    // The sound settings; when none is set the scene's ISoundControls is used, and without
    // one the controls do nothing.
    ISoundControls* soundControls = nullptr;
    std::string SUPPORT_URL; // "Need Help??"

    void SoundPlusButton_Click();
    void SoundMinusButton_Click();
    void MusikButton_Click();
    void FacebookButton_Click() {}
    void Help_Click();
    void SetSoundButtVolume(float soundVolume);
    void SetVolume(int count);
    void SetMusicButtSprite(bool musicOn);
    void RefreshWindow() override;
    ISoundControls* Sound() const;
};

class LevelXPController : public Goldrift::ComponentT<LevelXPController, PopUpsController>, public ILevelXPWindow {
public:
    Goldrift::Handle<Goldrift::Text> XPText, XPValue;
    Goldrift::Handle<Goldrift::Image> bar;      // the progress as a bar; may be missing
    Goldrift::Handle<Goldrift::Text> levelText; // the level number; may be missing
    // The window manager's "00.0" (07.2, 45.0, 100.0), shown as a percentage.
    void SetXPValue(const std::string& text) override;
    // The bar and the level number from the player.
    void RefreshWindow() override;
};

} // namespace Zorvan
