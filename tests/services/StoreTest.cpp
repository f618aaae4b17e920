// The coin store on the local store and the real SQLite store: initialisation before a buy,
// purchases confirmed and cancelled through the confirmation's buttons, the receipt check,
// a purchase credited once however often it is delivered, even across a restart between
// the credit and the completion report, and the purchases kept pending with a message.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "services/LocalStore.h"
#include "services/Purchaser.h"
#include "services/ServicesWorld.h"

namespace servicestest {
namespace {

using Goldrift::Log;

// The pack most tests buy: it pays 5000 coins and is called "Pile of coins" in the messages.
constexpr const char* kPile = "coins_5000";

TEST(Store, BuyBeforeInitialisationLogsAndChangesNothing) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    Log::Capture log;
    // This holds only because no frame has run yet; the shop finishes initialising during the 30
    // frames further down.
    ASSERT_FALSE(w.Shop().IsInitialized());
    const int coins = w.Coins();
    // The product's own click event is invoked directly, so the buy reaches the shop while it is
    // still not ready.
    w.Shop().GetProductById(kPile)->clickEvent->Invoke();
    EXPECT_TRUE(log.Has("BuyProductID FAIL. Not initialized."));
    w.Frames(30);
    // The refused buy is not kept for later: the shop has initialised by now, and still no
    // confirmation is open.
    EXPECT_FALSE(w.Store().SheetOpen());
    EXPECT_EQ(w.Coins(), coins);
    EXPECT_TRUE(log.Has("OnInitialized: PASS"));
}

TEST(Store, ConfirmedPurchaseCreditsThePackOnceAndSaysSo) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    const int coins = w.Coins();
    // Without a button name, Buy confirms the purchase; the failure cases below name the button to
    // press.
    w.Buy("coins_30000");
    EXPECT_EQ(w.Coins(), coins + 30000);
    // LastMessage gives the title and the text joined by a bar. The spelling is compared as it is,
    // so a corrected text in the game needs a change here too.
    EXPECT_EQ(w.LastMessage(), "Succesfull!!!|Bag of coins purchased successfull.");
    EXPECT_EQ(w.Store().PendingCount(), 0u);
    EXPECT_FALSE(w.Store().SheetOpen());
    // The coins are in the store file, not only on the screen.
    EXPECT_EQ(w.engine.Prefs().GetInt(SlotPlayer::saveCoinsKey), coins + 30000);
}

TEST(Store, FailuresShowSorryAndCreditNothing) {
    // Each case is a way for a purchase to fail: the button pressed, what the local store is told
    // to do, and the log text that tells this failure from the others.
    struct Case {
        const char* what;
        const char* button;
        bool decline, badReceipt;
        const char* logPart;
    };
    const Case cases[] = {
        {"cancelled", "NoButton", false, false, "PurchaseFailureReason: UserCancelled"},
        {"declined", "YesButton", true, false, "PurchaseFailureReason: PaymentDeclined"},
        {"bad receipt", "YesButton", false, true, "ProcessPurchase: FAIL. Invalid receipt: 'coins_5000'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        ServicesWorld w(dir.Path().string(), [&](ServiceSettings& s) {
            s.localStore.declinePurchases = c.decline;
            s.localStore.badReceipts = c.badReceipt;
        });
        Log::Capture log;
        const int coins = w.Coins();
        w.Buy(kPile, c.button);
        EXPECT_EQ(w.Coins(), coins);
        // The player reads the same message in all three cases, which is why the reason is looked
        // for in the log.
        EXPECT_EQ(w.LastMessage(), "Sorry.|Pile of coins - purchase failed.");
        EXPECT_TRUE(log.HasPart(c.logPart));
        EXPECT_FALSE(log.HasPart("Succesfull"));
        // A bad receipt is finished with (completed), not delivered again.
        EXPECT_EQ(w.Store().PendingCount(), 0u);
        // The list of completed ids records credited purchases only. The bad receipt is finished
        // with but paid nothing, so its id is not in the list.
        EXPECT_EQ(w.engine.Prefs().GetString(Purchaser::kCompletedKey), "");
    }
}

