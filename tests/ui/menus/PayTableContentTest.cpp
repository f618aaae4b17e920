// The pay table of each shipped machine in the real game says what the rule book pays: every
// paying symbol's pays and the wild's at the player's line bet, the pools the machine plays
// with the number of jackpot symbols that win each, what starts the wheel and what it pays;
// upright it shows the symbols in one column, and no text of it is drawn under 16 pixels at
// any screen shape.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/rules/SpinEvaluator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/LobbyFixture.h"
#include "ui/menus/MenuWindows.h"

namespace {

using lobbytest::GameWorld;

// Every text of the open pay table, on every page, one a line.
std::string AllTexts(Goldrift::SceneObject& window) {
    std::string all;
    for (const Goldrift::Text* t : window.GetComponentsInChildren<Goldrift::Text>(true)) all += t->text + "\n";
    return all;
}

class PayTableContent : public ::testing::TestWithParam<int> {
protected:
    testsupport::TempDir dir;
};

TEST_P(PayTableContent, QuotesTheRuleBookAtTheLineBet) {
    const int scene = GetParam();
    GameWorld w(dir, scene);
    const Zorvan::MachineFile& m = w.game->machines[scene - 1];
    w.Press("LineBetPlusButton", 0.05f);
    w.Press("LineBetPlusButton", 0.05f);
    w.Press("InfoButton");
    Goldrift::SceneObject* window = w.Find("GameInfoWindow");
    ASSERT_NE(window, nullptr);
    const std::string texts = AllTexts(*window);
    auto atBet = [&](int pay) { return Zorvan::WinCoins(pay, 1, 3, m.controller); };
    EXPECT_NE(texts.find("PAYS AT LINE BET 3"), std::string::npos);

    for (int symbol : Zorvan::PayingSymbols(m.def, m.reelsCount)) {
        const int pay = Zorvan::PayFor(m.def, symbol, m.reelsCount);
        if (pay > 0) {
            EXPECT_NE(texts.find(fmt::format("{}x   {}\n", m.reelsCount, atBet(pay))), std::string::npos)
                << "symbol " << symbol;
        }
    }
    const int wildPay = m.def.useWild ? Zorvan::PayFor(m.def, m.def.wild_id, m.reelsCount) : 0;
    if (wildPay > 0) {
        EXPECT_NE(texts.find(fmt::format("Pays {}x {}", m.reelsCount, atBet(wildPay))), std::string::npos);
    }
    for (const Zorvan::ScatterPay& pay : m.def.useScatter ? m.def.scatterPayTable : std::vector<Zorvan::ScatterPay>{}) {
        EXPECT_NE(texts.find(fmt::format("{}x {}", pay.scattersCount, atBet(pay.pay))), std::string::npos);
    }

    // Each pool the machine plays, with the fewest symbols that win it; none it does not play.
    const std::pair<Zorvan::JackPotType, const char*> tiers[] = {
        {Zorvan::JackPotType::Mini, "MINI"}, {Zorvan::JackPotType::Maxi, "MAXI"}, {Zorvan::JackPotType::Mega, "MEGA"}};
    for (const auto& [tier, name] : tiers) {
        int fewest = 0;
        for (int count = 1; count <= 40 && fewest == 0; ++count)
            if (Zorvan::JackPotTier(count, m.controller) == tier) fewest = count;
        const std::string said = fmt::format("the {} pool", name);
        if (fewest == 0) {
            EXPECT_EQ(texts.find(said), std::string::npos) << name;
        } else {
            EXPECT_NE(texts.find(fmt::format("{} or more win {}", fewest, said)), std::string::npos) << name;
        }
    }

    bool startsWheel = false;
    for (const Zorvan::PayLine& entry : m.def.payTable)
        startsWheel = startsWheel || (entry.LineEvent && entry.LineEvent->Hook() == Zorvan::kFortuneWheelHook);
    EXPECT_EQ(texts.find("starts the wheel") != std::string::npos, startsWheel);
    if (m.wheel) {
        for (const auto& sector : m.wheel->sectors) {
            EXPECT_NE(texts.find(fmt::format("{}", sector.coins)), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PayTableContent, ::testing::Values(1, 2, 3));

TEST(PayTableShapes, UprightOneColumnAndNoTextUnder16Pixels) {
    testsupport::TempDir dir;
    GameWorld w(dir, 2);
    const glm::ivec2 shapes[] = {{720, 1560}, {1080, 1920}, {1024, 768}, {1280, 720}, {2400, 1080}, {2520, 1080}};
    for (const glm::ivec2 s : shapes) {
        SCOPED_TRACE(fmt::format("{}x{}", s.x, s.y));
        w.Resize(s.x, s.y);
        w.Frames(2);
        w.Press("InfoButton");
        Goldrift::SceneObject* window = w.Find("GameInfoWindow");
        ASSERT_NE(window, nullptr);
        for (const Goldrift::Text* t : window->GetComponentsInChildren<Goldrift::Text>(true)) {
            if (t->text.empty()) continue;
            const float scale = glm::length(glm::vec3(t->transform().LocalToWorldMatrix()[1]));
            EXPECT_GE(float(t->fontSize) * scale, 16.0f - 1e-3f) << t->sceneObject().name << " '" << t->text << "'";
        }
        if (s.y > s.x) {
            // The first page's symbols stand in one column.
            Goldrift::SceneObject* page = w.Find("SymbolsPage");
            ASSERT_NE(page, nullptr);
            int rows = 0;
            for (Goldrift::SceneObject* row : page->Children()) {
                if (row->name != "PayTableIcon") continue;
                EXPECT_FLOAT_EQ(row->GetComponent<Goldrift::RectTransform>()->anchoredPosition().x, 0.0f);
                ++rows;
            }
            EXPECT_GE(rows, 5);
        }
        w.Key("escape");
        w.Seconds(0.4f);
    }
}

} // namespace
