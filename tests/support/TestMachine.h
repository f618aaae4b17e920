#pragma once
// A small 3x3 machine whose stops are chosen by the test (the reels' simulate and simPos),
// and a recording stand-in for the HUD, the window manager and the sound master that writes
// down every call the spin controller makes.
#include <string>
#include <vector>

#include "slot/SlotHooks.h"
#include "support/MachineFixture.h"

namespace machinetest {

// Each reel's strip is 2 1 0 | 3 3 3 | 4 3 3 | 5 5 5 | 3 3 3, so a stop shows, bottom to top:
//   kLineWins  (0): orange, lemon, cherry - the top line pays 5 x2, the middle line 10 x1
//   kLose      (3): plums everywhere - nothing
//   kScatters  (6): a bell (the scatter) on every bottom row - 4 coins and 2 free spins
//   kSevens    (9): nine sevens - the maxi jackpot
inline constexpr int kLineWins = 0, kLose = 3, kScatters = 6, kSevens = 9;

inline const char* kTestMachine = R"({
  "name": "Test Machine",
  "layout": "3x3",
  "slotIcons": [
    { "name": "Cherry", "image": "art/fruit/cherry.svg", "addImage": "art/fruit/cherry_glow.svg" },
    { "name": "Lemon", "image": "art/fruit/lemon.svg", "addImage": "art/fruit/lemon_glow.svg" },
    { "name": "Orange", "image": "art/fruit/orange.svg", "addImage": "art/fruit/orange_glow.svg" },
    { "name": "Plum", "image": "art/fruit/plum.svg", "addImage": "art/fruit/plum_glow.svg" },
    { "name": "Bell", "image": "art/fruit/bell.svg", "addImage": "art/fruit/bell_glow.svg" },
    { "name": "Seven", "image": "art/fruit/seven.svg", "addImage": "art/fruit/seven_glow.svg" }
  ],
  "reels": [
    { "symbOrder": [2, 1, 0, 3, 3, 3, 4, 3, 3, 5, 5, 5, 3, 3, 3], "rows": 3 },
    { "symbOrder": [2, 1, 0, 3, 3, 3, 4, 3, 3, 5, 5, 5, 3, 3, 3], "rows": 3 },
    { "symbOrder": [2, 1, 0, 3, 3, 3, 4, 3, 3, 5, 5, 5, 3, 3, 3], "rows": 3 }
  ],
  "payTable": [
    { "line": [0, 0, 0], "pay": 5, "payMult": 2 },
    { "line": [1, 1, 1], "pay": 10 }
  ],
  "useScatter": true, "scatter_id": 4,
  "scatterPayTable": [ { "scattersCount": 3, "pay": 4, "freeSpins": 2 } ],
  "jp_symbol_id": 5,
  "lines": [[2, 2, 2], [1, 1, 1], [3, 3, 3]],
  "controller": {
    "mainRotateTime": 0.5, "mainRotateTimeRandomize": 0,
    "useMiniJacPot": true, "useMaxiJacPot": true, "useMegaJacPot": true,
    "jackPotIncType": "Const", "jackPotIncValue": 5,
    "winSpinLevelProgress": 2, "loseSpinLevelProgress": 0.5
  }
})";

inline MachineFile TestMachine() {
    const std::string data = std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    auto loaded = LoadMachineText(kTestMachine, "test_machine.json", data);
    if (!loaded.value) {
        ADD_FAILURE() << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
        return {};
    }
    return *loaded.value;
}

// Every reel stops at `stop` from now on.
inline void StopAt(SlotController& c, int stop) {
    for (SlotGroupBehavior* reel : c.slotGroupsBeh) {
        reel->simulate = true;
        reel->simPos = stop;
    }
}

// HUD, window manager and sound master in one, writing down each call.
class RecordingParts : public Goldrift::ComponentT<RecordingParts>,
                       public ISlotMenu,
                       public ISlotGui,
                       public ISlotSound {
public:
    std::vector<std::string> calls;
    bool popUpOpen = false; // what HasNoPopUp answers (negated)

    void SetWinInfo(int coins) override { calls.push_back("SetWinInfo " + std::to_string(coins)); }
    void ResetAuto() override {
        calls.push_back("ResetAuto");
        if (auto* c = SlotController::Instance(engine())) c->SetAutoPlay(false);
    }
    void SetControlActivity(bool activity) override { calls.push_back(std::string("Controls ") + On(activity)); }
    void SetControlActivity(bool activity, bool start) override {
        calls.push_back(std::string("Controls ") + On(activity) + " spin " + On(start));
    }
    bool HasNoPopUp() const override { return !popUpOpen; }
    void ShowMessage(const std::string& caption, const std::string& message, float showTime, HookCallback) override {
        calls.push_back("Message '" + caption + "' '" + message + "' " + fmt::format("{}", showTime));
    }
    void ShowMessageJackpot(float time, const std::string& message, JackPotType type, HookCallback) override {
        calls.push_back(fmt::format("Jackpot {} {} {}", static_cast<int>(type), message, time));
    }
    void ShowMessageBigWin(const std::string& caption, const std::string& message, HookCallback) override {
        calls.push_back("BigWin '" + caption + "' " + message);
    }
    void StopAllClip(bool music) override { calls.push_back(std::string("StopAllClip ") + On(music)); }
    void StopLoopClip() override { calls.push_back("StopLoopClip"); }
    void SoundPlayRotation(float d, bool loop) override { Sound("Rotation", d, loop); }
    void SoundPlaySlotLoose(float d, bool loop) override { Sound("Loose", d, loop); }
    void SoundPlayBigWin(float d, bool loop) override { Sound("BigWin", d, loop); }
    void SoundPlayWinCoins(float d) override { Sound("WinCoins", d, false); }
    void SoundPlayWinFreeSpin(float d) override { Sound("WinFreeSpin", d, false); }
    void SoundPlayMiniJackPot(float d) override { Sound("MiniJackPot", d, false); }
    void SoundPlayMaxiJackPot(float d) override { Sound("MaxiJackPot", d, false); }
    void SoundPlayMegaJackPot(float d) override { Sound("MegaJackPot", d, false); }

    size_t Count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    bool Has(const std::string& call) const { return Count(call) > 0; }
    // The calls whose text starts with `prefix`, in order.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

private:
    static const char* On(bool b) { return b ? "on" : "off"; }
    void Sound(const char* name, float delay, bool loop) {
        calls.push_back(fmt::format("Sound {} {}{}", name, delay, loop ? " loop" : ""));
    }
};

} // namespace machinetest
