#pragma once
// The objects a script can press and where they stand on the screen: what the shot
// script's `objects` step writes, so a test can check a screen's layout against its picture.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Goldrift {

class Component;
class Engine;

// One pressable object. Its rectangle is in screen pixels as the picture shows them (origin
// top-left, y down): the upright bounds of the whole object, not cut by the screen's edge
// or a mask, so a control that sticks out of the screen shows as such.
struct ShownObject {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    bool visible = false;      // some of it is drawn on the screen now
    bool interactable = false; // a press on it is taken now
};

// The pressable objects of `engine` on a screen of `screen` pixels:
// - every active object on an active canvas that carries a Button, canvas by canvas in
//   drawing order (lowest sorting order first), depth first in each. Interactable: the
//   button is enabled, its interactable flag is set, and a press at its rectangle's centre
//   reaches it through the event system (nothing that catches the pointer lies above it
//   there). Visible: the graphic on the
//   button's own object (the one the button tints) is enabled and drawn with an alpha
//   above 0, and part of the rectangle lies on the screen and inside every RectMask above it.
// - then, seen through the main camera (none without one), every active object with an
//   enabled 2D collider, in creation order, with the bounds of its colliders. Interactable:
//   a press at the centre of the bounds reaches the world (no pointer-catching graphic above
//   it but a clear surface that is no button, as the machine's touch pad is, which hands
//   presses on) and its topmost collider there is the object's (whether the game acts on
//   the press is not the platform's to know). Visible:
//   a sprite renderer on the object is enabled, has a sprite and draws with an alpha above
//   0, and part of the bounds lies on the screen and inside the renderer's clip rectangle.
// The canvases are laid out for `screen` first, as the host does before every pointer event.
std::vector<ShownObject> ShownObjects(Engine& engine, glm::ivec2 screen);

// `objects` as a JSON array of {"name", "x", "y", "w", "h", "visible", "interactable"},
// the numbers to a hundredth of a pixel.
std::string ShownObjectsJson(const std::vector<ShownObject>& objects);

// One text drawn on the screen: what the shot script's `texts` step writes, so a test can
// measure its size and its contrast on the picture.
struct ShownText {
    std::string name, text;
    float x = 0, y = 0, w = 0, h = 0; // its box, in screen pixels as ShownObject's
    float px = 0;                     // its font's size on the screen, in pixels (as set: a
                                      // fit-to-width line drawn smaller is listed at its size)
    float r = 0, g = 0, b = 0, a = 0; // the colour it is drawn in
    bool world = false;               // a text of the world (through the main camera)
    bool covered = false;             // something drawn later catches the pointer at its centre
};

// The texts of `engine` drawn on a screen of `screen` pixels: every enabled, non-empty text of
// an active canvas, with an alpha above 0 and part of its box on the screen and inside every
// RectMask above it (its box: its rectangle), canvas by canvas in drawing order; then every
// such text of the world seen through the main camera (its box: an estimate from its line
// height and length, as the default font's letters run about 0.6 of it wide).
std::vector<ShownText> ShownTexts(Engine& engine, glm::ivec2 screen);

// `texts` as a JSON array of {"name", "text", "x", "y", "w", "h", "px", "r", "g", "b", "a",
// "world", "covered"}.
std::string ShownTextsJson(const std::vector<ShownText>& texts);

// Hides every drawn text of `engine` until Restore (for a picture of what lies behind them).
class TextsHidden {
public:
    explicit TextsHidden(Engine& engine);
    ~TextsHidden();
    TextsHidden(const TextsHidden&) = delete;
    TextsHidden& operator=(const TextsHidden&) = delete;

private:
    std::vector<Component*> hidden_;
};

} // namespace Goldrift
