// The shop window's entries: what each shows, three a page with arrows, and a pressed entry
// that opens the confirmation and, bought, credits its coins.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "services/Purchaser.h"
#include "services/ServicesWorld.h"
#include "ui/menus/ShopWindow.h"

namespace servicestest {
namespace {

// The shop window as the game builds it: the entry template, the items rectangle, and the
// coin store's products.
struct ShopWorld : ServicesWorld {
    ShopWindowController* list = nullptr;
    // The base constructor has already applied edit and opened the services, so the products are
    // settled before the window is built. The list gets its parent, template and product source
    // before CreateThingTab, which builds the entries from them.
    template <class Edit> ShopWorld(const std::string& dir, Edit edit) : ServicesWorld(dir, edit) {
        Goldrift::SceneObject& canvas = MakeCanvas(10, "PopupCanvas");
        Goldrift::SceneObject& window = engine.CreateObject("ShopWindow", &canvas);
        window.AddComponent<Goldrift::RectTransform>().Fill();
        Goldrift::SceneObject& items = engine.CreateObject("Items", &window);
        items.AddComponent<Goldrift::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 320});
        list = &window.AddComponent<ShopWindowController>();
        list->ThingsParent = items.GetComponent<Goldrift::RectTransform>();
        list->shopThingTemplate = BuildShopThingTemplate(engine).Handle();
        // Looks the store up on each call instead of keeping a pointer, and gives an empty list
        // when there is no Purchaser.
        list->listedThings = [this] {
            const Purchaser* store = Purchaser::Instance(engine);
            return store ? store->ShopThings() : std::vector<const ShopThingData*>{};
        };
        list->CreateThingTab();
        Frames(1);
    }
    explicit ShopWorld(const std::string& dir) : ShopWorld(dir, [](ServiceSettings&) {}) {}
    // Failures come back as text, so a failed comparison tells which part was missing: "(no
    // ShopItem2)" when no active entry has that name, "(none)" when the entry has no text object
    // called part.
    std::string TextOf(const std::string& entry, const char* part) {
        Goldrift::SceneObject* o = Goldrift::FindActiveObject(engine, entry);
        if (!o) return "(no " + entry + ")";
        for (auto* t : o->GetComponentsInChildren<Goldrift::Text>(true))
            if (t->sceneObject().name == part) return t->text;
        return "(none)";
    }
    bool Shown(const std::string& name) { return Goldrift::FindActiveObject(engine, name) != nullptr; }
};

TEST(ShopWindow, EntriesShowPictureAmountsAndPrice) {
    testsupport::TempDir dir;
    ShopWorld w(dir.Path().string());
    ASSERT_EQ(w.list->shopThings.size(), 3u);
    struct Row {
        const char* entry;
        const char* count;
        const char* old;
        const char* price;
        const char* picture;
    } rows[] = {
        {"ShopItem1", "5000", "", "$0.99", "art/shop/coins_small.svg"},
        {"ShopItem2", "30000", "25000", "$4.99", "art/shop/coins_sack.svg"},
        {"ShopItem3", "80000", "60000", "$9.99", "art/shop/coins_chest.svg"},
    };
    // Row k is checked against shopThings[k], so this also fixes the order of the entries to that
    // of the products.
    for (size_t k = 0; k < 3; ++k) {
        const Row& r = rows[k];
        SCOPED_TRACE(r.entry);
        EXPECT_EQ(w.TextOf(r.entry, "Count"), r.count);
        EXPECT_EQ(w.TextOf(r.entry, "CountOld"), r.old);
        EXPECT_EQ(w.TextOf(r.entry, "Price"), r.price);
        ShopThingHelper& h = *w.list->shopThings[k];
        ASSERT_NE(h.thingImage->sprite, nullptr);
        EXPECT_EQ(h.thingImage->sprite->path, r.picture);
        EXPECT_EQ(h.strike->Enabled(), *r.old != '\0'); // the old amount is struck through
        EXPECT_FALSE(h.thingLabelImage->sceneObject().ActiveSelf());
    }
    // Three entries fill exactly one page, so neither arrow has anywhere to lead.
    EXPECT_FALSE(w.Shown("PrevTabButton"));
    EXPECT_FALSE(w.Shown("NextTabButton"));
}

