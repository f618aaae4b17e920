/*
 * Builds the menu windows as templates in code and hands them to the GuiController through
 * BuildMenuWindows. The window builders follow one pattern: make a frame, put the controller on
 * its root, fill the panel with widgets, store handles to them in the controller's fields and bind
 * clicks to its methods. The pay table is written from the MachineFile: PayFor reads one pay,
 * PayingSymbols ranks the symbols by it, and the format helpers put text and pays side by side so
 * that QuoteAtBet can leave the amounts open until the bet is known.
 */
#include "ui/menus/MenuWindows.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/machine/MachineFile.h"
#include "engine/rules/SpinEvaluator.h"
#include "platform/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/menus/MenuArt.h"
#include "ui/menus/MenuControllers.h"
#include "ui/menus/PayTable.h"
#include "ui/windows/GuiController.h"

namespace Zorvan {

using Goldrift::Color;
using Goldrift::Engine;
using Goldrift::SceneObject;
using namespace MenuArt;

// The pay for a run of equal symbols from the left, or 0 when the table has none. A pattern {2, 2,
// 2, -1, -1} answers symbol 2 with count 3, but not with count 2, because its third entry is still
// a symbol. Symbols are compared as they are, so a wild in a pattern does not stand in for
// another. The first entry that fits wins, which makes the table's order decide between
// duplicates.
int PayFor(const SlotMachineDef& def, int symbol, int count) {
    for (const PayLine& entry : def.payTable) {
        // Must come before the tests below: they read the first count entries, and a shorter
        // pattern would be read past its end.
        if (!entry.line || static_cast<int>(entry.line->size()) < count) continue;
        const auto& pattern = *entry.line;
        // Exactly `count` in a row: the next entry, when there is one, is "any".
        if (static_cast<int>(pattern.size()) > count && pattern[count] >= 0) continue;
        if (std::all_of(pattern.begin(), pattern.begin() + count, [symbol](int s) { return s == symbol; }))
            return entry.pay;
    }
    return 0;
}

// Ranks each symbol by its highest pay over runs of 1 to reels. Top pays of 50, 200 and 50 for
// symbols 0, 1 and 2 give the order 1, 0, 2: the stable sort leaves ties in index order. Symbols
// without a line pay are dropped, and the wild and the scatter are passed over because they have
// rows of their own on the specials page.
std::vector<int> PayingSymbols(const SlotMachineDef& def, int reels) {
    std::vector<std::pair<int, int>> best; // (top pay, symbol)
    for (int s = 0; s < static_cast<int>(def.slotIcons.size()); ++s) {
        // The jackpot symbol is listed when it pays on a line as well.
        if ((def.useWild && s == def.wild_id) || (def.useScatter && s == def.scatter_id)) continue;
        int top = 0;
        for (int n = 1; n <= reels; ++n) top = std::max(top, PayFor(def, s, n));
        if (top > 0) best.emplace_back(top, s);
    }
    std::stable_sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> out;
    for (const auto& [pay, s] : best) out.push_back(s);
    return out;
}

namespace {

// Puts the controller on the frame's root and an X button 44 units in from the panel's top right
// corner. Positions count from the panel's centre, so a 520 x 610 window has it at {216, 261}. The
// button is made without a click of its own; BindCloseButton receives it instead.
template <class W> W& AddCorner(Engine& e, const WindowFrame& w, glm::vec2 size) {
    W& window = w.root->AddComponent<W>();
    window.BindCloseButton(
        RoundButton(e, "CloseButton", *w.panel, {0.5f * size.x - 44.0f, 0.5f * size.y - 44.0f}, 60.0f, "X", nullptr));
    return window;
}

SceneObject& BuildMainMenu(Engine& e, const LinkSettings& links) {
    const glm::vec2 size{520.0f, 610.0f};
    WindowFrame w = MakeFrame(e, "MainMenuWindow", size, "MENU");
    auto& menu = AddCorner<MainMenuController>(e, w, size);
    menu.ANDROID_RATE_URL = links.ANDROID_RATE_URL;
    menu.IOS_RATE_URL = links.IOS_RATE_URL;
    menu.SUPPORT_URL = links.SUPPORT_URL;
    SceneObject& p = *w.panel;
    const glm::vec2 button{300.0f, 72.0f};
    // Five rows from 145 down to -215 centre on -35. MainMenuController::Start relies on the same
    // step when EXIT is hidden: the four rows left then run from 100 to -170, which centres on -35
    // again.
    constexpr float kStep = 90.0f, kTop = 145.0f;
    menu.entryStep = kStep;
    auto entry = [&](const char* name, int row, const char* label, auto click) {
        Goldrift::Button& b =
            GoldButton(e, name, p, {0, kTop - kStep * static_cast<float>(row)}, button, label, On(*w.root, click));
        return b.GetComponent<Goldrift::RectTransform>();
    };
    // Kept in order from the top. EXIT goes to its own handle and not into this list, so the shift
    // in Start moves just the rows that stay visible.
    menu.entries.emplace_back(entry("MenuLobbyButton", 0, "LOBBY", &MainMenuController::Lobby_Click));
    menu.entries.emplace_back(entry("SettingsButton", 1, "SETTINGS", &MainMenuController::SettingsButton_Click));
    menu.entries.emplace_back(entry("AboutButton", 2, "ABOUT", &MainMenuController::AboutButton_Click));
    menu.entries.emplace_back(entry("RateUsButton", 3, "RATE US", &MainMenuController::RateUsButton_Click));
    menu.exitEntry = entry("ExitButton", 4, "EXIT", &MainMenuController::Exit_Click);
    return *w.root;
}

SceneObject& BuildSettings(Engine& e, const MenuSettings& settings) {
    const glm::vec2 size{620.0f, 480.0f};
    WindowFrame w = MakeFrame(e, "SettingsWindow", size, "SETTINGS");
    auto& window = AddCorner<SettingsMenuController>(e, w, size);
    window.soundControls = settings.sound;
    window.SUPPORT_URL = settings.links.SUPPORT_URL;
    SceneObject& p = *w.panel;
    Label(e, "SoundCaption", p, {-205, 105}, {140, 40}, 30, kPaleGold, "SOUND");
    RoundButton(e, "SoundMinusButton", p, {-95, 105}, 64.0f, "-",
                On(*w.root, &SettingsMenuController::SoundMinusButton_Click));
    RoundButton(e, "SoundPlusButton", p, {225, 105}, 64.0f, "+",
                On(*w.root, &SettingsMenuController::SoundPlusButton_Click));
    for (int i = 0; i < 5; ++i) {
        // The bars grow from 26 to 62 high and share a bottom edge: each centre is lowered by half
        // of what the bar lacks to 62. The first sits at 105 - 18 = 87 and the last at 105, and
        // both end at 74.
        const float h = 26.0f + 9.0f * static_cast<float>(i);
        const glm::vec2 at{-30.0f + 40.0f * static_cast<float>(i), 105.0f - 0.5f * (62.0f - h)};
        // A dark slot lies at the same place and size as each gold bar. SetVolume switches just
        // the gold one, so an unlit bar still shows its slot.
        Flat(e, fmt::format("VolumeSlot{}", i + 1), p, at, {30.0f, h}, Color::Hex(0x3a2a4a));
        window.volume.emplace_back(&Flat(e, fmt::format("Volume{}", i + 1), p, at, {30.0f, h}, kGold));
    }
    Label(e, "MusicCaption", p, {-205, 5}, {140, 40}, 30, kPaleGold, "MUSIC");
    Goldrift::Button& music = GoldButton(e, "MusicButton", p, {65, 5}, {180, 64}, "ON",
                                         On(*w.root, &SettingsMenuController::MusikButton_Click));
    window.musicButton = &music;
    // Relies on the button's caption being its first child; a child put before it would leave the
    // label handle without the right text.
    window.musicLabel = music.sceneObject().Children().front()->GetComponent<Goldrift::Text>();
    // Both sprites are 1.8 by 0.64, the proportions of the 180 x 64 button. The off state borrows
    // the pressed look.
    window.musicOnSprite = Goldrift::MakeSprite(kButtonArt, {1.8f, 0.64f});
    window.musicOffSprite = Goldrift::MakeSprite(kButtonPressedArt, {1.8f, 0.64f});
    Label(e, "HelpCaption", p, {0, -90}, {500, 44}, 32, kGold, "Need Help??");
    GoldButton(e, "HelpButton", p, {0, -165}, {240, 64}, "SUPPORT", On(*w.root, &SettingsMenuController::Help_Click));
    return *w.root;
}

SceneObject& BuildLevel(Engine& e) {
    const glm::vec2 size{540.0f, 360.0f};
    WindowFrame w = MakeFrame(e, "LevelWindow", size, "LEVEL");
    auto& window = AddCorner<LevelXPController>(e, w, size);
    SceneObject& p = *w.panel;
    window.levelText = &Label(e, "LevelNumber", p, {0, 70}, {400, 50}, 40, kPaleGold, "LEVEL 1");
    // Three layers on one centre: the frame shows 4 units around the back, and the back 3 units
    // around the bar. The bar starts empty and gets its fill from
    // LevelXPController::RefreshWindow.
    Flat(e, "BarFrame", p, {0, 5}, {420, 38}, Color::Hex(0xb8862a));
    Flat(e, "BarBack", p, {0, 5}, {412, 30}, Color::Hex(0x2a1400));
    Goldrift::Image& bar = Flat(e, "Bar", p, {0, 5}, {406, 24}, Color::Hex(0xffc43a));
    bar.type = Goldrift::ImageType::Filled;
    bar.fillMethod = Goldrift::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    window.bar = &bar;
    window.XPText = &Label(e, "XPText", p, {0, -52}, {400, 36}, 26, kMuted, "PROGRESS TO THE NEXT LEVEL");
    window.XPValue = &Label(e, "XPValue", p, {0, -110}, {400, 60}, 50, kGold, "00.0 %");
    return *w.root;
}

SceneObject& BuildShop(Engine& e) {
    const glm::vec2 size{680.0f, 460.0f};
    WindowFrame w = MakeFrame(e, "ShopWindow", size, "SHOP");
    auto& window = w.root->AddComponent<ShopWindowController>();
    // AddCorner is not used here because closing the shop has to run the controller's own
    // Cancel_Click.
    RoundButton(e, "CloseButton", *w.panel, {0.5f * size.x - 44.0f, 0.5f * size.y - 44.0f}, 60.0f, "X",
                On(*w.root, &ShopWindowController::Cancel_Click));
    SceneObject& p = *w.panel;
    window.ThingsParent = &Rect(e, "Items", p, {0, -20}, {600, 320});
    window.shopThingTemplate = BuildShopThingTemplate(e).Handle();
    Goldrift::Text& empty =
        Label(e, "Empty", p, {0, -10}, {560, 120}, 30, kPaleGold, "Coin packs are on their way.\nCome back soon!");
    empty.horizontalOverflow = Goldrift::HorizontalWrapMode::Wrap;
    window.emptyText = &empty;
    window.emptyPicture = Picture(e, "Coins", p, {0, 110}, {90, 90}, kCoinArt).sceneObject().Handle();
    return *w.root;
}

// ---- the pay table ----

// `text` quotes `pays` in the {} of `format` at the player's line bet when the window opens.
void QuoteAtBet(Goldrift::Text& text, std::string format, std::vector<int> pays) {
    // The first {} belongs to the first pay, the second to the next, and so on, so a caller that
    // changes the text has to keep the list in step with it.
    auto& quote = text.sceneObject().AddComponent<PayAtBet>();
    quote.format = std::move(format);
    quote.pays = std::move(pays);
    quote.text = &text;
}

// How the pay table is laid out: landscape, or upright in one column with larger type.
struct PayTableShape {
    // These sizes depend on each other. A page is the window less 60 in width and 200 in height,
    // and symbol rows stand 12 apart: three landscape rows take 3 * 142 - 12 = 414 of 440, seven
    // upright ones 7 * 128 - 12 = 884 of 980. Special rows stand 20 apart, and three of them take
    // 400 of 440, or 640 of 980 upright.
    bool upright = false;
    glm::vec2 size{1060.0f, 640.0f};
    int perPage = 9, columns = 3; // symbol rows
    glm::vec2 symbolRow{300.0f, 130.0f};
    glm::vec2 special{900.0f, 120.0f}; // a special symbol's row
    int bodyFont = 24;

