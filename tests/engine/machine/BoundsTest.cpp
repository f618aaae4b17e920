// Every bounded number of the machine and game files, at each end of its range and one step
// past it: in range the shipped file still loads, past it the load fails with the field's
// path and its range. The ranges are written out here as the author's guide states them
// (docs/machine-format.md), so a bound changed in the loader alone fails this table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/machine/MachineLoader.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

const std::string kData = std::string(GOLDRIFT_SOURCE_DIR) + "/data";

struct Bound {
    const char* pointer; // the field as a JSON pointer into the shipped file
    const char* path;    // as the loader names it
    double lo, hi, step; // the range; `step` past each end is refused
    const char* range;   // as the message says it
};

// The machine's fields, on Frost & Gems (it has a wheel, pays, scatters and a jackpot).
const Bound kMachine[] = {
    {"/reels/0/tileSizeY", "reels[0].tileSizeY", 1, 4096, 0.5, "1 to 4096"},
    {"/reels/0/gapY", "reels[0].gapY", 0, 4096, 0.5, "0 to 4096"},
    {"/reels/0/spinSpeedMultiplier", "reels[0].spinSpeedMultiplier", 1, 20, 1, "1 to 20"},
    // Below its range's 1 the drum's own bound holds first: twice the rows (8 here).
    {"/controller/slotTilesCount", "controller.slotTilesCount", 8, 64, 1, ""},
    {"/controller/miniJackPotCount", "controller.miniJackPotCount", 1, 100, 1, "1 to 100"},
    {"/controller/jackPotIncValue", "controller.jackPotIncValue", 0, 1000000, 1, "0 to 1000000"},
    {"/controller/winSpinLevelProgress", "controller.winSpinLevelProgress", 0, 100, 0.5, "0 to 100"},
    {"/controller/loseSpinLevelProgress", "controller.loseSpinLevelProgress", 0, 100, 0.5, "0 to 100"},
    {"/payTable/0/freeSpins", "payTable[0].freeSpins", 0, 1000, 1, "0 to 1000"},
    {"/scatterPayTable/0/freeSpins", "scatterPayTable[0].freeSpins", 0, 1000, 1, "0 to 1000"},
    {"/wheel/spinSpeedMultiplier", "wheel.spinSpeedMultiplier", 1, 20, 1, "1 to 20"},
    {"/wheel/lightBlinkCount", "wheel.lightBlinkCount", 0, 100, 1, "0 to 100"},
    {"/wheel/arrowBlinkCount", "wheel.arrowBlinkCount", 0, 100, 1, "0 to 100"},
    {"/wheel/sectors/0/coins", "wheel.sectors[0].coins", 0, 100000000, 1, "0 to 100000000"},
};

// The game file's fields.
const Bound kGame[] = {
    {"/player/defCoinsCount", "player.defCoinsCount", 0, 1000000000, 1, "0 to 1000000000"},
    {"/player/defFBCoinsCount", "player.defFBCoinsCount", 0, 1000000000, 1, "0 to 1000000000"},
    {"/player/defFreeSpins", "player.defFreeSpins", 0, 1000, 1, "0 to 1000"},
    {"/player/maxLineBet", "player.maxLineBet", 1, 1000000, 1, "1 to 1000000"},
    {"/player/levelUpReward", "player.levelUpReward", 0, 1000000000, 1, "0 to 1000000000"},
    {"/player/maxAutoSpins", "player.maxAutoSpins", 1, 10000, 1, "1 to 10000"},
    {"/player/megaStart", "player.megaStart", 0, 1000000000, 1, "0 to 1000000000"},
    {"/lobby/dealTimerDays", "lobby.dealTimerDays", 0, 365, 1, "0 to 365"},
    {"/lobby/dealTimerHours", "lobby.dealTimerHours", 0, 8760, 1, "0 to 8760"},
    {"/lobby/dealTimerSeconds", "lobby.dealTimerSeconds", 0, 31536000, 1, "0 to 31536000"},
    {"/freeCoins/hourlyHours", "freeCoins.hourlyHours", 1, 8760, 1, "1 to 8760"},
    {"/freeCoins/dailyStreakHours", "freeCoins.dailyStreakHours", 24, 8760, 1, ""}, // 24: its dailyHours
    {"/freeCoins/hourlyCoins", "freeCoins.hourlyCoins", 0, 1000000000, 1, "0 to 1000000000"},
    {"/sound/volume", "sound.volume", 0, 1, 0.01, "0 to 1"},
    {"/store/consumable/0/addCoins", "store.consumable[0].addCoins", 1, 1000000000, 1, "1 to 1000000000"},
    {"/store/consumable/0/thingPrice", "store.consumable[0].thingPrice", 0.01, 10000, 0.005, "0.01 to 10000"},
    {"/store/consumable/0/thingCount", "store.consumable[0].thingCount", 0, 1000000000, 1, "0 to 1000000000"},
};

