#pragma once
// The coin store: registers the products with the purchase service (store-specific ids
// appKey/googleKey + "." + product id for "AppleAppStore" and "GooglePlay"), starts a
// purchase when a product's buy action runs, and on a delivered purchase checks its
// receipt, runs the product's PurchaseEvent (the coin credit) and shows "Succesfull!!!";
// a failure shows "Sorry.". One per engine (Instance(engine)); a later one removes its object.
//
// Credited exactly once: the credit and the purchase's transaction id (the last 256 ids,
// under "zv_iap_completed") are written in one durable step, and a purchase whose id is
// already there completes without paying again, however often the store delivers it. A
// purchase that cannot be paid now (no purchase event, no player, a product not ours) is
// kept pending with the failure message, so the store delivers it again later.
#include <functional>
#include <string>
#include <vector>

#include "engine/machine/GameSettings.h"
#include "platform/Component.h"
#include "services/Purchasing.h"

namespace Zorvan {

class Purchaser : public Goldrift::ComponentT<Purchaser>, public IStoreListener {
public:
    static constexpr const char* kCompletedKey = "zv_iap_completed";
    static constexpr size_t kCompletedKept = 256;

    static Purchaser* Instance(const Goldrift::Engine& engine);

    // The purchase service (not owned; set before the component starts).
    IPurchasing* purchasing = nullptr;
    std::vector<ShopThingData> consumable, nonConsumable, subscriptions;
    std::string appKey, googleKey;
    // Shows a timed message (caption, text, seconds) through the screen's window manager;
    // the scene wiring sets it, and it shows nothing while there is none.
    std::function<void(const std::string&, const std::string&, float)> showMessage;

    Purchaser() = default;
    Purchaser(const Purchaser& other);
    ~Purchaser() override;

    // Takes the products of the game data as this store's own: each product gets event
    // lists of its own (the data's lists are not shared), and each product's PurchaseEvent
    // credits its addCoins through AddCoins.
    void Configure(const PurchaserSettings& settings);

    void InitializePurchasing();
    bool IsInitialized() const { return controller_ && extensions_; }
    void BuyProductID(const std::string& productId);
    void RestorePurchases();
    void AddCoins(int count);
    // What the shop window lists: the products with showInShop, consumable, then
    // non-consumable, then subscriptions.
    std::vector<const ShopThingData*> ShopThings() const;
    // The first product with this id (consumable, then non-consumable, then subscriptions).
    ShopThingData* GetProductById(const std::string& id);
    void GoodPurchaseMessage(const std::string& prodId, const std::string& prodName);
    void FailedPurchaseMessage(const std::string& prodId, const std::string& prodName);

    // IStoreListener
    void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) override;
    void OnInitializeFailed(InitializationFailureReason error) override;
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason failureReason) override;

    // Whether the purchase with this transaction id has been credited.
    bool Credited(const std::string& transactionID);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<std::string> CompletedIds();

    IStoreController* controller_ = nullptr;
    IExtensionProvider* extensions_ = nullptr;
    bool initializing_ = false;
};

} // namespace Zorvan