    static PayTableShape Upright() {
        PayTableShape s;
        s.upright = true;
        s.size = {688.0f, 1180.0f};
        s.perPage = 7;
        s.columns = 1;
        s.symbolRow = {620.0f, 116.0f};
        s.special = {620.0f, 200.0f};
        s.bodyFont = 28;
        return s;
    }
};

// One symbol's row: its picture and its pays for the longest runs (upright: side by side).
void SymbolRow(Engine& e, SceneObject& page, const MachineFile& m, int symbol, glm::vec2 at,
               const PayTableShape& shape) {
    const glm::vec2 size = shape.symbolRow;
    SceneObject& row = Rect(e, "PayTableIcon", page, at, size).sceneObject();
    auto& icon = row.AddComponent<PayTableIcon>();
    Flat(e, "Back", row, {0, 0}, size, Color::Hex(0x2a1a3a, 0.9f));
    icon.iconImage =
        &Picture(e, "Icon", row, {-0.5f * size.x + 65.0f, 0}, {110, 110}, m.def.slotIcons[symbol].iconSprite.path);
    // Filled by rank, not by the number in the name: the longest paying run goes first. On a
    // machine with three reels that pays for 3 and 2, iconText_5 shows the 3x, iconText_4 the 2x,
    // and iconText_3 stays unset with a pay of 0.
    Goldrift::Handle<Goldrift::Text>* texts[3] = {&icon.iconText_5, &icon.iconText_4, &icon.iconText_3};
    int pays[3] = {0, 0, 0};
    int k = 0;
    for (int n = m.reelsCount; n >= 1 && k < 3; --n) {
        const int pay = PayFor(m.def, symbol, n);
        // A run without a pay is passed over before k moves on, so it leaves no gap between the
        // shown ones.
        if (pay <= 0) continue;
        pays[k] = pay;
        const float kf = static_cast<float>(k);
        Goldrift::Text* shown = nullptr;
        if (shape.upright) {
            const float x = -40.0f + 150.0f * kf;
            Label(e, fmt::format("Count{}", n), row, {x, 28}, {140, 32}, 26, kMuted, fmt::format("{}x", n));
            shown = &Label(e, fmt::format("Pay{}", n), row, {x, -18}, {140, 48}, 40, k == 0 ? kGold : kPaleGold,
                           fmt::format("{}", pay));
            QuoteAtBet(*shown, "{}", {pay});
        } else {
            shown = &Label(e, fmt::format("Pay{}", n), row, {60, 36.0f - 36.0f * kf}, {160, 34}, 28,
                           k == 0 ? kGold : kPaleGold, fmt::format("{}x   {}", n, pay));
            shown->alignment = Goldrift::TextAnchor::MiddleLeft;
            // The doubled braces come out of fmt::format as a plain {}. For n = 5 the stored
            // format is "5x   {}": the count is fixed now and the pay stays open.
            QuoteAtBet(*shown, fmt::format("{}x   {{}}", n), {pay});
        }
        *texts[k] = shown;
        ++k;
    }
    // Init is given the shortest run first, the reverse of the order filled above: pays of 100, 40
    // and 10 are passed as 10, 40, 100.
    icon.Init(Goldrift::MakeSprite(m.def.slotIcons[symbol].iconSprite.path, {1.1f, 1.1f}), symbol, pays[2], pays[1],
              pays[0]);
}

// A special symbol's row: its picture and what it does.
Goldrift::Text& SpecialRow(Engine& e, SceneObject& page, const MachineFile& m, int symbol, float y,
                           const std::string& title, const std::string& text, const PayTableShape& shape) {
    const glm::vec2 size = shape.special;
    SceneObject& row = Rect(e, "Special", page, {0, y}, size).sceneObject();
    Flat(e, "Back", row, {0, 0}, size, Color::Hex(0x2a1a3a, 0.9f));
    Picture(e, "Icon", row, {-0.5f * size.x + 65.0f, 0}, {100, 100}, m.def.slotIcons[symbol].iconSprite.path);
    // The text block runs to the row's right edge and starts 25 units right of the picture. At a
    // width of 900 it is 760 wide around 70, so it spans -310 to 450, while the picture ends at
    // -335.
    const float textX = 70.0f, textW = size.x - 140.0f;
    Goldrift::Text& t =
        Label(e, "Title", row, {textX, 0.5f * size.y - 30.0f}, {textW, 40}, shape.upright ? 32 : 30, kGold, title);
    t.alignment = Goldrift::TextAnchor::MiddleLeft;
    Goldrift::Text& body = Label(e, "Text", row, {textX, -20.0f}, {textW, size.y - 70.0f}, shape.bodyFont, kPaleGold,
                                 text, Goldrift::FontRole::Body);
    body.alignment = Goldrift::TextAnchor::MiddleLeft;
    body.horizontalOverflow = Goldrift::HorizontalWrapMode::Wrap;
    // The body is returned, not the row, so the caller can attach a quote to it.
    return body;
}

// The scatter's pays (a {} each, quoted at the line bet) and free spins.
std::string ScatterFormat(const SlotMachineDef& def, std::vector<int>& pays) {
    // Text and pays grow together, one {} for each entry added to pays. Entries of 3 scatters with
    // 10 free spins and 4 scatters with none give "Pays anywhere:  3x {} + 10 FREE SPINS;  4x {}".
    // The free spins are written in directly, since they do not depend on the bet.
    std::string text = "Pays anywhere:";
    for (const ScatterPay& pay : def.scatterPayTable) {
        text += fmt::format("  {}x {{}}", pay.scattersCount);
        pays.push_back(pay.pay);
        if (pay.freeSpins > 0) text += fmt::format(" + {} FREE SPINS", pay.freeSpins);
        text += ";";
    }
    // Each entry ends in a separator, so the last one is cut here.
    if (!text.empty() && text.back() == ';') text.pop_back();
    return text;
}

// The wild's own pays for its longest runs, a {} each.
std::string WildFormat(const MachineFile& m, std::vector<int>& pays) {
    // At most three runs are named, longest first. Pays for 5 and 4 add "  Pays 5x {},  4x {}" to
    // the sentence; a wild without pays of its own leaves the sentence alone and the list empty.
    std::string text = "Stands in for every symbol that allows it.";
    int shown = 0;
    for (int n = m.reelsCount; n >= 1 && shown < 3; --n)
        if (const int pay = PayFor(m.def, m.def.wild_id, n); pay > 0) {
            text += fmt::format("{}{}x {{}}", shown == 0 ? "  Pays " : ",  ", n);
            pays.push_back(pay);
            ++shown;
        }
    return text;
}

// How many jackpot symbols anywhere win each pool the machine plays, from the rule book's tiers.
std::string JackPotText(const MachineFile& m) {
    // The highest count worth asking about is the number of cells in the window: five reels of
    // three rows give 15.
    int cells = 0;
    for (const MachineReel& reel : m.reels) cells += std::max(reel.rows, 0);
    std::string text;
    JackPotType last = JackPotType::None;
    for (int count = 1; count <= cells; ++count) {
        const JackPotType tier = JackPotTier(count, m.controller);
        // A tier is written at the first count that reaches it, and higher counts in the same tier
        // add nothing. If counts of 5 and 6 gave Mini and 7 gave Maxi, the text would be "5 or
        // more win the MINI pool, 7 or more win the MAXI pool". Counts without a tier leave last
        // as it was.
        if (tier == last || tier == JackPotType::None) continue;
        last = tier;
        const char* name = tier == JackPotType::Mini ? "MINI" : tier == JackPotType::Maxi ? "MAXI" : "MEGA";
        text += fmt::format("{}{} or more win the {} pool", text.empty() ? "" : ", ", count, name);
    }
    return text.empty() ? "This machine plays no jackpot pool." : text + ".";
}

// What starts the wheel or gives free spins on a line: "3x CHERRY on a line" per entry.
struct LineFeature {
    int symbol = -1, count = 0, freeSpins = 0;
    bool wheel = false;
};
std::vector<LineFeature> LineFeatures(const SlotMachineDef& def) {
    // Picks the pay table entries that do more than pay. One entry can both start the wheel and
    // give free spins, so the two are kept as separate fields and not as a choice.
    std::vector<LineFeature> out;
    for (const PayLine& entry : def.payTable) {
        if (!entry.line) continue;
        const bool wheel = entry.LineEvent && entry.LineEvent->Hook() == kFortuneWheelHook;
        if (!wheel && entry.freeSpins <= 0) continue;
        LineFeature f{-1, 0, entry.freeSpins, wheel};
        // Counts up to the first "any": {4, 4, 4, -1, -1} gives symbol 4 and count 3. A pattern
        // that opens with "any" names no symbol and is left out, as there would be no picture to
        // show for it.
        for (int s : *entry.line) {
            if (s < 0) break;
            f.symbol = s;
            ++f.count;
        }
        if (f.symbol >= 0) out.push_back(f);
    }
    return out;
}

// The template of one pay line's picture, with its cell and row templates, sized for `m`.
SceneObject& LineHelperTemplate(Engine& e, const MachineFile& m) {
    // Up to three reels leave room for larger cells; wider machines get smaller ones so that the
    // pictures still fit side by side.
    const float cell = m.reelsCount <= 3 ? 30.0f : 22.0f;
    SceneObject& cellTemplate = e.CreateTemplate("PayLineCell");
    cellTemplate.AddComponent<Goldrift::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {cell, cell});
    cellTemplate.AddComponent<Goldrift::Image>().raycastTarget = false;
    SceneObject& rowTemplate = e.CreateTemplate("PayLineRow");
    rowTemplate.AddComponent<Goldrift::RectTransform>();

