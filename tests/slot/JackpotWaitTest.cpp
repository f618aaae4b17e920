// How long the spin holds after its reels stop for each jackpot tier: the banner's time to be
// read (1.5 s mini, 2 s maxi, 3 s mega) or, with nobody at the controls (auto-play, free
// spins), the 5 s the banner closes by itself after. On a 3x5 machine whose stops choose how
// many sevens (the jackpot symbol) show.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "support/TestMachine.h"

namespace machinetest {
namespace {

// Each reel's strip is 3 3 3 | 5 5 5 | 3 3 3 | 5 3 3: stop 0 shows no seven, 3 shows three,
// 9 shows one. No pay line pays, so the jackpot is the spin's only pay-out.
constexpr int kNone = 0, kThree = 3, kOne = 9;

const char* kJackpotMachine = R"({
  "name": "Jackpot Machine",
  "layout": "3x5",
  "slotIcons": [
    { "name": "Cherry", "image": "art/fruit/cherry.svg", "addImage": "art/fruit/cherry_glow.svg" },
    { "name": "Lemon", "image": "art/fruit/lemon.svg", "addImage": "art/fruit/lemon_glow.svg" },
    { "name": "Orange", "image": "art/fruit/orange.svg", "addImage": "art/fruit/orange_glow.svg" },
    { "name": "Plum", "image": "art/fruit/plum.svg", "addImage": "art/fruit/plum_glow.svg" },
    { "name": "Bell", "image": "art/fruit/bell.svg", "addImage": "art/fruit/bell_glow.svg" },
    { "name": "Seven", "image": "art/fruit/seven.svg", "addImage": "art/fruit/seven_glow.svg" }
  ],
  "reels": [
    { "symbOrder": [3, 3, 3, 5, 5, 5, 3, 3, 3, 5, 3, 3], "rows": 3 },
    { "symbOrder": [3, 3, 3, 5, 5, 5, 3, 3, 3, 5, 3, 3], "rows": 3 },
    { "symbOrder": [3, 3, 3, 5, 5, 5, 3, 3, 3, 5, 3, 3], "rows": 3 },
    { "symbOrder": [3, 3, 3, 5, 5, 5, 3, 3, 3, 5, 3, 3], "rows": 3 },
    { "symbOrder": [3, 3, 3, 5, 5, 5, 3, 3, 3, 5, 3, 3], "rows": 3 }
  ],
  "payTable": [ { "line": [0, 0, 0, 0, 0], "pay": 5 } ],
  "jp_symbol_id": 5,
  "lines": [[2, 2, 2, 2, 2], [1, 1, 1, 1, 1], [3, 3, 3, 3, 3]],
  "controller": {
    "mainRotateTime": 0.5, "mainRotateTimeRandomize": 0,
    "useMiniJacPot": true, "useMaxiJacPot": true, "useMegaJacPot": true,
    "miniJackPotCount": 7, "maxiJackPotCount": 9, "megaJackPotCount": 10,
    "jackPotIncType": "Const", "jackPotIncValue": 5
  }
})";

struct WaitCase {
    const char* name;
    int stops[5];
    bool autoPlay;
    int tier; // JackPotType: 1 mini, 2 maxi, 3 mega
    const char* paid;
    double wait; // seconds from the reels' stop to the end of the spin's pay-out
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class JackpotWait : public MachineTest, public ::testing::WithParamInterface<WaitCase> {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        auto loaded =
            LoadMachineText(kJackpotMachine, "jackpot_machine.json", std::string(GOLDRIFT_SOURCE_DIR) + "/data");
        ASSERT_TRUE(loaded.value) << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
        machine = *loaded.value;
        scene = BuildMachineScene(*engine, machine, playerSettings);
        parts = &engine->CreateObject("Parts").AddComponent<RecordingParts>();
        c().menuController = parts;
        c().guiController = parts;
        c().soundController = parts;
        engine->RunFrames(1);
    }
    SlotController& c() { return *scene.controller; }
    bool ReelsStopped() const {
        return std::none_of(scene.controller->slotGroupsBeh.begin(), scene.controller->slotGroupsBeh.end(),
                            [](const SlotGroupBehavior* r) { return r->IsSpinning(); });
    }

    RecordingParts* parts = nullptr;
};

TEST_P(JackpotWait, HoldsThePayOutForItsTier) {
    const WaitCase& w = GetParam();
    Player().SetCoinsCount(500);
    Player().SetMiniJackPotCount(10);
    Player().SetMaxiJackPotCount(100);
    Player().SetMegaJackPotCount(1000);
    Player().SetAutoSpinsCount(1);
    c().SetAutoPlay(w.autoPlay);
    for (size_t k = 0; k < c().slotGroupsBeh.size(); ++k) {
        c().slotGroupsBeh[k]->simulate = true;
        c().slotGroupsBeh[k]->simPos = w.stops[k];
    }
    parts->calls.clear();
    c().SpinPress();
    ASSERT_TRUE(RunUntil([&] { return ReelsStopped(); }));
    const double stopped = engine->Clock().time;
    ASSERT_TRUE(RunUntil([&] { return !c().slotsRunned; }));
    const double waited = engine->Clock().time - stopped;
    EXPECT_GE(waited, w.wait);
    EXPECT_LT(waited, w.wait + 0.4);
    const std::string banner = fmt::format("Jackpot {} {} {}", w.tier, w.paid, w.autoPlay ? 5 : 0);
    EXPECT_EQ(parts->Starting("Jackpot"), std::vector<std::string>{banner});
    ASSERT_TRUE(RunUntil([&] { return !c().SpinRoutineRunning(); }, 120.0));
}

INSTANTIATE_TEST_SUITE_P(Tiers, JackpotWait,
                         ::testing::Values(
                             // Seven sevens: two reels of three and one.
                             WaitCase{"Mini", {kThree, kThree, kOne, kNone, kNone}, false, 1, "10", 1.5},
                             WaitCase{"Maxi", {kThree, kThree, kThree, kNone, kNone}, false, 2, "100", 2.0},
                             // Ten sevens and more are the mega tier.
                             WaitCase{"Mega", {kThree, kThree, kThree, kOne, kNone}, false, 3, "1000", 3.0},
                             WaitCase{
                                 "MegaOfAllFifteen", {kThree, kThree, kThree, kThree, kThree}, false, 3, "1000", 3.0},
                             // With nobody at the controls every tier waits for the banner that closes itself.
                             WaitCase{"MiniUnattended", {kThree, kThree, kOne, kNone, kNone}, true, 1, "10", 5.0},
                             WaitCase{"MegaUnattended", {kThree, kThree, kThree, kOne, kNone}, true, 3, "1000", 5.0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace machinetest
