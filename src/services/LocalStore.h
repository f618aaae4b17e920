#pragma once
// The desktop's purchase service: a local store that initialises a few frames after it is
// asked, shows its own purchase confirmation (PurchaseSheet: YesButton BUY, NoButton
// CANCEL) and completes or fails the purchase on later frames. Its receipts are signed with
// a key of its own (a setting; a random one per run when not set), so the receipt check can
// tell a receipt it issued for this purchase from any other. Purchases not yet reported
// complete stay in its ledger, kept in the player's store under "zv_iap_ledger" from the
// moment the purchase is charged, and are delivered again at the next initialisation. Settings make purchases decline,
// carry a bad receipt or lose their completion report. Tick() once per frame (ServiceLayers does).
#include <map>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "services/LaterCalls.h"
#include "services/Purchasing.h"

namespace Goldrift {
class Engine;
}

namespace Zorvan {

struct LocalStoreSettings {
    struct CatalogEntry {
        std::string title;
        std::string price; // as the store shows it, "$0.99"
    };
    std::string storeName = "GooglePlay"; // whose store-specific ids the products carry
    int initFrames = 10;                  // frames until initialisation answers
    int answerFrames = 20;                // frames from the player's answer to the result
    bool failInit = false;
    bool declinePurchases = false;               // the payment is declined
    bool badReceipts = false;                    // receipts carry a signature that does not match
    bool loseCompletionReports = false;          // the game's "complete" never reaches the store
    bool appleExtensions = false;                // offers the Apple store's restore
    std::string signingKey;                      // empty: a random one for this run
    std::map<std::string, CatalogEntry> catalog; // product id -> what the confirmation shows
    int sheetSortingOrder = 2000;                // over every other canvas
};

class LocalStore final : public IPurchasing,
                         public IStoreController,
                         public IExtensionProvider,
                         public IAppleExtensions {
public:
    LocalStore(Goldrift::Engine& engine, LocalStoreSettings settings);
    ~LocalStore() override;
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    static constexpr const char* kLedgerKey = "zv_iap_ledger";

    LocalStoreSettings settings;

    // IPurchasing
    void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) override;
    void RemoveListener(IStoreListener* listener) override;
    bool ValidateReceipt(const Product& product) const override;
    // IStoreController
    const Product* WithID(const std::string& id) const override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;
    // IExtensionProvider
    IAppleExtensions* AppleExtensions() override { return settings.appleExtensions ? this : nullptr; }
    // IAppleExtensions
    void RestoreTransactions(std::function<void(bool)> callback) override;

    // One frame: the answers that are due arrive.
    void Tick() { later_.Tick(); }
    // Delivers every unfinished purchase again (as the next start would).
    void DeliverPending();

    bool SheetOpen() const;
    // Answers the open confirmation with CANCEL (the Back key); false when none is open.
    bool CancelSheet();
    // Purchases not yet reported complete.
    size_t PendingCount() const { return ledger_.size(); }

private:
    struct Entry {
        std::string productId, transactionID;
    };
    std::string Sign(const std::string& productId, const std::string& transactionID) const;
    void ShowSheet(const Product& product);
    void CloseSheet();
    void Answer(const std::string& productId, bool buy);
    void Deliver(const Entry& entry);
    void LoadLedger();
    bool SaveLedger() const; // whether the ledger reached the file

    Goldrift::Engine& engine_;
    IStoreListener* listener_ = nullptr;
    std::map<std::string, Product> products_;
    std::vector<Entry> ledger_;
    LaterCalls later_;
    Goldrift::ObjectHandle sheet_;
    std::string sheetProduct_; // the product the open sheet asks about
    bool busy_ = false;        // a purchase runs from the sheet to its result
    std::string runId_;
    int transactions_ = 0;
};

} // namespace Zorvan