    const float spacing = 3.0f;
    // The last column and row have no gap after them, hence the one spacing taken off. Five reels
    // and three rows of 22 give 5 * 25 - 3 = 122 by 72, and the back adds 6 on each side.
    const glm::vec2 grid{m.reelsCount * (cell + spacing) - spacing, m.rows * (cell + spacing) - spacing};
    SceneObject& helper = e.CreateTemplate("PayLinePicture");
    helper.AddComponent<Goldrift::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, grid + glm::vec2(12, 12));
    Flat(e, "Back", helper, {0, 0}, grid + glm::vec2(12, 12), Color::Hex(0x0a0612));
    auto& h = helper.AddComponent<PayLineHelper>();
    // The helper keeps handles to the cell and row templates, and its spacing has to be the one
    // the grid was measured with, or the cells would not match the back.
    h.imagePanel = cellTemplate.Handle();
    h.Line = rowTemplate.Handle();
    h.spacing = spacing;
    h.numberText = &Label(e, "Number", helper, {0, -0.5f * grid.y - 26.0f}, {grid.x + 12.0f, 34}, 30, kPaleGold, "");
    return helper;
}

SceneObject& BuildPayTable(Engine& e, const MachineFile& m, const PayTableShape& shape) {
    const glm::vec2 size = shape.size;
    // The machine's game information window: its name is the one the HUD's scripts know.
    WindowFrame w = MakeFrame(e, "GameInfoWindow", size, m.name);
    auto& window = AddCorner<PayTableController>(e, w, size);
    SceneObject& p = *w.panel;

    std::vector<SceneObject*> pages;
    // Pages are collected in the order they are made, and that order becomes the tab order at the
    // end.
    auto page = [&](const char* name) -> SceneObject& {
        SceneObject& o = Rect(e, name, p, {0, -5}, {size.x - 60.0f, size.y - 200.0f}).sceneObject();
        pages.push_back(&o);
        return o;
    };
    // Nine symbols a page in rows of three (upright: seven in one column), best paying first.
    const std::vector<int> symbols = PayingSymbols(m.def, m.reelsCount);
    // As many a page as fit, the pages as even as they can be (eight upright: four and four).
    const size_t pageCount = (symbols.size() + shape.perPage - 1) / static_cast<size_t>(shape.perPage);
    // Spreads the symbols evenly instead of filling the first page: ten in landscape need two
    // pages and get five each, not nine and one. With no symbols the value is 1 and the loop does
    // not run, which avoids dividing by a page count of zero.
    const size_t perPage = pageCount == 0 ? 1 : (symbols.size() + pageCount - 1) / pageCount;
    const int columns = shape.columns;
    const glm::vec2 pitch = shape.symbolRow + glm::vec2(20.0f, 12.0f);
    for (size_t first = 0; first < symbols.size(); first += perPage) {
        SceneObject& s = page(pages.empty() ? "SymbolsPage" : "SymbolsPage2");
        const int onPage = static_cast<int>(std::min(perPage, symbols.size() - first));
        const int rows = (onPage + columns - 1) / columns;
        const float top = 0.5f * pitch.y * static_cast<float>(rows - 1); // the rows centred on the page
        for (int i = 0; i < onPage; ++i) {
            // A short last row is centred by its own length. With five symbols in three columns
            // the second row holds two, placed at -160 and 160 for a pitch of 320.
            const int inRow = std::min(columns, onPage - (i / columns) * columns);
            const float x = pitch.x * (static_cast<float>(i % columns) - 0.5f * static_cast<float>(inRow - 1));
            SymbolRow(e, s, m, symbols[first + i], {x, top - pitch.y * static_cast<float>(i / columns)}, shape);
        }
    }
    const float step = shape.special.y + 20.0f; // between special rows
    // The centre of the top row, 5 units below the page's upper edge: 220 - 60 - 5 = 155 in
    // landscape. Later rows go down from it by step.
    const float firstRow = 0.5f * (size.y - 200.0f) - 0.5f * shape.special.y - 5.0f;
    {
        SceneObject& s = page("SpecialsPage");
        float y = firstRow;
        const int count = static_cast<int>(m.def.slotIcons.size());
        // The range check guards the slotIcons lookup in SpecialRow, which does not test the index
        // itself. The scatter and the jackpot symbol are checked in the same way, and a row that
        // is left out takes no space because y moves just after a row is made.
        if (m.def.useWild && m.def.wild_id >= 0 && m.def.wild_id < count) {
            std::vector<int> pays;
            const std::string format = WildFormat(m, pays);
            QuoteAtBet(SpecialRow(e, s, m, m.def.wild_id, y, "WILD", format, shape), format, pays);
            y -= step;
        }
        if (m.def.useScatter && m.def.scatter_id >= 0 && m.def.scatter_id < count) {
            std::vector<int> pays;
            const std::string format = ScatterFormat(m.def, pays);
            QuoteAtBet(SpecialRow(e, s, m, m.def.scatter_id, y, "SCATTER", format, shape), format, pays);
            y -= step;
        }
        // This text names counts and pools but no pays, so it is not quoted at the bet.
        if (m.def.jp_symbol_id >= 0 && m.def.jp_symbol_id < count)
            SpecialRow(e, s, m, m.def.jp_symbol_id, y, "JACKPOT",
                       "Jackpot symbols anywhere in the window: " + JackPotText(m), shape);
    }
    // The features that pay outside the line wins: the wheel's starters and prizes, free spins
    // on a line.
    if (const std::vector<LineFeature> features = LineFeatures(m.def); !features.empty() || m.wheel) {
        // Made for a machine with a wheel even when no line starts it, so that the prizes still
        // have a page.
        SceneObject& s = page("BonusPage");
        float y = firstRow;
        // One row for what starts the wheel, one for the free spins on a line.
        std::string wheel, free;
        int wheelSymbol = -1, freeSymbol = -1;
        for (const LineFeature& f : features) {
            const std::string what = fmt::format("{} x {}", f.count, m.def.slotIcons[f.symbol].iconSprite.name);
            if (f.wheel) {
                wheel += (wheel.empty() ? "" : " or ") + what;
                // Several lines can share one row, and its picture is the symbol of the first.
                // Lines of three CHERRY and three BELL read "3 x CHERRY or 3 x BELL".
                if (wheelSymbol < 0) wheelSymbol = f.symbol;
            }
            if (f.freeSpins > 0) {
                // The words FREE SPINS follow once after the whole list, so each entry adds just
                // its number: "3 x CHERRY gives 5, 4 x CHERRY gives 10".
                free += fmt::format("{}{} gives {}", free.empty() ? "" : ", ", what, f.freeSpins);
                if (freeSymbol < 0) freeSymbol = f.symbol;
            }
        }
        if (wheelSymbol >= 0) {
            SpecialRow(e, s, m, wheelSymbol, y, "BONUS WHEEL", wheel + " on a played line starts the wheel.", shape);
            y -= step;
        }
        if (freeSymbol >= 0) {
            SpecialRow(e, s, m, freeSymbol, y, "FREE SPINS", free + " FREE SPINS on a played line.", shape);
            y -= step;
        }
        // Until here y is the centre the next row would take. Half a row up from it lies 20 units
        // under the last row drawn, or 5 under the page's top when there was none, and the wheel's
        // texts hang from that height.
        y += 0.5f * shape.special.y; // the bottom edge of the last row
        if (m.wheel && !m.wheel->sectors.empty()) {
            std::string prizes;
            for (const ZorvanFW::SectorData& sector : m.wheel->sectors)
                prizes += fmt::format("{}{}", prizes.empty() ? "" : ",  ", sector.coins);
            const float width = shape.special.x;
            // Fits below two special rows in landscape: y is then -65, the caption sits at -95,
            // and the prizes reach down to -195 on a page that ends at -220.
            Label(e, "WheelCaption", s, {0, y - 30.0f}, {width, 36}, shape.upright ? 32 : 28, kGold,
                  "THE WHEEL PAYS ONE OF");
            Goldrift::Text& t = Label(e, "WheelPrizes", s, {0, y - 90.0f}, {width, 80}, shape.bodyFont, kPaleGold,
                                      prizes + " COINS", Goldrift::FontRole::Body);
            t.horizontalOverflow = Goldrift::HorizontalWrapMode::Wrap;
        }
    }
    {
        SceneObject& s = page("LinesPage");
        if (m.createAllPossibleLines) {
            int ways = 1;
            // One symbol from each reel makes a path, so the rows multiply: five reels of three
            // give 3 * 3 * 3 * 3 * 3 = 243. A reel without rows counts as 1 so that it does not
            // turn the product into zero.
            for (const MachineReel& reel : m.reels) ways *= std::max(reel.rows, 1);
            const float width = size.x - 100.0f;
            Label(e, "Ways", s, {0, 60}, {width, 90}, shape.upright ? 60 : 72, kGold,
                  fmt::format("{} WAYS TO WIN", ways));
            Goldrift::Text& text =
                Label(e, "WaysText", s, {0, -70}, {width, 160}, shape.upright ? 32 : 28, kPaleGold,
                      "Every path across the reels, one symbol on each, pays: matching symbols from the left "
                      "reel on, wherever they stand in their reel.",
                      Goldrift::FontRole::Body);
            text.horizontalOverflow = Goldrift::HorizontalWrapMode::Wrap;
            // No grid or line template is set up in this branch, so the controller must not try to
            // draw lines.
            window.createPayLinesAuto = false;
        } else {
            Goldrift::Text& caption =
                Label(e, "LinesCaption", s, {0, 0.5f * (size.y - 200.0f) - 25.0f}, {size.x - 100.0f, 70},
                      shape.upright ? 28 : 26, kMuted,
                      fmt::format("{} PAY LINES - wins pay from the left reel on", m.lines.size()));
            caption.horizontalOverflow = Goldrift::HorizontalWrapMode::Wrap;
            window.payLinesGridParent = &Rect(e, "LinesGrid", s, {0, -20}, {size.x - 80.0f, size.y - 260.0f});
            window.payLineHelperTemplate = LineHelperTemplate(e, m).Handle();
            // Fewer columns for the larger pictures of small machines and for the narrow upright
            // window.
            window.gridColumns = m.reelsCount <= 3 || shape.upright ? 3 : 5;
        }
    }
    // Done after the last page is made, as the symbol and bonus pages depend on the machine.
    for (SceneObject* o : pages) window.tabs.emplace_back(o);

    const float y = -0.5f * size.y + 52.0f;
    RoundButton(e, "PrevTabButton", p, {-150, y}, 64.0f, "<", On(*w.root, &PayTableController::PrevTab_Click));
    RoundButton(e, "NextTabButton", p, {150, y}, 64.0f, ">", On(*w.root, &PayTableController::NextTab_Click));
    // A placeholder between the two page buttons; the controller holds the handle to show the real
    // page.
    window.pageText = &Label(e, "Page", p, {0, y}, {160, 40}, 28, kPaleGold, "1 / 1");
    // Beside the page turners, or upright above them.
    window.betText =
        &Label(e, "PaysAtBet", p, shape.upright ? glm::vec2(0, y + 64.0f) : glm::vec2(0.5f * size.x - 190.0f, y),
               {300, 40}, shape.upright ? 26 : 24, kMuted, "");
    return *w.root;
}

} // namespace

