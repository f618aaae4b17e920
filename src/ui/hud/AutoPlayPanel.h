#pragma once
// The auto-play panel beside the spin button: how many spins to play (the game's choices up
// to its maxAutoSpins) and when to stop early: a single win above an amount, any feature
// (free spins, the fortune wheel, a jackpot), or the balance fallen by a loss limit. START
// arms auto-play with them and plays the first spin; CANCEL closes it. While it is open its
// backdrop keeps the machine screen from taking presses. The 2-second hold on SPIN stays the
// quick way in, under the conditions chosen last.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "slot/SlotController.h"

namespace Goldrift {
class Button;
class Image;
class Text;
} // namespace Goldrift

namespace Zorvan {

class AutoPlayPanel : public Goldrift::ComponentT<AutoPlayPanel> {
public:
    // The counts of spins offered: 10, 25, 50 and 100, those up to `maxAutoSpins`; just
    // `maxAutoSpins` when it is below all of them.
    static std::vector<int> SpinChoices(int maxAutoSpins);
    // The amounts the win limit and the loss limit step through; 0 is "OFF".
    static const std::vector<int>& LimitSteps();

    Goldrift::ObjectHandle panel;                                  // shown while open
    std::vector<Goldrift::Handle<Goldrift::Button>> choiceButtons; // one per entry of choices
    std::vector<int> choices;
    Goldrift::Handle<Goldrift::Text> winLimitText, lossLimitText, featureText;
    Goldrift::Handle<Goldrift::Button> featureButton;

    int spins = 10; // the count chosen
    SlotController::AutoPlayLimits limits;

    bool IsOpen() const;
    // Opens with the controller's last conditions and the player's auto-spin count.
    void Open();
    void Close();
    void Choose(size_t index);
    void StepWinLimit(int direction);
    void StepLossLimit(int direction);
    void ToggleFeatureStop();
    // Arms auto-play with what is chosen and starts it.
    void StartAutoPlay();

private:
    void Refresh();
    static std::string LimitText(int amount);
    static int Step(int amount, int direction);
};

} // namespace Zorvan