json Shipped(const std::string& file) { return json::parse(std::ifstream(kData + "/" + file)); }

// The issues of loading `file` with `value` at `pointer`: empty when it loads.
template <class Load> std::string Issues(const json& shipped, const Bound& b, double value, Load load) {
    json j = shipped;
    const bool whole = value == std::floor(value);
    j[json::json_pointer(b.pointer)] = whole ? json(static_cast<int64_t>(value)) : json(value);
    testsupport::TempDir dir;
    const std::string file = dir.File("file.json");
    std::ofstream(file) << j.dump();
    const auto loaded = load(file);
    std::string out;
    for (const auto& e : loaded.report.errors) out += e.ToString() + "\n";
    return loaded.value ? out : out.empty() ? "(failed without an issue)" : out;
}

template <class Load> void WalkBounds(const json& shipped, std::span<const Bound> bounds, Load load) {
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.path);
        for (double v : {b.lo, b.hi}) EXPECT_EQ(Issues(shipped, b, v, load), "") << v;
        for (double v : {b.lo - b.step, b.hi + b.step}) {
            const std::string issues = Issues(shipped, b, v, load);
            EXPECT_NE(issues.find(std::string(b.path) + ": "), std::string::npos) << v << ": " << issues;
            if (*b.range) {
                EXPECT_NE(issues.find(std::string("must be ") + b.range), std::string::npos) << v << ": " << issues;
            }
        }
    }
}

TEST(Bounds, EveryMachineFieldAtItsEndsLoadsAndOnePastIsRefused) {
    WalkBounds(Shipped("machines/frost.json"), kMachine,
               [](const std::string& file) { return Zorvan::LoadMachineFile(file, kData); });
}

TEST(Bounds, EveryGameFieldAtItsEndsLoadsAndOnePastIsRefused) {
    WalkBounds(Shipped("game.json"), kGame, [](const std::string& file) { return Zorvan::LoadGameFile(file, kData); });
}

// The values that broke the game while they validated: each is refused with its path.
TEST(Bounds, TheValuesThatBrokeTheGameAreRefused) {
    const struct {
        const char* file;
        const char* pointer;
        double value;
        const char* path;
    } cases[] = {
        {"machines/frost.json", "/controller/winSpinLevelProgress", 1e30, "controller.winSpinLevelProgress"},
        {"machines/frost.json", "/reels/0/tileSizeY", 1e30, "reels[0].tileSizeY"},
        {"machines/frost.json", "/reels/0/tileSizeY", 0, "reels[0].tileSizeY"},
        {"machines/frost.json", "/controller/slotTilesCount", 1000000, "controller.slotTilesCount"},
        {"machines/frost.json", "/controller/slotTilesCount", 2147483647, "controller.slotTilesCount"},
        {"machines/frost.json", "/reels/0/spinSpeedMultiplier", 2147483647, "reels[0].spinSpeedMultiplier"},
        {"machines/frost.json", "/wheel/lightBlinkCount", 2147483647, "wheel.lightBlinkCount"},
        {"machines/frost.json", "/wheel/sectors/0/coins", 2147483647, "wheel.sectors[0].coins"},
        {"machines/frost.json", "/controller/jackPotIncValue", 2147483647, "controller.jackPotIncValue"},
        {"machines/frost.json", "/payTable/0/freeSpins", 1e9, "payTable[0].freeSpins"},
        {"game.json", "/lobby/dealTimerDays", 2147483647, "lobby.dealTimerDays"},
        {"game.json", "/player/defCoinsCount", 2147483647, "player.defCoinsCount"},
        {"game.json", "/player/levelUpReward", 2147483647, "player.levelUpReward"},
        {"game.json", "/player/defFBCoinsCount", 2147483647, "player.defFBCoinsCount"},
        {"game.json", "/player/defFreeSpins", 1e9, "player.defFreeSpins"},
        {"game.json", "/store/consumable/0/addCoins", 2147483647, "store.consumable[0].addCoins"},
        {"game.json", "/store/consumable/0/addCoins", 0, "store.consumable[0].addCoins"},
        {"game.json", "/store/consumable/0/thingPrice", 0, "store.consumable[0].thingPrice"},
        {"game.json", "/store/consumable/0/thingPrice", 1e30, "store.consumable[0].thingPrice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " = " + std::to_string(c.value));
        const Bound b{c.pointer, c.path, 0, 0, 0, ""};
        const std::string issues = std::string(c.file) == "game.json"
                                       ? Issues(Shipped(c.file), b, c.value,
                                                [](const std::string& f) { return Zorvan::LoadGameFile(f, kData); })
                                       : Issues(Shipped(c.file), b, c.value,
                                                [](const std::string& f) { return Zorvan::LoadMachineFile(f, kData); });
        EXPECT_NE(issues.find(std::string(c.path) + ": "), std::string::npos) << issues;
    }
}

} // namespace
