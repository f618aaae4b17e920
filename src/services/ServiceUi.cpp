/*
 * Puts together small interface objects from engine components, from the root down: a canvas
 * first, then buttons and labels as children of it or of each other. MakeTextButton gets its
 * caption from MakeLabel. Nothing is kept here; callers receive references to objects the engine
 * creates.
 */
#include "services/ServiceUi.h"

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/loading/ScreenFit.h"

namespace Zorvan {

Goldrift::SceneObject& MakeFittedCanvas(Goldrift::Engine& engine, const std::string& name, int sortingOrder) {
    Goldrift::SceneObject& o = engine.CreateObject(name);
    o.AddComponent<Goldrift::Canvas>().sortingOrder = sortingOrder;
    o.AddComponent<ScreenFitter>();
    // ScreenFitter follows the screen later; this fits the canvas before it is returned. Without a
    // device service the first fit is skipped.
    if (Goldrift::IDevice* device = Goldrift::Services(engine).device)
        FitCanvas(*o.GetComponent<Goldrift::Canvas>(), device->ScreenSize());
    return o;
}

Goldrift::SceneObject& MakeLabel(Goldrift::Engine& engine, Goldrift::SceneObject& parent, const std::string& name,
                                 const std::string& text, int fontSize, Goldrift::Color color) {
    Goldrift::SceneObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<Goldrift::RectTransform>().Fill();
    auto& t = o.AddComponent<Goldrift::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = true;
    t.role = Goldrift::FontRole::Display;
    t.color = color;
    t.alignment = Goldrift::TextAnchor::MiddleCenter;
    // The label covers its whole parent, so as a raycast target it would take the presses meant
    // for a button beneath it.
    t.raycastTarget = false;
    return o;
}

Goldrift::SceneObject& MakeTextButton(Goldrift::Engine& engine, Goldrift::SceneObject& parent, const std::string& name,
                                      const std::string& label, glm::vec2 at, glm::vec2 size) {
    Goldrift::SceneObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<Goldrift::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    o.AddComponent<Goldrift::Image>().sprite = Goldrift::MakeSprite("art/common/button.svg", size / 100.0f);
    o.AddComponent<Goldrift::Button>();
    // The font size follows the button's height, rounded down: a height of 64 gives 26.
    MakeLabel(engine, o, "Label", label, int(size.y * 0.42f), Goldrift::Color::Hex(0x2a1400));
    return o;
}

} // namespace Zorvan
