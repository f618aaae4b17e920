#pragma once
// The daily bonus window: the seven days of the streak with their coins (the days collected
// in a row marked, the one the next collect pays lit), the streak, and COLLECT while the bonus
// is ready, else when it is next ("Next bonus in 02:14:09").
#include <array>

#include "platform/Handle.h"
#include "ui/windows/PopUpsController.h"

namespace Goldrift {
class Button;
class Engine;
class Image;
class SceneObject;
class Text;
} // namespace Goldrift

namespace Zorvan {

class DailyBonusWindow : public Goldrift::ComponentT<DailyBonusWindow, PopUpsController> {
public:
    struct Day {
        Goldrift::Handle<Goldrift::Image> back;
        Goldrift::Handle<Goldrift::Text> coins, state;
    };
    std::array<Day, 7> days;
    Goldrift::Handle<Goldrift::Text> streakText, restText;
    Goldrift::Handle<Goldrift::Button> collectButton;

    void Update() override;
    void RefreshWindow() override { Update(); }
    // Pays the ready bonus (the lobby's free coins) and closes the window.
    void Collect_Click();
};

// The window's template (its root "DailyBonusWindow", the button "CollectButton").
Goldrift::SceneObject& BuildDailyBonusWindow(Goldrift::Engine& engine);

} // namespace Zorvan
