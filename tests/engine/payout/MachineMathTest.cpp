// The shipped machines' rough figures: a fair return, wins often enough, free spins that end.
#include <gtest/gtest.h>

#include <filesystem>

#include "MachineMath.h"
#include "engine/machine/MachineLoader.h"

using namespace Zorvan;
namespace fs = std::filesystem;

namespace {

const fs::path kMachines = fs::path(GOLDRIFT_SOURCE_DIR) / "data/machines";

// A failed load is recorded without ending the test, because gtest's fatal ASSERT macros can't be
// used in a function that returns a value; the caller then goes on with a default MachineFile.
MachineFile Load(const std::string& name) {
    auto loaded = LoadMachineFile((kMachines / name).string());
    if (!loaded.value) ADD_FAILURE() << name << " does not load";
    return loaded.value ? *loaded.value : MachineFile{};
}

} // namespace

TEST(MachineMath, MatchesAHandCountedMachine) {
    // One reel pair, strips {0, 1} and {0, 0, 1, 1}: 0 0 pays 4, 1 1 pays 8, 0 -1 pays 1.
    MachineFile m;
    // Compute sizes its frequency table by the icon count and indexes it by strip id, so ids 0 and
    // 1 need two icons.
    m.def.slotIcons.resize(2);
    for (auto strip : {std::vector<int>{0, 1}, std::vector<int>{0, 0, 1, 1}}) {
        MachineReel r;
        r.rows = 1;
        *r.symbOrder = strip;
        m.reels.push_back(r);
    }
    auto line = [](std::vector<int> p, int pay) { return PayLine(std::make_shared<std::vector<int>>(p), pay, 0); };
    m.def.payTable = {line({0, 0}, 4), line({1, 1}, 8), line({0, -1}, 1)};
    // Compute and HitRate match against payTableFull, so it has to be built after payTable is
    // filled.
    m.def.BuildFullPayTable();
    m.lines = {{1, 1}};
    const auto f = MachineMath::Compute(m);
    // P(0 0) = 1/4 pays 4, P(1 1) = 1/4 pays 8, P(0 1) = 1/4 pays 1 (best entry per line).
    EXPECT_DOUBLE_EQ(f.linePay, 0.25 * 4 + 0.25 * 8 + 0.25 * 1);
    // Only 1 0 pays nothing, which leaves 3/4. The standard error over 20000 spins is about 0.003,
    // well inside the tolerance.
    EXPECT_NEAR(MachineMath::HitRate(m, 20000, 1), 0.75, 0.02);
}

class ShippedMath : public testing::TestWithParam<const char*> {};

TEST_P(ShippedMath, PaysAFairReturnOftenEnough) {
    const MachineFile m = Load(GetParam());
    const auto f = MachineMath::Compute(m);
    const double hit = MachineMath::HitRate(m, m.createAllPossibleLines ? 3000 : 20000, 4357);
    RecordProperty("rtp", std::to_string(f.rtp()));
    RecordProperty("hit_rate", std::to_string(hit));
    EXPECT_LT(f.freeSpinsPerSpin(), 0.25) << "free spins must run out quickly";
    // Lines, scatters and free spins alone: the jackpot pools and the fortune wheel bring
    // the rest of the return (FeatureReturnTest holds the whole).
    EXPECT_GT(f.rtp(), 0.78);
    EXPECT_LT(f.rtp(), 0.97);
    // A quarter to two fifths of the spins pay something on all lines: wins come often enough
    // and are mostly worth the bet.
    EXPECT_GE(hit, 0.25);
    EXPECT_LE(hit, 0.40);
}

// The stem drops ".json", since a dot is not allowed in a gtest parameter name.
INSTANTIATE_TEST_SUITE_P(Data, ShippedMath, testing::Values("fruit_fiesta.json", "pharaoh.json", "frost.json"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });
