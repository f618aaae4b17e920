#pragma once
// Popup windows on the headless engine with the real frame host: a 1280x720 popup canvas at
// scale 1 (world = screen pixels), small window templates built here, and taps on buttons
// by name through the real pointer path.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/host/GameHost.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"
#include "ui/faders/GuiFader_v2.h"
#include "ui/windows/PopUpsController.h"
#include "ui/windows/WarningMessController.h"

namespace windowtest {

using namespace Goldrift;
using namespace Zorvan;

struct WindowWorld : Goldrift::Testing::SceneFixture {
    SceneObject* popupLayer = &MakeCanvas(20, "PopupCanvas");

    // A window template: root filling the canvas, a dimming background, a 400x300 panel in
    // the middle, the window component W. A message window has a caption, a message and the
    // answer buttons YesButton, CancelButton, NoButton; every window has a CloseButton.
    template <class W = WarningMessController>
    SceneObject& MakeTemplate(const std::string& name, const WindowOpions& options) {
        SceneObject& root = engine.CreateTemplate(name);
        root.AddComponent<RectTransform>().Fill();
        auto& fader = root.AddComponent<GuiFader_v2>();
        fader.winOptions = options;
        SceneObject& bg = engine.CreateObject("Background", &root);
        bg.AddComponent<RectTransform>().Fill();
        bg.AddComponent<Image>().color = Color::Black().WithAlpha(0.6f);
        SceneObject& panel = engine.CreateObject("Panel", &root);
        panel.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
        panel.AddComponent<Image>();
        fader.backGround = bg.GetComponent<RectTransform>();
        fader.guiPanel = panel.GetComponent<RectTransform>();
        W& window = root.AddComponent<W>();
        if constexpr (std::is_base_of_v<WarningMessController, W>) {
            WarningMessController& w = window;
            w.caption = &Label(panel, "Caption", {0, 100});
            w.message = &Label(panel, "Message", {0, 20});
            w.yesButton = &MakeButton(panel, "YesButton", {-120, -100});
            w.cancelButton = &MakeButton(panel, "CancelButton", {0, -100});
            w.noButton = &MakeButton(panel, "NoButton", {120, -100});
            w.BindButtons();
        }
        window.BindCloseButton(MakeButton(panel, "CloseButton", {180, 130}));
        return root;
    }
    // A live copy of `templ` under the popup canvas.
    template <class W = WarningMessController> W& Open(SceneObject& templ) {
        return *engine.Instantiate(templ, popupLayer).GetComponent<W>();
    }

    std::vector<std::string> events;
    PopUpsController::WindowCallback Note(std::string what) {
        return [this, what](PopUpsController*) { events.push_back(what); };
    }

private:
    Text& Label(SceneObject& parent, const char* name, glm::vec2 at) {
        SceneObject& o = engine.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, at, {360, 40});
        Text& t = o.AddComponent<Text>();
        t.raycastTarget = false;
        return t;
    }
    Button& MakeButton(SceneObject& parent, const char* name, glm::vec2 at) {
        SceneObject& o = engine.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, at, {100, 40});
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
};

// The fade used by the tests' windows unless they say otherwise: 0.2 s alpha fades.
inline WindowOpions Fades() {
    WindowOpions o;
    o.instantiatePosition = Zorvan::Position::AsIs;
    return o;
}

} // namespace windowtest
