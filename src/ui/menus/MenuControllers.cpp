/*
 * Handles the clicks and redraws of the main menu, settings and level windows. Links go out
 * through OpenLink. A click in the settings first changes the ISoundControls, then redraws from
 * the value read back, through the same setters RefreshWindow uses, so the bars and the music
 * button show the stored state. Widgets are reached through handles checked at each use, and a
 * missing one is skipped.
 */
#include "ui/menus/MenuControllers.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/SlotPlayer.h"
#include "sound/ISoundControls.h"
#include "ui/loading/SceneLoader.h"
#include "ui/windows/GuiController.h"

namespace Zorvan {

bool OpenLink(Goldrift::Engine& engine, const std::string& url) {
    if (url.empty()) return false;
    Goldrift::IDevice* device = Goldrift::Services(engine).device;
    if (!device) return false;
    return device->OpenUrl(url);
}

// ---- main menu ----

void MainMenuController::RateUsButton_Click() {
    const Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    // No device counts as Unknown and so takes the Android link, which OpenLink then turns down.
    const Goldrift::RuntimePlatform platform = device ? device->Platform() : Goldrift::RuntimePlatform::Unknown;
    const bool apple =
        platform == Goldrift::RuntimePlatform::IPhonePlayer || platform == Goldrift::RuntimePlatform::OSXPlayer;
    OpenLink(engine(), apple ? IOS_RATE_URL : ANDROID_RATE_URL);
}

void MainMenuController::SettingsButton_Click() {
    if (GuiController* gui = Goldrift::Need(GuiController::Instance(engine()), "MainMenuController.gui"))
        gui->ShowSettings();
}

void MainMenuController::AboutButton_Click() {
    GuiController* gui = GuiController::Instance(engine());
    if (!gui) return;
    // The answer holds its own copy of the link and a plain pointer to the engine, so the engine
    // has to outlive the message.
    gui->CreateMessage(
        gui->AboutTemplate.Get(), "DEVELOPED BY BRIGHTLOOM", "Need Help??",
        [url = SUPPORT_URL, e = &engine()] {
            // The menu may have closed by now: the link is kept with the answer.
            Goldrift::Log::Write("Support");
            OpenLink(*e, url);
        },
        nullptr, nullptr);
}

void MainMenuController::Support() {
    Goldrift::Log::Write("Support");
    OpenLink(engine(), SUPPORT_URL);
}

void MainMenuController::Exit_Click() {
    CloseWindow();
    Goldrift::RequestQuit(engine());
}

void MainMenuController::Start() {
    const Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    // A missing device is treated like a phone: EXIT is hidden.
    if (device && device->Type() == Goldrift::DeviceType::Desktop) return;
    if (Goldrift::RectTransform* exit = exitEntry.Get()) exit->sceneObject().SetActive(false);
    // The move is relative to where each entry stands now, so a second run would shift them again.
    // Half a step is what keeps the centre: a step of 90 moves the rows down by 45.
    for (auto& entry : entries)
        if (Goldrift::RectTransform* r = entry.Get())
            r->SetAnchoredPosition(r->anchoredPosition() - glm::vec2(0.0f, 0.5f * entryStep));
}

void MainMenuController::Lobby_Click() {
    CloseWindow();
    if (engine().Scenes().ActiveSceneIndex() != 0) LoadSceneThroughLoader(engine(), 0);
}

// ---- settings ----

ISoundControls* SettingsMenuController::Sound() const {
    if (soundControls) return soundControls;
    return engine().FindObjectOfType<ISoundControls>();
}

void SettingsMenuController::SoundPlusButton_Click() {
    if (ISoundControls* sound = Sound()) {
        sound->SetVolume(sound->Volume() + 0.1f);
        SetSoundButtVolume(sound->Volume());
    }
}

void SettingsMenuController::SoundMinusButton_Click() {
    if (ISoundControls* sound = Sound()) {
        sound->SetVolume(sound->Volume() - 0.1f);
        SetSoundButtVolume(sound->Volume());
    }
}

void SettingsMenuController::MusikButton_Click() {
    if (ISoundControls* sound = Sound()) {
        sound->SetMusicOn(!sound->MusicOn());
        SetMusicButtSprite(sound->MusicOn());
    }
}

void SettingsMenuController::Help_Click() { OpenLink(engine(), SUPPORT_URL); }

void SettingsMenuController::SetSoundButtVolume(float soundVolume) {
    // An empty list would divide by zero below.
    if (volume.empty()) return;
    const float step = 1.0f / static_cast<float>(volume.size());
    // Rounds to the nearest bar, halves up: with five bars a step is 0.2, so 0.6 lights three and
    // 0.1 still lights one.
    const int lit = static_cast<int>(std::lround(soundVolume / step));
    Goldrift::Log::Debug(fmt::format("soundVol: {} ; count: {} ;s/vpl: {}", soundVolume, lit, step));
    SetVolume(lit);
}

void SettingsMenuController::SetVolume(int count) {
    // A count of zero or less switches all bars off and one past the end lights them all; the cast
    // to int keeps a negative count from turning into a huge unsigned one.
    for (size_t i = 0; i < volume.size(); ++i)
        if (Goldrift::Image* bar = volume[i].Get()) bar->SetEnabled(static_cast<int>(i) < count);
}

void SettingsMenuController::SetMusicButtSprite(bool musicOn) {
    if (Goldrift::Button* button = musicButton.Get())
        if (auto* image = button->GetComponent<Goldrift::Image>())
            image->sprite = musicOn ? musicOnSprite : musicOffSprite;
    if (Goldrift::Text* label = musicLabel.Get()) label->text = musicOn ? "ON" : "OFF";
}

void SettingsMenuController::RefreshWindow() {
    ISoundControls* sound = Sound();
    // No sound control reads as silent: no bar lit and the music shown as OFF.
    SetSoundButtVolume(sound ? sound->Volume() : 0.0f);
    SetMusicButtSprite(sound ? sound->MusicOn() : false);
}

// ---- level ----

void LevelXPController::SetXPValue(const std::string& text) {
    if (Goldrift::Text* value = XPValue.Get()) value->text = text + " %";
}

void LevelXPController::RefreshWindow() {
    const SlotPlayer* player = SlotPlayer::Instance(engine());
    if (!player) return;
    // LevelProgress is a percentage, fillAmount a fraction: 45 fills 0.45 of the bar.
    if (Goldrift::Image* fill = bar.Get()) fill->fillAmount = player->LevelProgress() / 100.0f;
    if (Goldrift::Text* level = levelText.Get()) level->text = fmt::format("LEVEL {}", player->Level());
}

} // namespace Zorvan
