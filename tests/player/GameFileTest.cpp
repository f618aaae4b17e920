// The player configured from the game's own data/game.json.
#include <filesystem>

#include "PlayerFixture.h"
#include "engine/machine/MachineLoader.h"

namespace playertest {
namespace {

TEST_F(PlayerFixture, ConfiguredFromTheGameFile) {
    auto loaded = LoadGameFile((std::filesystem::path(GOLDRIFT_SOURCE_DIR) / "data" / "game.json").string());
    // Stops the test here on failure, since the next statement dereferences the loaded value.
    ASSERT_TRUE(loaded.value) << (loaded.report.errors.empty() ? "" : loaded.report.errors[0].ToString());
    const SlotPlayerSettings& configured = loaded.value->player;

    SlotPlayer p(store.get());
    p.Configure(configured);
    p.Start();
    EXPECT_EQ(p.defCoinsCount, configured.defCoinsCount);
    EXPECT_EQ(p.saveData, configured.saveData);
    EXPECT_EQ(p.Coins(), configured.defCoinsCount);
    EXPECT_EQ(p.AutoSpinCount(), configured.defAutoSpins);
    EXPECT_EQ(p.LineBet(), configured.defLineBet);
    EXPECT_EQ(p.MegaJackPot(), configured.megaStart);
    EXPECT_EQ(p.MinWin(), configured.minWin);
    // The shipped game keeps the player between runs.
    EXPECT_TRUE(p.SaveData());
    // Read from the store beneath the recorder, which shows that the write was passed on.
    EXPECT_EQ(backing->GetInt("zv_slot_coins"), configured.defCoinsCount);
}

} // namespace
} // namespace playertest
