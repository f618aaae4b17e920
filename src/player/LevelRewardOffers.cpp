/*
 * Counts the coins in open windows in offered_, so that a repeated look offers just the rest: with
 * 150 owed and 100 on offer, 50 more.
 */
#include "player/LevelRewardOffers.h"

#include "player/SlotPlayer.h"

namespace Zorvan {

void LevelRewardOffers::OnLevelUp(int level, int reward, bool useLevelRevard) {
    if (useLevelRevard && reward > 0) Offer(reward, level);
}

void LevelRewardOffers::OfferOwed(const SlotPlayer& player) {
    if (!player.Loaded() || !player.useLevelRevard) return;
    const int more = player.OwedLevelReward() - *offered_;
    if (more > 0) Offer(more, player.Level());
}

void LevelRewardOffers::Offer(int reward, int level) {
    if (!show_) return;
    const std::shared_ptr<int> offered = offered_;
    const bool shown = show_(reward, level, [offered, reward, getPlayer = player_] {
        *offered -= reward;
        if (SlotPlayer* player = getPlayer ? getPlayer() : nullptr) player->PayLevelReward(reward);
    });
    // Counted only once a window opened, so a failed show leaves the amount for the next look.
    if (shown) *offered += reward;
}

} // namespace Zorvan
