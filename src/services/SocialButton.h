#pragma once
// The social button of a screen: a press logs in (or, logged in, logs out); the player's
// picture shows in a square slot on it and the label says the first name, or the login
// call while there is no account. The login bonus is paid once, as one durable step.
#include <string>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace Goldrift {
class Engine;
class Image;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan {

class FacebookButtonView : public Goldrift::ComponentT<FacebookButtonView> {
public:
    Goldrift::Handle<Goldrift::Text> label;    // the button's label
    Goldrift::Handle<Goldrift::Image> picture; // the square slot for the player's picture
    std::string loginText = "f  LOGIN";
    // Where the label stands without a picture and beside one (anchored position, size).
    glm::vec2 plainAt{0, 0}, plainSize{0, 0}, besideAt{0, 0}, besideSize{0, 0};

    void Update() override;

private:
    int placed_ = -1; // 0 plain, 1 beside the picture
};

// Gives `button` (an object with a Button, a label Text among its children or not) the
// picture slot and the view, and (with `bindPress`) binds its press to FacebookButtonPress.
FacebookButtonView& WireFacebookButton(Goldrift::SceneObject& button, bool bindPress = true);
// The press of `engine`'s social button: log in, or log out when logged in.
void FacebookButtonPress(Goldrift::Engine& engine);
// Pays the login bonus (once per installation) when `loggedIn`.
void PayLoginBonus(Goldrift::Engine& engine, bool loggedIn);

} // namespace Zorvan
