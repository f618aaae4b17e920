// Speed of play on the machine screen, pressed as a player presses: a press on SPIN, Space
// or a tap on the reels while they turn stops them at once; TURBO halves their turn. Neither
// changes what a spin stops on or pays: the same seed plays the same spins either way.
#include <array>

#include "engine/reels/SlotGroupBehavior.h"
#include "support/HudFixture.h"

namespace machinetest {
namespace {

enum class Stop { None, SpinButton, Space, Reels };

struct Variant {
    const char* name;
    bool turbo;
    Stop stop;
};

struct Played {
    std::vector<std::vector<int>> stops; // each spin's stop of every reel
    int coins = 0;
    float progress = 0.0f;
    std::array<int, 3> pools{};
};

class SpeedOfPlay : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr int kSpins = 6;
    static constexpr float kSpinSeconds = 8.0f; // each spin starts this long after the last

    // Six spins of the machine at a fixed pace, the same seed each time.
    static Played Play(const std::string& path, const Variant& v) {
        HudWorld w(LoadShipped(path));
        for (SlotGroupBehavior* reel : w.c().slotGroupsBeh) reel->simulate = false; // the real draws
        w.Player().SetCoinsCount(100000);
        // Both variants spend the two frames of the tap.
        if (v.turbo) {
            w.Click("TurboButton");
            EXPECT_TRUE(w.Player().Turbo()) << v.name;
            EXPECT_EQ(w.TextOf(w.hud->TurboText), "TURBO ON");
        } else {
            w.Frames(2);
        }
        Played played;
        for (int spin = 0; spin < kSpins; ++spin) {
            const double start = w.engine.Clock().time;
            w.Click("SpinButton");
            EXPECT_TRUE(w.c().ReelsTurning()) << v.name << " spin " << spin;
            w.Seconds(0.25f);
            switch (v.stop) {
            case Stop::None: break;
            case Stop::SpinButton: w.Click("SpinButton"); break;
            case Stop::Space: w.Key("space"); break;
            case Stop::Reels: {
                const glm::vec2 at = Goldrift::ScreenPointOf(w.engine, w.c().slotGroupsBeh[1]->sceneObject());
                w.Down(at.x, at.y);
                w.Frames(1);
                w.Up(at.x, at.y);
                w.Frames(1);
                break;
            }
            }
            if (v.stop != Stop::None) {
                EXPECT_FALSE(w.c().ReelsTurning()) << v.name << " spin " << spin;
            }
            while (w.engine.Clock().time - start < kSpinSeconds - 1e-4) w.Frames(1);
            // Paid and counted; a win show may play on (the next press clears it).
            EXPECT_FALSE(w.c().slotsRunned) << v.name << " spin " << spin << ": still paying";
            EXPECT_FALSE(w.hud->WinCounting()) << v.name << " spin " << spin;
            std::vector<int> stops;
            for (const SlotGroupBehavior* reel : w.c().slotGroupsBeh) stops.push_back(reel->currOrderPosition);
            played.stops.push_back(stops);
        }
        played.coins = w.Player().Coins();
        played.progress = w.Player().LevelProgress();
        played.pools = {w.Player().MiniJackPot(), w.Player().MaxiJackPot(), w.Player().MegaJackPot()};
        return played;
    }
};

TEST_P(SpeedOfPlay, TheSameSeedStopsAndPaysTheSameWithQuickStopAndTurbo) {
    const Played plain = Play(GetParam(), {"plain", false, Stop::None});
    // The spins are not all alike: they tell sessions apart.
    EXPECT_NE(plain.stops.front(), plain.stops.back());
    EXPECT_NE(plain.coins, 100000);
    const Variant variants[] = {
        {"turbo", true, Stop::None},
        {"quick stop by SPIN", false, Stop::SpinButton},
        {"quick stop by Space", false, Stop::Space},
        {"quick stop by a tap on the reels", false, Stop::Reels},
        {"turbo and quick stop", true, Stop::SpinButton},
    };
    for (const Variant& v : variants) {
        const Played p = Play(GetParam(), v);
        EXPECT_EQ(p.stops, plain.stops) << v.name;
        EXPECT_EQ(p.coins, plain.coins) << v.name;
        EXPECT_FLOAT_EQ(p.progress, plain.progress) << v.name;
        EXPECT_EQ(p.pools, plain.pools) << v.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, SpeedOfPlay, ::testing::ValuesIn(testsupport::ShippedMachinePaths()));

} // namespace
} // namespace machinetest

namespace machinetest {
namespace {

// Press after press on a winning spin: the first stops the reels, the next, while the win is
// counted up, shows the final amount and ends the show without a spin; then one spins again.
TEST(QuickStop, ASecondPressEndsTheWinShowAndAThirdSpins) {
    HudWorld w;
    StopAt(w.c(), kLineWins); // pays 30 at line bet 1
    w.Player().SetCoinsCount(100);
    w.Click("SpinButton");
    w.Seconds(0.2f);
    w.Click("SpinButton");
    EXPECT_FALSE(w.c().ReelsTurning());
    for (int i = 0; i < 60 && !w.hud->WinCounting(); ++i) w.Frames(1);
    ASSERT_TRUE(w.hud->WinCounting()) << "the win is counted up";
    w.Frames(3);
    EXPECT_NE(w.TextOf(w.hud->InfoText), "30");
    w.Click("SpinButton");
    EXPECT_EQ(w.TextOf(w.hud->InfoText), "30");
    EXPECT_FALSE(w.hud->WinCounting());
    w.Seconds(0.3f);
    EXPECT_FALSE(w.c().SpinRoutineRunning()) << "the show ended";
    EXPECT_EQ(w.c().spinCount, 1u) << "the skip is no spin";
    EXPECT_EQ(w.Player().Coins(), 100 - 3 + 30);
    w.Click("SpinButton");
    EXPECT_EQ(w.c().spinCount, 2u);
}

} // namespace
} // namespace machinetest
