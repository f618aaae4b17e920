/*
 * Puts together the menus' buttons and window templates from plain scene objects, and keeps
 * windows within the screen. The buttons take their font size from the size asked for, then grow
 * to at least the touch size, so a small button keeps a small caption. MakeFrame nests a panel in
 * a frame under the template's root: the fader animates the panel while FitFrame scales the frame,
 * so neither overwrites the other's scale.
 */
#include "ui/menus/MenuArt.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/faders/GuiFader_v2.h"
#include "ui/loading/ScreenFit.h"

namespace Zorvan::MenuArt {

using Goldrift::Engine;
using Goldrift::SceneObject;

Goldrift::Button& GoldButton(Engine& e, const std::string& name, SceneObject& parent, glm::vec2 at, glm::vec2 size,
                             const std::string& caption, std::function<void()> click, glm::vec2 anchor) {
    // Must come before size is raised below. A height of 60 gives 25; a height of 100 would give
    // 42 and is held at 34.
    const int fontSize = static_cast<int>(std::min(size.y * 0.42f, 34.0f));
    size = glm::max(size, glm::vec2(kTouchSide)); // a thumb's press, whatever the window asked
    SceneObject& o = Rect(e, name, parent, at, size, anchor).sceneObject();
    auto& image = o.AddComponent<Goldrift::Image>();
    image.sprite = Goldrift::MakeSprite(kButtonArt, size / 100.0f);
    auto& button = o.AddComponent<Goldrift::Button>();
    // An empty handler is not added, because calling an empty std::function throws.
    if (click) button.onClick.AddListener(std::move(click));
    Label(e, "Label", o, {0.0f, 0.0f}, size, fontSize, kInk, caption);
    return button;
}

Goldrift::Button& RoundButton(Engine& e, const std::string& name, SceneObject& parent, glm::vec2 at, float side,
                              const std::string& caption, std::function<void()> click) {
    // Also taken from the side asked for: 60 gives 31, even if the button is then made larger.
    const int fontSize = static_cast<int>(side * 0.52f);
    side = std::max(side, kTouchSide);
    SceneObject& o = Rect(e, name, parent, at, {side, side}).sceneObject();
    auto& image = o.AddComponent<Goldrift::Image>();
    image.sprite = Goldrift::MakeSprite(kRoundArt, glm::vec2(side / 100.0f));
    auto& button = o.AddComponent<Goldrift::Button>();
    if (click) button.onClick.AddListener(std::move(click));
    Label(e, "Label", o, {0.0f, 2.0f}, {side, side}, fontSize, kPaleGold, caption);
    return button;
}

WindowFrame MakeFrame(Engine& e, const std::string& name, glm::vec2 size, const std::string& caption) {
    WindowFrame w;
    SceneObject& root = e.CreateTemplate(name);
    w.root = &root;
    root.AddComponent<Goldrift::RectTransform>().Fill();
    auto& fader = root.AddComponent<GuiFader_v2>();
    WindowOpions options(FadeAnim{0.2f}, FadeAnim{0.18f});
    options.instantiatePosition = Position::AsIs;
    fader.winOptions = options;
    SceneObject& dim = e.CreateObject("Background", &root);
    dim.AddComponent<Goldrift::RectTransform>().Fill();
    dim.AddComponent<Goldrift::Image>().color = Goldrift::Color::Black().WithAlpha(0.6f);
    SceneObject& frame = Rect(e, "Frame", root, {0.0f, 0.0f}, size).sceneObject();
    // FitFrame needs the same size as the panel inside, as it works out the scale from it.
    auto& fit = frame.AddComponent<FitFrame>();
    fit.size = size;
    SceneObject& panel = Rect(e, "Panel", frame, {0.0f, 0.0f}, size).sceneObject();
    auto& art = panel.AddComponent<Goldrift::Image>();
    art.sprite = Goldrift::MakeSprite(kPanelArt, size / 100.0f);
    // The panel art is translucent: a second layer of it keeps what is behind from showing
    // through the text, and keeps the rounded corners the art's own.
    Picture(e, "Lining", panel, {0.0f, 0.0f}, size, kPanelArt);
    fader.backGround = dim.GetComponent<Goldrift::RectTransform>();
    fader.guiPanel = panel.GetComponent<Goldrift::RectTransform>();
    w.panel = &panel;
    // The caption's centre lies 46 below the panel's top edge, and 80 stay free on either side: a
    // 600 x 400 panel gets a caption 440 wide at y = 154.
    w.caption =
        &Label(e, "Caption", panel, {0.0f, 0.5f * size.y - 46.0f}, {size.x - 160.0f, 52.0f}, 40, kGold, caption);
    return w;
}

void FitFrame::Fit() {
    const Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    const Goldrift::Canvas* canvas = GetComponentInParent<Goldrift::Canvas>();
    if (!device || !canvas) return;
    // Screen pixels divided by the canvas scale give design pixels; the lower bound prevents a
    // division by zero.
    const glm::vec2 design =
        glm::vec2(device->ScreenSize()) / std::max(canvas->ScaleFactor(device->ScreenSize()), 1e-6f);
    // Runs every frame but works only when the design area has changed; a new size or margin alone
    // does not cause a refit.
    if (design == fitted_) return;
    fitted_ = design;
    // At least one pixel of room is kept, so the scale stays above zero even where the margins
    // exceed the screen.
    const glm::vec2 room = glm::max(design - glm::vec2(2.0f * margin), glm::vec2(1.0f));
    // The tighter side decides: a 1000 x 600 window in a 720 x 1280 area with margin 16 has 688 x
    // 1248 of room and is scaled to 0.688.
    const float s = std::min({1.0f, room.x / size.x, room.y / size.y});
    transform().SetLocalScale({s, s, 1.0f});
}

} // namespace Zorvan::MenuArt