TEST(Store, RepeatedDeliveryIsCreditedOnce) {
    testsupport::TempDir dir;
    // With its completion report lost, the store goes on treating the purchase as open although
    // the game has credited it. That makes DeliverPending hand it over again.
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.localStore.loseCompletionReports = true; });
    const int coins = w.Coins();
    w.Buy(kPile);
    ASSERT_EQ(w.Coins(), coins + 5000);
    ASSERT_EQ(w.Store().PendingCount(), 1u); // the completion report was lost
    Log::Capture log;
    w.Store().DeliverPending();
    w.Store().DeliverPending();
    EXPECT_EQ(w.Coins(), coins + 5000);
    // One line for each of the two deliveries above; the capture began after the purchase itself,
    // so the first credit is not in it.
    EXPECT_EQ(log.Count("ProcessPurchase: already credited: 'coins_5000'"), 2u);
    // Reported complete this time: the store lets it go.
    w.Store().settings.loseCompletionReports = false;
    // A purchase already credited is still answered as complete, otherwise it would stay pending
    // forever.
    w.Store().DeliverPending();
    EXPECT_EQ(w.Store().PendingCount(), 0u);
    // The one message is from the purchase itself; the three later deliveries show the player
    // nothing.
    EXPECT_EQ(w.messages.size(), 1u);
}

TEST(Store, StopBetweenCreditAndCompletionPaysNothingAfterTheRestart) {
    testsupport::TempDir dir;
    // Both worlds sign with the same key, so a receipt issued before the restart can still be
    // checked after it.
    auto keep = [&](ServiceSettings& s) { s.localStore.signingKey = "test-key"; };
    int paid = 0;
    {
        ServicesWorld w(dir.Path().string(), [&](ServiceSettings& s) {
            keep(s);
            s.localStore.loseCompletionReports = true; // the game stops before the report arrives
        });
        const int coins = w.Coins();
        w.Buy(kPile);
        paid = w.Coins();
        ASSERT_EQ(paid, coins + 5000);
    }
    // The second world opens the same directory but does not lose reports, so this time the
    // completion gets through.
    ServicesWorld again(dir.Path().string(), keep);
    // Checked before any frame runs: the open purchase has survived the restart and has not been
    // delivered yet.
    ASSERT_EQ(again.Store().PendingCount(), 1u);
    ASSERT_TRUE(again.FramesUntil([&] { return again.Shop().IsInitialized(); }));
    // The store delivers what is pending once the shop is initialised, so no call to
    // DeliverPending is needed here.
    again.Frames(2);
    EXPECT_EQ(again.Coins(), paid);
    EXPECT_EQ(again.Store().PendingCount(), 0u);
    EXPECT_TRUE(again.messages.empty());
}

TEST(Store, PurchaseHeldForWantOfAPlayerIsPaidOnceWhenThereIsOne) {
    testsupport::TempDir dir;
    auto keep = [&](ServiceSettings& s) { s.localStore.signingKey = "test-key"; };
    {
        // With no player there is nobody to credit, so the purchase must stay open instead of
        // being completed unpaid.
        ServicesWorld w(dir.Path().string(), keep, /*withPlayer=*/false);
        Log::Capture log;
        w.Buy(kPile);
        EXPECT_TRUE(log.Has("ProcessPurchase: FAIL. No player to credit: 'coins_5000'"));
        EXPECT_EQ(w.LastMessage(), "Sorry.|Pile of coins - purchase failed.");
        EXPECT_EQ(w.Store().PendingCount(), 1u);
        // Reading back the default of -1 shows that no coin balance was written at all.
        EXPECT_EQ(w.engine.Prefs().GetInt(SlotPlayer::saveCoinsKey, -1), -1);
    }
    ServicesWorld again(dir.Path().string(), keep);
    ASSERT_TRUE(again.FramesUntil([&] { return again.Shop().IsInitialized(); }));
    again.Frames(2);
    // No balance was saved in the first run, so the new player starts from the default coins and
    // the held 5000 come on top.
    EXPECT_EQ(again.Coins(), ShippedGame().player.defCoinsCount + 5000);
    EXPECT_EQ(again.Store().PendingCount(), 0u);
    // Nothing is pending any more, so another delivery must leave the balance alone.
    again.Store().DeliverPending();
    EXPECT_EQ(again.Coins(), ShippedGame().player.defCoinsCount + 5000);
}

