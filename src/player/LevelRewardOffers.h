#pragma once
// What a screen offers of the level-up reward the player is owed. A level-up announced while
// the screen listens is offered at once; whatever is owed beyond what the screen has offered
// (a reward an earlier run left uncollected, or a level raised before the screen listened,
// as when an interrupted spin is finished at the start) is offered as soon as the screen
// looks. Collecting a window pays its amount through the player in one durable step.
#include <functional>
#include <memory>

namespace Zorvan {

class SlotPlayer;

class LevelRewardOffers {
public:
    // Opens a congratulation window for `reward` coins at `level`; `collect` runs when the
    // player confirms it. False when no window could be opened.
    using Show = std::function<bool(int reward, int level, std::function<void()> collect)>;

    // `player` gives the player a collected window pays. Without `show` nothing is offered.
    explicit LevelRewardOffers(Show show, std::function<SlotPlayer*()> player)
        : show_(std::move(show)), player_(std::move(player)) {}

    // A level-up event of the player: offered when the rewards are on and the reward positive.
    void OnLevelUp(int level, int reward, bool useLevelRevard);
    // Offers what the loaded player is owed beyond the windows this screen has open.
    void OfferOwed(const SlotPlayer& player);
    // The coins offered in windows not yet collected.
    int Offered() const { return *offered_; }

private:
    void Offer(int reward, int level);

    Show show_;
    std::function<SlotPlayer*()> player_;
    // Shared with the windows' collect callbacks.
    std::shared_ptr<int> offered_ = std::make_shared<int>(0);
};

} // namespace Zorvan
