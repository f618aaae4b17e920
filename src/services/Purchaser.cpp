/*
 * Connects the shop's products to a purchase service and pays out the purchases it delivers.
 * Configure fills the product lists, so it comes before Start, where InitializePurchasing
 * registers them and ties their click events to BuyProductID. The service answers through
 * OnInitialized with the controller and extensions that buying and restoring need, and reports
 * each purchase later through ProcessPurchase or OnPurchaseFailed. What ProcessPurchase returns
 * decides the purchase's fate: Pending leaves it with the service to be delivered again, Complete
 * ends it.
 */
#include "services/Purchaser.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include <fmt/format.h>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "player/SlotPlayer.h"

namespace Zorvan {

using Goldrift::Log;

// Copies the setup but not controller_, extensions_ or initializing_, so a copy starts
// uninitialised and has to register with the service itself.
Purchaser::Purchaser(const Purchaser& other)
    : ComponentT<Purchaser>(other),
      purchasing(other.purchasing),
      consumable(other.consumable),
      nonConsumable(other.nonConsumable),
      subscriptions(other.subscriptions),
      appKey(other.appKey),
      googleKey(other.googleKey),
      showMessage(other.showMessage) {}

Purchaser::~Purchaser() = default;

Purchaser* Purchaser::Instance(const Goldrift::Engine& engine) { return engine.Service<Purchaser>(); }

void Purchaser::Configure(const PurchaserSettings& settings) {
    appKey = settings.appKey;
    googleKey = settings.googleKey;
    auto own = [this](const std::vector<ShopThingData>& from, std::vector<ShopThingData>& to) {
        // Copying the products copies only shared pointers to their event lists, so the loop below
        // replaces both lists. Otherwise a listener added here would also land in the game data.
        to = from;
        for (ShopThingData& thing : to) {
            // Only the hook text is carried over to the new list; listeners already on the data's
            // list are not.
            thing.PurchaseEvent = std::make_shared<EventList>(thing.PurchaseEvent ? thing.PurchaseEvent->Hook() : "");
            thing.clickEvent = std::make_shared<EventList>();
            // The amount is captured by value, so a later change to addCoins does not alter the
            // credit. With zero or fewer coins nothing is attached here.
            if (thing.addCoins > 0)
                thing.PurchaseEvent->AddListener([this, coins = thing.addCoins] { AddCoins(coins); });
        }
    };
    own(settings.consumable, consumable);
    own(settings.nonConsumable, nonConsumable);
    own(settings.subscriptions, subscriptions);
}

void Purchaser::Awake() {
    // Registration is refused when another instance holds the place, and this one then removes its
    // whole object.
    if (!engine().Registry().Register(*this)) engine().Destroy(sceneObject());
}

void Purchaser::Start() {
    if (Instance(engine()) != this) return;
    if (!controller_) InitializePurchasing();
}

void Purchaser::OnDestroy() {
    // The service keeps a plain pointer to this listener and answers on later frames, so it must
    // forget it before the component is gone.
    if (purchasing) purchasing->RemoveListener(this);
    engine().Registry().Unregister(*this);
}

void Purchaser::InitializePurchasing() {
    // A second call while an answer is outstanding, or after success, does nothing. After a
    // failure both conditions are clear again, so the call can be repeated.
    if (IsInitialized() || initializing_ || !purchasing) return;
    ConfigurationBuilder builder;
    // The store-specific id: the store's key, a dot, the product id; the bare id while the
    // deployment has set no key (as the desktop data ships).
    auto storeId = [](const std::string& key, const std::string& id) { return key.empty() ? id : key + "." + id; };
    auto add = [&](std::vector<ShopThingData>& list, ProductType type) {
        for (ShopThingData& thing : list) {
            // A product without an id cannot be bought: it is not registered, and its click event
            // is left as it was.
            if (thing.kProductID.empty()) continue;
            // The key is put in front of the id, so key "abc" and product "coins" give
            // "abc.coins". The service picks the entry under its own store name.
            builder.AddProduct(thing.kProductID, type,
                               {{"AppleAppStore", storeId(appKey, thing.kProductID)},
                                {"GooglePlay", storeId(googleKey, thing.kProductID)}});
            // Cleared first because a retry after a failed start comes through here again, and a
            // second listener would ask for the purchase twice on one click. The list must exist,
            // as Configure makes it.
            thing.clickEvent->RemoveAllListeners();
            thing.clickEvent->AddListener([this, id = thing.kProductID] { BuyProductID(id); });
        }
    };
    add(consumable, ProductType::Consumable);
    add(nonConsumable, ProductType::NonConsumable);
    add(subscriptions, ProductType::Subscription);
    // Set before the call, so that a service answering from inside Initialize finds the flag up
    // and its answer can take it down for good.
    initializing_ = true;
    purchasing->Initialize(this, builder);
}

void Purchaser::OnInitialized(IStoreController* controller, IExtensionProvider* extensions) {
    Log::Debug("OnInitialized: PASS");
    initializing_ = false;
    controller_ = controller;
    extensions_ = extensions;
}

void Purchaser::OnInitializeFailed(InitializationFailureReason error) {
    // controller_ stays null, so buying is refused, but InitializePurchasing may be tried again.
    initializing_ = false;
    Log::Write(std::string("OnInitializeFailed InitializationFailureReason:") + ToString(error));
}

// Only starts the purchase; the outcome comes later through ProcessPurchase or OnPurchaseFailed. A
// standard exception from the service is logged here and does not reach the click event that
// called.
void Purchaser::BuyProductID(const std::string& productId) {
    try {
        if (!IsInitialized()) {
            Log::Write("BuyProductID FAIL. Not initialized.");
            return;
        }
        const Product* product = controller_->WithID(productId);
        if (product && product->availableToPurchase) {
            Log::Write(fmt::format("Purchasing product asychronously: '{0}'", product->id));
            controller_->InitiatePurchase(*product);
        } else {
            Log::Write(
                "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
                "purchase");
        }
    } catch (const std::exception& e) {
        Log::Write(std::string("BuyProductID: FAIL. Exception during purchase. ") + e.what());
    }
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        Log::Write("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    // Without a device the platform counts as Unknown, which ends in the unsupported branch below.
    const Goldrift::RuntimePlatform platform = device ? device->Platform() : Goldrift::RuntimePlatform::Unknown;
    IAppleExtensions* apple = extensions_->AppleExtensions();
    // Both are required: one of the two Apple platforms, and a service that offers the extension.
    // LocalStore returns null for it unless its appleExtensions setting is on.
    if ((platform == Goldrift::RuntimePlatform::IPhonePlayer || platform == Goldrift::RuntimePlatform::OSXPlayer) &&
        apple) {
        Log::Write("RestorePurchases started ...");
        apple->RestoreTransactions([](bool result) {
            Log::Write(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                       ". If no further messages, no purchases available to restore.");
        });
    } else {
        Log::Write("RestorePurchases FAIL. Not supported on this platform. Current = " +
                   std::string(Goldrift::PlatformName(platform)));
    }
}

void Purchaser::AddCoins(int count) {
    // Without a player the coins are silently dropped, which is why ProcessPurchase looks for one
    // before it pays.
    if (SlotPlayer* player = SlotPlayer::Instance(engine())) player->AddCoins(count);
}

// The pointer leads into one of the product lists, so it is good until Configure or another change
// refills that list.
ShopThingData* Purchaser::GetProductById(const std::string& id) {
    for (auto* list : {&consumable, &nonConsumable, &subscriptions})
        for (ShopThingData& thing : *list)
            if (thing.kProductID == id) return &thing;
    return nullptr;
}

// These pointers also lead into the product lists and must not be kept across a change to them.
std::vector<const ShopThingData*> Purchaser::ShopThings() const {
    std::vector<const ShopThingData*> listed;
    for (const auto* list : {&consumable, &nonConsumable, &subscriptions})
        for (const ShopThingData& thing : *list)
            if (thing.showInShop) listed.push_back(&thing);
    return listed;
}

void Purchaser::GoodPurchaseMessage(const std::string&, const std::string& prodName) {
    if (showMessage) showMessage("Succesfull!!!", prodName + " purchased successfull.", 3.0f);
}

void Purchaser::FailedPurchaseMessage(const std::string&, const std::string& prodName) {
    if (showMessage) showMessage("Sorry.", prodName + " - purchase failed.", 3.0f);
}

// Ids come back in the order they were written, oldest first, which the trimming in
// ProcessPurchase depends on.
std::vector<std::string> Purchaser::CompletedIds() {
    std::vector<std::string> ids;
    std::istringstream in(engine().Prefs().GetString(kCompletedKey));
    for (std::string id; std::getline(in, id);)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

bool Purchaser::Credited(const std::string& transactionID) {
    const auto ids = CompletedIds();
    return std::find(ids.begin(), ids.end(), transactionID) != ids.end();
}

// The checks run from what can be settled for good to what may change later. A bad receipt, a bad
// id or a repeat returns Complete without paying, so the service stops delivering it. A missing
// product, purchase event or player returns Pending, since a later delivery may find it there.
PurchaseProcessingResult Purchaser::ProcessPurchase(const PurchaseEventArgs& args) {
    const Product& product = args.purchasedProduct;
    ShopThingData* thing = GetProductById(product.id);
    if (!thing) {
        // Not one of ours (yet): kept with the store, and the player hears of it.
        Log::Write(fmt::format("ProcessPurchase: FAIL. Unrecognized product: '{0}'", product.id));
        FailedPurchaseMessage(product.id, product.id);
        return PurchaseProcessingResult::Pending;
    }
    if (!purchasing || !purchasing->ValidateReceipt(product)) {
        Log::Write(fmt::format("ProcessPurchase: FAIL. Invalid receipt: '{0}'", product.id));
        FailedPurchaseMessage(product.id, thing->name);
        return PurchaseProcessingResult::Complete;
    }
    // The id has no line breaks: it is kept one a line.
    if (product.transactionID.empty() || product.transactionID.find('\n') != std::string::npos) {
        Log::Write(fmt::format("ProcessPurchase: FAIL. Bad transaction id: '{0}'", product.id));
        FailedPurchaseMessage(product.id, thing->name);
        return PurchaseProcessingResult::Complete;
    }
    // Comes before the event and player checks, so a repeat is closed even while there is no
    // player, and without a message.
    if (Credited(product.transactionID)) {
        Log::Write(fmt::format("ProcessPurchase: already credited: '{0}'", product.id));
        return PurchaseProcessingResult::Complete;
    }
    // An empty event would pay nothing, yet the id would be recorded as credited and the purchase
    // lost.
    if (!thing->PurchaseEvent || thing->PurchaseEvent->Empty()) {
        Log::Write("PurchaseEvent failed");
        FailedPurchaseMessage(product.id, thing->name);
        return PurchaseProcessingResult::Pending;
    }
    if (!SlotPlayer::Instance(engine())) {
        Log::Write(fmt::format("ProcessPurchase: FAIL. No player to credit: '{0}'", product.id));
        FailedPurchaseMessage(product.id, thing->name);
        return PurchaseProcessingResult::Pending;
    }
    Log::Write(fmt::format("ProcessPurchase: PASS. Product: '{0}'", product.id));
    std::vector<std::string> ids = CompletedIds();
    ids.push_back(product.transactionID);
    // Drops the oldest ids from the front: with 256 kept and one added there are 257, so the range
    // from the start to end minus 256 covers exactly one.
    if (ids.size() > kCompletedKept) ids.erase(ids.begin(), ids.end() - kCompletedKept);
    std::string kept;
    for (const auto& id : ids) kept += id + "\n";
    Goldrift::IPrefs& prefs = engine().Prefs();
    // The credit and the id belong in the same step. The coins without the id would be paid again
    // at the next delivery, and the id without the coins would close the purchase unpaid.
    prefs.Atomically([&] {
        thing->PurchaseEvent->Invoke();
        prefs.SetString(kCompletedKey, kept);
    });
    GoodPurchaseMessage(product.id, thing->name);
    return PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(const Product& product, PurchaseFailureReason failureReason) {
    // The service can report a product that is not in the lists; it is then logged without a
    // message to the player.
    if (ShopThingData* thing = GetProductById(product.id)) FailedPurchaseMessage(product.id, thing->name);
    Log::Write(fmt::format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
                           product.storeSpecificId, ToString(failureReason)));
}

} // namespace Zorvan
