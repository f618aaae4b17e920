#pragma once
// What the game needs of an in-app purchase service with the stores "AppleAppStore" and
// "GooglePlay": products registered with store-specific ids, initialisation with a
// listener, purchases, completion reports, restore on Apple platforms, and a check of a
// purchase's receipt. Every answer comes later, on the frame loop's thread. A phone build
// serves it with the platform's store; the desktop build with LocalStore.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zorvan {

enum class ProductType { Consumable, NonConsumable, Subscription };

// One product as the game registers it: its id and its id in each store.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeSpecificIds; // store name -> id there
};

// Collects the product definitions before initialisation.
struct ConfigurationBuilder {
    std::vector<ProductDefinition> products;
    void AddProduct(std::string id, ProductType type, std::map<std::string, std::string> ids) {
        products.push_back({std::move(id), type, std::move(ids)});
    }
};

struct Product {
    std::string id;              // the game's product id
    std::string storeSpecificId; // its id in the store that serves it
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    std::string transactionID; // of the purchase being delivered; "" otherwise
    std::string receipt;       // the store's signed receipt of that purchase
};

struct PurchaseEventArgs {
    Product purchasedProduct;
};

// What the listener answers a delivered purchase: Complete ends it; Pending keeps it with
// the store, which delivers it again later (at the latest at the next start).
enum class PurchaseProcessingResult { Complete, Pending };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The product registered under `id`, or none.
    virtual const Product* WithID(const std::string& id) const = 0;
    // Later: ProcessPurchase or OnPurchaseFailed of the listener.
    virtual void InitiatePurchase(const Product& product) = 0;
    // Completes a purchase that ProcessPurchase answered Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    virtual void RestoreTransactions(std::function<void(bool)> callback) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    // The Apple store's extension; none where there is no Apple store.
    virtual IAppleExtensions* AppleExtensions() = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason failureReason) = 0;
};

class IPurchasing {
public:
    virtual ~IPurchasing() = default;
    // Later exactly one of OnInitialized or OnInitializeFailed of `listener`.
    virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) = 0;
    // `listener` gets nothing more (it is going away).
    virtual void RemoveListener(IStoreListener* listener) = 0;
    // Whether the product's receipt was signed by the store for this very purchase.
    virtual bool ValidateReceipt(const Product& product) const = 0;
};

} // namespace Zorvan