TEST(Store, MissingPurchaseEventKeepsThePurchasePendingWithSorry) {
    testsupport::TempDir dir;
    // Zero coins leave the pack without a purchase event. The first consumable has to be the pack
    // bought below, or the change would touch another product.
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.store.consumable[0].addCoins = 0; });
    Log::Capture log;
    const int coins = w.Coins();
    w.Buy(kPile);
    EXPECT_TRUE(log.Has("PurchaseEvent failed"));
    EXPECT_FALSE(log.HasPart("ProcessPurchase: PASS"));
    EXPECT_EQ(w.LastMessage(), "Sorry.|Pile of coins - purchase failed.");
    EXPECT_EQ(w.Coins(), coins);
    // The purchase was confirmed but nothing was credited, so it stays with the store and can be
    // delivered again.
    EXPECT_EQ(w.Store().PendingCount(), 1u);
}

TEST(Store, UnknownProductStaysPendingWithTheFailureMessage) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    Log::Capture log;
    // The product is built by hand and passed straight to ProcessPurchase. Its receipt is no real
    // one, yet the log names the unknown product and not the receipt, so the id is looked up
    // first.
    Product p;
    p.id = "coins_999999";
    p.transactionID = "t1";
    p.receipt = "anything";
    EXPECT_EQ(w.Shop().ProcessPurchase({p}), PurchaseProcessingResult::Pending);
    EXPECT_TRUE(log.Has("ProcessPurchase: FAIL. Unrecognized product: 'coins_999999'"));
    // An unknown product has no shop name, so the message falls back to its id.
    EXPECT_EQ(w.LastMessage(), "Sorry.|coins_999999 - purchase failed.");
}

TEST(Store, CompletedIdsKeepTheLast256) {
    testsupport::TempDir dir;
    // The shortest delay keeps 260 purchases quick, and lets a single frame be enough for the
    // confirmation to open.
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.localStore.answerFrames = 1; });
    ASSERT_TRUE(w.FramesUntil([&] { return w.Shop().IsInitialized(); }));
    // Purchases delivered straight to the listener, each with a receipt the store signed.
    LocalStore& store = w.Store();
    const int coins = w.Coins();
    std::vector<std::string> txns;
    // Four more than the limit of 256, so the ids of the first four purchases have to drop out.
    for (int k = 0; k < 260; ++k) {
        store.InitiatePurchase(*store.WithID(kPile));
        w.Frames(1);
        ASSERT_TRUE(w.Tap("YesButton"));
        w.Frames(3);
    }
    EXPECT_EQ(w.Coins(), coins + 260 * 5000);
    const std::string kept = w.engine.Prefs().GetString(Purchaser::kCompletedKey);
    // Each id ends with a line break, so counting the breaks counts the ids.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 256);
    // The newest id stands last and the oldest go first. If the newest were dropped instead, the
    // text would end in .256.
    EXPECT_TRUE(kept.ends_with(".260\n"));
}

// A purchase service that keeps what it was given.
struct RecordingPurchasing : IPurchasing {
    ConfigurationBuilder builder;
    // The listener is never called back, so the shop stays uninitialised; the test needs only the
    // products it was asked to register.
    void Initialize(IStoreListener*, const ConfigurationBuilder& b) override { builder = b; }
    void RemoveListener(IStoreListener*) override {}
    bool ValidateReceipt(const Product&) const override { return true; }
};

