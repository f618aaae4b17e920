#pragma once
// The pieces the menu windows and the lobby are built from in code, in the casino look of
// data/art/common/: rectangles placed by their centre, labels, pictures, gold buttons, window
// frames with a dimming backdrop, and FitFrame, which shrinks a window's frame to fit the
// design area of an upright or a small screen.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/render/Color.h"
#include "ui/widgets/UiPieces.h"

namespace Goldrift {
class Button;
class Engine;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan::MenuArt {

inline const Goldrift::Color kGold = Goldrift::Color::Hex(0xffd860);
inline const Goldrift::Color kPaleGold = Goldrift::Color::Hex(0xfff6c0);
inline const Goldrift::Color kMuted = Goldrift::Color::Hex(0xc8b890);
inline const Goldrift::Color kInk = Goldrift::Color::Hex(0x2a1400);
inline const Goldrift::Color kNight = Goldrift::Color::Hex(0x140a1e);

inline constexpr const char* kPanelArt = "art/common/panel.svg";
inline constexpr const char* kButtonArt = "art/common/button.svg";
inline constexpr const char* kButtonPressedArt = "art/common/button_pressed.svg";
inline constexpr const char* kRoundArt = "art/common/line_button.svg";
inline constexpr const char* kCoinArt = "art/common/coin.svg";
inline constexpr const char* kStarArt = "art/common/star.svg";

// The plain pieces (ui/widgets/UiPieces.h).
using UiPieces::Flat;
using UiPieces::Label;
using UiPieces::Logo;
using UiPieces::Picture;
using UiPieces::Rect;

// A gold button with a dark caption; `click` runs on release over it.
Goldrift::Button& GoldButton(Goldrift::Engine& e, const std::string& name, Goldrift::SceneObject& parent, glm::vec2 at,
                             glm::vec2 size, const std::string& caption, std::function<void()> click,
                             glm::vec2 anchor = {0.5f, 0.5f});
// The round button with a pale caption (the corner X, + and -).
Goldrift::Button& RoundButton(Goldrift::Engine& e, const std::string& name, Goldrift::SceneObject& parent, glm::vec2 at,
                              float side, const std::string& caption, std::function<void()> click);

// What a window template is made of.
struct WindowFrame {
    Goldrift::SceneObject* root = nullptr;  // the template root, filling the popup canvas
    Goldrift::SceneObject* panel = nullptr; // the panel the fader moves, scales and fades
    Goldrift::Text* caption = nullptr;      // the title along the panel's top
};

// A window template `name`: a dimming backdrop over the screen (which keeps taps from what is
// below), a frame that FitFrame shrinks to the screen, and in it a panel of `size` with the
// panel art, an opaque lining and a caption. The fader fades it in and out where it stands.
WindowFrame MakeFrame(Goldrift::Engine& e, const std::string& name, glm::vec2 size, const std::string& caption);

// A handler of the window component W on the root above the pressed button.
template <class W> std::function<void()> On(Goldrift::SceneObject& root, void (W::*click)());

// Scales its object so that a window of `size` design pixels (and `margin` around it) fits the
// design area of the canvas above it; never grows it beyond 1.
class FitFrame : public Goldrift::ComponentT<FitFrame> {
public:
    glm::vec2 size{600.0f, 400.0f};
    float margin = 16.0f;
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

private:
    glm::vec2 fitted_{0.0f, 0.0f};
};

} // namespace Zorvan::MenuArt

#include "platform/Engine.h"

namespace Zorvan::MenuArt {

template <class W> std::function<void()> On(Goldrift::SceneObject& root, void (W::*click)()) {
    // A handle of the root: the copy made from the template has its own root, which the
    // engine's template copy points this handle to.
    return [root = root.Handle(), click] {
        if (Goldrift::SceneObject* r = root.Get())
            if (W* w = r->GetComponent<W>()) (w->*click)();
    };
}

} // namespace Zorvan::MenuArt