// The handles go both into the returned struct and to gui, except the upright pay table, which is
// stored in gui alone.
MenuTemplates BuildMenuWindows(Engine& engine, GuiController& gui, const MenuSettings& settings) {
    MenuTemplates t;
    t.mainMenu = BuildMainMenu(engine, settings.links).Handle();
    t.settings = BuildSettings(engine, settings).Handle();
    t.levelXP = BuildLevel(engine).Handle();
    t.shop = BuildShop(engine).Handle();
    gui.MainMenuWindowTemplate = t.mainMenu;
    gui.SettingsWindowTemplate = t.settings;
    gui.LevelXPWindowTemplate = t.levelXP;
    gui.ShopWindowTemplate = t.shop;
    // Without a machine there is nothing to write a pay table from, so t.payTable and the game
    // info templates in gui are left as they were.
    if (const MachineFile* m = settings.machine) {
        t.payTable = BuildPayTable(engine, *m, {}).Handle();
        gui.GameInfoTemplateUpright = BuildPayTable(engine, *m, PayTableShape::Upright()).Handle();
        // The landscape table goes into the one slot that matches the machine's layout; a layout
        // that is neither "3x3" nor "4x5" lands in the 3x5 slot. The upright one is set for every
        // layout.
        if (m->layout == "3x3")
            gui.GameInfoTemplate3x3 = t.payTable;
        else if (m->layout == "4x5")
            gui.GameInfoTemplate4x5 = t.payTable;
        else
            gui.GameInfoTemplate3x5 = t.payTable;
    }
    return t;
}

} // namespace Zorvan