TEST(Store, ProductsAreRegisteredWithStoreIdsAndListedAsTheDataSays) {
    RecordingPurchasing service; // outlives the engine, whose Purchaser lets go of it
    Goldrift::Testing::SceneFixture world;
    PurchaserSettings settings;
    settings.appKey = "com.example.apple";
    settings.googleKey = "com.example.google";
    auto thing = [](const char* id, bool listed) {
        ShopThingData t;
        t.kProductID = id;
        t.name = id;
        t.showInShop = listed;
        return t;
    };
    // The entries cover an empty id, a product kept out of the shop list and a repeated id.
    settings.consumable = {thing("a", true), thing("", true), thing("hidden", false), thing("a", true)};
    settings.subscriptions = {thing("vip", true)};
    auto& shop = world.engine.CreateObject("Shop").AddComponent<Purchaser>();
    shop.purchasing = &service;
    // The service and the settings must be in place before the first frame, in which the shop
    // registers its products.
    shop.Configure(settings);
    world.Frames(1);

    // Five entries less the empty one leave a, hidden, a and vip at indexes 0 to 3. The repeated
    // id is registered twice.
    ASSERT_EQ(service.builder.products.size(), 4u); // the empty id is not registered
    // Index 2, the second "a", is left out here. Each store id is that store's key, a dot and the
    // product id: "com.example.apple" and "a" give "com.example.apple.a".
    const struct {
        size_t index;
        const char* id;
        ProductType type;
        const char* apple;
        const char* google;
    } expected[] = {
        {0, "a", ProductType::Consumable, "com.example.apple.a", "com.example.google.a"},
        {1, "hidden", ProductType::Consumable, "com.example.apple.hidden", "com.example.google.hidden"},
        {3, "vip", ProductType::Subscription, "com.example.apple.vip", "com.example.google.vip"},
    };
    for (const auto& e : expected) {
        const ProductDefinition& d = service.builder.products[e.index];
        EXPECT_EQ(d.id, e.id);
        EXPECT_EQ(d.type, e.type);
        EXPECT_EQ(d.storeSpecificIds.at("AppleAppStore"), e.apple);
        EXPECT_EQ(d.storeSpecificIds.at("GooglePlay"), e.google);
    }
    // Listed: everything with showInShop, in array order (the entry without an id too, but
    // its buy action does nothing).
    std::vector<std::string> listed;
    for (const ShopThingData* t : shop.ShopThings()) listed.push_back(t->kProductID);
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "", "a", "vip"}));
    EXPECT_EQ(shop.consumable[1].clickEvent->ListenerCount(), 0u);
    // Hiding a product only takes it off the list; it still has its buy action.
    EXPECT_EQ(shop.consumable[2].clickEvent->ListenerCount(), 1u);
    // The subscription's own buy action buys the subscription; a repeated id finds the first entry.
    EXPECT_EQ(shop.GetProductById("a"), &shop.consumable[0]);
    EXPECT_EQ(shop.GetProductById("vip"), &shop.subscriptions[0]);
}

TEST(Store, WithoutDeploymentKeysTheStoreIdsAreTheProductIds) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.localStore.declinePurchases = true; });
    ASSERT_TRUE(w.Shop().appKey.empty()); // the shipped data sets none
    Log::Capture log;
    // The store is set to decline because the failure line carries the id the store answers with,
    // which makes that id visible in the log.
    w.Buy(kPile);
    EXPECT_TRUE(log.Has("OnPurchaseFailed: FAIL. Product: 'coins_5000', PurchaseFailureReason: PaymentDeclined"));
}

TEST(Store, LocalStoreAnswersWithTheIdOfItsStore) {
    for (const char* storeName : {"AppleAppStore", "GooglePlay"}) {
        testsupport::TempDir dir;
        ServicesWorld w(dir.Path().string(), [&](ServiceSettings& s) {
            s.store.appKey = "com.goldrift.ios";
            s.store.googleKey = "com.goldrift.android";
            s.localStore.storeName = storeName;
            s.localStore.declinePurchases = true;
        });
        Log::Capture log;
        w.Buy(kPile);
        // The two keys differ, so an answer with the other store's id would fail the comparison.
        const std::string prefix = std::string(storeName) == "GooglePlay" ? "com.goldrift.android" : "com.goldrift.ios";
        EXPECT_TRUE(log.Has("OnPurchaseFailed: FAIL. Product: '" + prefix +
                            ".coins_5000', PurchaseFailureReason: PaymentDeclined"))
            << storeName;
    }
}

TEST(Store, RestoreRunsOnlyOnApplePlatforms) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.localStore.appleExtensions = true; });
    Log::Capture log;
    w.Shop().RestorePurchases();
    // No frame has run yet, and the log names the missing initialisation: that check comes before
    // the one for the platform.
    EXPECT_TRUE(log.Has("RestorePurchases FAIL. Not initialized."));
    ASSERT_TRUE(w.FramesUntil([&] { return w.Shop().IsInitialized(); }));
    w.Shop().RestorePurchases();
    EXPECT_TRUE(log.Has("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
    // The platform is changed after the shop has initialised, and the next call sees it, so it is
    // read at each restore and not remembered.
    w.device.platform = Goldrift::RuntimePlatform::IPhonePlayer;
    w.Shop().RestorePurchases();
    EXPECT_TRUE(log.Has("RestorePurchases started ..."));
    // The result of the restore arrives some frames after the call.
    w.Frames(5);
    EXPECT_TRUE(
        log.Has("RestorePurchases continuing: True. If no further messages, no purchases available to restore."));
}

} // namespace
} // namespace servicestest
