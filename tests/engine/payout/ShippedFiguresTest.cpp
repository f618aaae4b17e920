// The shipped machines as tuned, over their exact full cycles with the game file's settings:
// the economy's bands (return at the default and at every offered bet, hit rate, how often the
// wheel, the free spins and the mini pool come, levels, bets against the starting coins), and
// the figures docs/data.md quotes, row by row as the cycle gives them.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "engine/payout/FullCycle.h"

namespace {

using namespace Zorvan;
namespace fs = std::filesystem;

const fs::path kData = fs::path(GOLDRIFT_SOURCE_DIR) / "data";
constexpr int kQuotedLineBets[] = {1, 2, 3, 5, 10, 20};

struct Shipped {
    MachineFile machine;
    SlotPlayerSettings player;
};

Shipped Load(const std::string& file) {
    auto game = LoadGameFile((kData / "game.json").string(), kData.string());
    auto machine = LoadMachineFile((kData / "machines" / file).string(), kData.string());
    if (!game.value || !machine.value) {
        ADD_FAILURE() << file << " or game.json does not load";
        return {};
    }
    Shipped s{*machine.value, game.value->player};
    s.player.Validate();
    return s;
}

// The exact figures at `lineBet`, one full cycle each, kept for the other tests of the run.
const ExactFigures& Exact(const std::string& file, int lineBet) {
    static std::map<std::pair<std::string, int>, ExactFigures> cache;
    auto [it, fresh] = cache.try_emplace({file, lineBet});
    if (fresh) {
        const Shipped s = Load(file);
        const FastEval eval(EvalSetup::FromMachine(s.machine));
        CycleSetup c;
        c.lineBet = lineBet;
        c.wheel = WheelPrizes::Of(s.machine);
        c.player = s.player;
        it->second = RunFullCycle(eval, 0, c);
    }
    return it->second;
}

double Pools(const ExactFigures& f) { return f.features.jackPots[0] + f.features.jackPots[1] + f.features.jackPots[2]; }

// "1,234": whole numbers as the docs print them.
std::string Grouped(double value) {
    const std::string digits = fmt::format("{:.0f}", value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string Every(double probability) { return probability > 0 ? Grouped(1.0 / probability) : "never"; }

double SpinsPerLevel(const ExactFigures& f, const SlotPlayerSettings& player) {
    return f.features.levelRewardCoins > 0 ? player.levelUpReward / f.features.levelRewardCoins : 0;
}

class ShippedFigures : public testing::TestWithParam<const char*> {};

TEST_P(ShippedFigures, ReturnAndFeaturesStayInTheirBands) {
    const Shipped s = Load(GetParam());
    const ExactFigures& atDefault = Exact(GetParam(), s.player.defLineBet);
    const ExactFigures& lowest = Exact(GetParam(), 1);
    const ExactFigures& highest = Exact(GetParam(), s.player.maxLineBet);
    ASSERT_TRUE(atDefault.returnTotal && lowest.returnTotal && highest.returnTotal);
    EXPECT_GE(*atDefault.returnTotal, 95.0);
    EXPECT_LE(*atDefault.returnTotal, 96.0);
    // The wheel and the pools pay the same coins at any bet and the rest grows with it, so the
    // return falls steadily from the lowest line bet to the highest: both ends hold every bet.
    EXPECT_LE(*lowest.returnTotal, 97.0);
    EXPECT_GE(*highest.returnTotal, 90.0);
    EXPECT_LT(*highest.returnTotal, *lowest.returnTotal);
    // Fewer lines at the default line bet: the wheel, the pools and the scatters' pays stay
    // as they are while the bet shrinks with the lines.
    if (!s.machine.createAllPossibleLines) {
        for (int lines = 1; lines < static_cast<int>(s.machine.lines.size()); ++lines) {
            CycleSetup c;
            c.lineBet = s.player.defLineBet;
            c.wheel = WheelPrizes::Of(s.machine);
            c.player = s.player;
            const ExactFigures f = RunFullCycle(FastEval(EvalSetup::FromMachine(s.machine, lines)), 0, c);
            ASSERT_TRUE(f.returnTotal);
            EXPECT_GE(*f.returnTotal, 90.0) << lines << " lines";
            EXPECT_LE(*f.returnTotal, 97.0) << lines << " lines";
        }
    }

    EXPECT_GE(atDefault.hitFrequency, 25.0);
    EXPECT_LE(atDefault.hitFrequency, 40.0);
    ASSERT_GT(atDefault.wheelProbability, 0);
    EXPECT_GE(1.0 / atDefault.wheelProbability, 60.0);
    EXPECT_LE(1.0 / atDefault.wheelProbability, 150.0);
    ASSERT_TRUE(atDefault.spinsPerFreeSpinTrigger);
    EXPECT_GE(*atDefault.spinsPerFreeSpinTrigger, 100.0);
    EXPECT_LE(*atDefault.spinsPerFreeSpinTrigger, 250.0);
    ASSERT_GT(atDefault.jackPotProbability[0], 0);
    EXPECT_GE(1.0 / atDefault.jackPotProbability[0], 300.0);
    EXPECT_LE(1.0 / atDefault.jackPotProbability[0], 1000.0);

    // Prizes against the default bet: the wheel's best sectors are worth tens of spins, and
    // the mini pool starts at tens of spins, the larger ones at hundreds or more.
    const double bet = atDefault.totalBet;
    const WheelPrizes wheel = WheelPrizes::Of(s.machine);
    EXPECT_GE(wheel.Max(), 10 * bet);
    EXPECT_GE(atDefault.wheelMean, 5 * bet);
    const bool playsPool[] = {s.machine.controller.useMiniJacPot, s.machine.controller.useMaxiJacPot,
                              s.machine.controller.useMegaJacPot};
    for (int tier = 0; tier < 3; ++tier) {
        if (!playsPool[tier]) continue;
        EXPECT_GE(atDefault.jackPotSeed[tier], bet * (tier == 0 ? 10 : 100)) << tier;
    }

    const double spins = SpinsPerLevel(atDefault, s.player);
    EXPECT_GE(spins, 20.0);
    EXPECT_LE(spins, 50.0);
    // Every line at the lowest line bet, which is at least the smallest bet on offer.
    EXPECT_LE(lowest.totalBet * 100, s.player.defCoinsCount);
}

// The rows docs/data.md must hold, in its own format; on a failure the test prints them.
std::vector<std::string> DocRows(const std::string& file) {
    const Shipped s = Load(file);
    const std::string& name = s.machine.name;
    std::vector<std::string> rows;
    for (int lineBet : {s.player.defLineBet, s.player.maxLineBet}) {
        const ExactFigures& f = Exact(file, lineBet);
        const FeatureReturn& r = f.features;
        rows.push_back(fmt::format(
            "| {} | {} | {} | {:.2f} % | {:.2f} | {:.2f} | {:.2f} | {:.2f} | {:.2f} | {:.1f} % | {} | {} | {} | {} | "
            "{} |",
            name, lineBet, Grouped(f.totalBet), f.returnTotal.value_or(0), r.lines, r.scatters, r.freeSpins, r.wheel,
            Pools(f), f.hitFrequency, Every(f.wheelProbability),
            f.spinsPerFreeSpinTrigger ? Grouped(*f.spinsPerFreeSpinTrigger) : "never", Every(f.jackPotProbability[0]),
            Every(f.jackPotProbability[1]), Every(f.jackPotProbability[2])));
    }
    std::string byBet = fmt::format("| {} |", name);
    for (int lineBet : kQuotedLineBets)
        byBet += fmt::format(" {:.2f} |", Exact(file, std::min(lineBet, s.player.maxLineBet)).returnTotal.value_or(0));
    rows.push_back(byBet);

    const ExactFigures& f = Exact(file, s.player.defLineBet);
    const WheelPrizes wheel = WheelPrizes::Of(s.machine);
    std::vector<int> sectors = wheel.coins;
    std::sort(sectors.begin(), sectors.end());
    std::vector<std::string> prizeTexts;
    for (int c : sectors) prizeTexts.push_back(Grouped(c));
    const std::string prizes = fmt::format("{}", fmt::join(prizeTexts, " "));
    rows.push_back(fmt::format("| {} | {} | {:.3f} % | {} | {:.1f} bets | {} | {:.1f} |", name, Grouped(f.totalBet),
                               100.0 * f.totalBet / s.player.defCoinsCount, prizes, f.wheelMean / f.totalBet,
                               Grouped(f.jackPotGrowth[0]), SpinsPerLevel(f, s.player)));
    return rows;
}

TEST_P(ShippedFigures, TheDataDocQuotesTheExactCycle) {
    std::ifstream in(fs::path(GOLDRIFT_SOURCE_DIR) / "docs/data.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    for (const std::string& row : DocRows(GetParam()))
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), row) != lines.end()) << "docs/data.md lacks the row\n" << row;
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedFigures, testing::Values("fruit_fiesta.json", "pharaoh.json", "frost.json"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

} // namespace