TEST(ShopWindow, PriceIsTheCurrencyDirectlyBeforeTheShortestNumber) {
    // 5.0 must lose its decimals and 12.5 must not gain a zero. The space in "EUR 12.5" is part of
    // the currency string; PriceText adds none.
    const struct {
        float price;
        const char* currency;
        const char* shown;
    } cases[] = {{0.99f, "$", "$0.99"}, {4.99f, "$", "$4.99"}, {5.0f, "$", "$5"}, {12.5f, "EUR ", "EUR 12.5"}};
    for (const auto& c : cases) {
        ShopThingData t;
        t.thingPrice = c.price;
        t.currency = c.currency;
        EXPECT_EQ(PriceText(t), c.shown);
    }
}

TEST(ShopWindow, ThreeAPageWithArrows) {
    // The counts cover an empty shop, a part-filled page, an exactly full one, and two and three
    // pages whose last is part-filled.
    for (int packs : {0, 2, 3, 5, 7}) {
        SCOPED_TRACE(packs);
        testsupport::TempDir dir;
        ShopWorld w(dir.Path().string(), [packs](ServiceSettings& s) {
            // This has to be a copy: clear() on the next line destroys the element, and a
            // reference to it would dangle.
            const ShopThingData first = s.store.consumable[0];
            s.store.consumable.clear();
            for (int k = 0; k < packs; ++k) {
                ShopThingData t = first;
                t.kProductID = "pack" + std::to_string(k);
                t.thingCount = 1000 * (k + 1);
                s.store.consumable.push_back(t);
            }
        });
        // Rounds up: 0 packs give 0 pages, 3 give 1, 5 give 2 and 7 give 3.
        const int pages = (packs + 2) / 3;
        EXPECT_EQ(w.list->Pages(), pages);
        // An empty shop has 0 pages, but the body still runs once to check that no arrow shows.
        for (int page = 0; page < std::max(pages, 1); ++page) {
            for (int k = 0; k < packs; ++k) {
                // Entry names count on across pages from 1, while k starts at 0: k = 4 is
                // "ShopItem5", and 4 / 3 = 1 puts it on the second page.
                EXPECT_EQ(w.Shown("ShopItem" + std::to_string(k + 1)), k / 3 == page)
                    << "page " << page << " item " << k;
            }
            EXPECT_EQ(w.Shown("PrevTabButton"), page > 0);
            EXPECT_EQ(w.Shown("NextTabButton"), page + 1 < pages);
            // The last page is not tapped onward, so the loop ends there, at index pages - 1.
            if (page + 1 < pages) {
                ASSERT_TRUE(w.Tap("NextTabButton"));
            }
        }
        if (pages > 1) {
            ASSERT_TRUE(w.Tap("PrevTabButton"));
            // One step back from the last page: with 7 packs, from index 2 to 1.
            EXPECT_EQ(w.list->Page(), pages - 2);
        }
        // Made again (the window shows again): the same entries, no copies.
        w.list->CreateThingTab();
        w.Frames(1);
        EXPECT_EQ(w.list->shopThings.size(), size_t(packs));
        // With 7 packs the list stood on page 1 before the rebuild, so this shows that
        // CreateThingTab goes back to the first page.
        EXPECT_EQ(w.list->Page(), 0);
    }
}

TEST(ShopWindow, PressedEntryOpensTheConfirmationAndBoughtCreditsItsCoins) {
    testsupport::TempDir dir;
    ShopWorld w(dir.Path().string());
    // The store takes a few frames to initialize, so the purchase waits for it.
    ASSERT_TRUE(w.FramesUntil([&] { return w.Shop().IsInitialized(); }));
    // Read before the purchase, so the final check measures only what the purchase added.
    const int coins = w.Coins();
    ASSERT_TRUE(w.Tap("ShopItem3"));
    ASSERT_TRUE(w.FramesUntil([&] { return w.Store().SheetOpen(); }));
    EXPECT_TRUE(w.Shown("YesButton"));
    EXPECT_TRUE(w.Shown("NoButton"));
    // The confirmation takes every press: the entries under it cannot be pressed again.
    ASSERT_TRUE(w.Tap("ShopItem1"));
    // Answers the sheet opened for ShopItem3. Had the tap on ShopItem1 got through, the sum or the
    // number of messages below could differ.
    ASSERT_TRUE(w.Tap("YesButton"));
    // Ten frames leave room for the store's answer, which QuickSettings sets to three.
    w.Frames(10);
    EXPECT_EQ(w.Coins(), coins + 80000);
    EXPECT_EQ(w.LastMessage(), "Succesfull!!!|Chest of coins purchased successfull.");
    // A single message means a single purchase was reported, so the tap under the sheet started no
    // second one.
    EXPECT_EQ(w.messages.size(), 1u);
    EXPECT_FALSE(w.Store().SheetOpen());
}

} // namespace
} // namespace servicestest
