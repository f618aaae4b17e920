// The win tier of an amount, at and around each threshold, and its agreement with the
// settlement's big win.
#include <gtest/gtest.h>

#include "engine/rules/SpinRules.h"
#include "engine/rules/WinTier.h"

namespace Zorvan {
namespace {

struct TierCase {
    int coins;
    WinTier tier;
};

class WinTiers : public ::testing::TestWithParam<TierCase> {};

constexpr SlotPlayerSettings kThresholds{.minWin = 5000, .megaWin = 25000, .epicWin = 100000};

TEST_P(WinTiers, EachThresholdBelongsToItsOwnTier) {
    const TierCase c = GetParam();
    EXPECT_EQ(ChooseWinTier(c.coins, kThresholds), c.tier);
    // BIG WIN or above exactly when the settlement calls the spin a big win.
    SpinWin win;
    win.anyWin = true;
    win.coins = c.coins;
    SpinPlayerValues player;
    player.minWin = kThresholds.minWin;
    SlotControllerSettings settings;
    settings.useLineBetMultiplier = false;
    EXPECT_EQ(SettleSpin(win, player, settings).bigWin, c.tier != WinTier::None);
}

INSTANTIATE_TEST_SUITE_P(AroundTheThresholds, WinTiers,
                         ::testing::Values(TierCase{-1, WinTier::None}, TierCase{0, WinTier::None},
                                           TierCase{4999, WinTier::None}, TierCase{5000, WinTier::Big},
                                           TierCase{5001, WinTier::Big}, TierCase{24999, WinTier::Big},
                                           TierCase{25000, WinTier::Mega}, TierCase{25001, WinTier::Mega},
                                           TierCase{99999, WinTier::Mega}, TierCase{100000, WinTier::Epic},
                                           TierCase{2147483647, WinTier::Epic}));

// A minWin of 0 (every win a big win) still leaves nothing won without a banner.
TEST(WinTier, NothingWonIsNoTierWhateverTheThresholds) {
    constexpr SlotPlayerSettings anyWin{.minWin = 0, .megaWin = 10, .epicWin = 20};
    EXPECT_EQ(ChooseWinTier(0, anyWin), WinTier::None);
    EXPECT_EQ(ChooseWinTier(1, anyWin), WinTier::Big);
    EXPECT_EQ(ChooseWinTier(10, anyWin), WinTier::Mega);
    EXPECT_EQ(ChooseWinTier(20, anyWin), WinTier::Epic);
}

} // namespace
} // namespace Zorvan
