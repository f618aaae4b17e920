/*
 * Sells products on the desktop by asking the player on a sheet and handing the result to a
 * listener through calls queued in later_, which Tick drives. One purchase runs at a time, with
 * busy_ held from the sheet to the result. A bought product becomes a ledger entry, is saved, and
 * is then delivered with a freshly signed receipt; the entry goes once the listener answers
 * Complete or confirms it later. Entries read back at construction wait for Initialize, because
 * delivery needs both a listener and registered products.
 */
#include "services/LocalStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "services/ServiceUi.h"

namespace Zorvan {

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    // Reached by a value that no case names. The switch has no default, so a compiler can warn
    // when a new enumerator is left out.
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

namespace {

std::string RandomHex() {
    std::random_device device;
    std::mt19937_64 mix((uint64_t(device()) << 32) ^ device());
    // Zero-padded to 16 digits, so the text has the same length whatever the number; two of them
    // joined make a 32-character signing key.
    return fmt::format("{:016x}", mix());
}

// A keyed FNV-1a digest: enough for a local store to know its own receipts (this is no
// protection against anyone who can read the key; a real store signs on its servers).
uint64_t Digest(const std::string& key, const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    // The extra 0xff step closes each part, a byte that UTF-8 text never contains. Without it "ab"
    // then "c" would feed the same bytes as "a" then "bc".
    auto feed = [&h](const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xffu) * 1099511628211ull;
    };
    feed(key);
    feed(text);
    feed(key);
    return h;
}

} // namespace

LocalStore::LocalStore(Goldrift::Engine& engine, LocalStoreSettings s)
    : settings(std::move(s)), engine_(engine), runId_(RandomHex()) {
    // The key is settled before anything can be signed, since a receipt is checked by signing
    // again with the same key.
    if (settings.signingKey.empty()) settings.signingKey = RandomHex() + RandomHex();
    LoadLedger();
}

// The sheet's buttons hold this store's address, so the sheet must not outlive it. The engine has
// to be alive here too.
LocalStore::~LocalStore() { CloseSheet(); }

void LocalStore::Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) {
    listener_ = listener;
    products_.clear();
    for (const auto& def : builder.products) {
        Product p;
        p.id = def.id;
        p.type = def.type;
        // A product without an id for this store falls back to its plain product id.
        auto it = def.storeSpecificIds.find(settings.storeName);
        p.storeSpecificId = it != def.storeSpecificIds.end() ? it->second : def.id;
        p.availableToPurchase = true;
        // emplace keeps the first product when the builder lists the same id twice.
        products_.emplace(def.id, std::move(p));
    }
    later_.After(settings.initFrames, [this, listener] {
        // The listener may have been removed or replaced while the answer was waiting; an answer
        // meant for the old one is then dropped.
        if (listener_ != listener || !listener_) return;
        if (settings.failInit) {
            listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        // The listener gets its controller before any left-over purchase arrives, so it is fully
        // set up when ProcessPurchase runs.
        listener_->OnInitialized(this, this);
        DeliverPending();
    });
}

void LocalStore::RemoveListener(IStoreListener* listener) {
    // A listener that has already been replaced cannot disconnect its successor by leaving late.
    if (listener_ == listener) listener_ = nullptr;
}

// The receipt is the signed text followed by its digest: product "coins" with transaction
// "local.ab.1" gives "GooglePlay|coins|local.ab.1|" and 16 hex digits under the default store
// name.
std::string LocalStore::Sign(const std::string& productId, const std::string& transactionID) const {
    const std::string body = settings.storeName + "|" + productId + "|" + transactionID;
    return body + "|" + fmt::format("{:016x}", Digest(settings.signingKey, body));
}

bool LocalStore::ValidateReceipt(const Product& product) const {
    return !product.transactionID.empty() && !product.receipt.empty() &&
           product.receipt == Sign(product.id, product.transactionID);
}

// The pointer leads into products_ and holds until the next Initialize clears the map.
const Product* LocalStore::WithID(const std::string& id) const {
    auto it = products_.find(id);
    return it != products_.end() ? &it->second : nullptr;
}

void LocalStore::InitiatePurchase(const Product& product) {
    const std::string id = product.id;
    if (!WithID(id) || busy_) {
        // When the store is busy and the product is also unknown, busy is the reason given. The
        // refusal goes through later_ like other results, and carries a copy of the caller's
        // product in case the store has none to show. busy_ is left alone because it belongs to
        // the running purchase.
        const auto reason =
            busy_ ? PurchaseFailureReason::ExistingPurchasePending : PurchaseFailureReason::ProductUnavailable;
        later_.After(1, [this, id, reason, product] {
            if (listener_) listener_->OnPurchaseFailed(WithID(id) ? *WithID(id) : product, reason);
        });
        return;
    }
    busy_ = true;
    ShowSheet(*WithID(id));
}

void LocalStore::ShowSheet(const Product& product) {
    CloseSheet();
    auto known = settings.catalog.find(product.id);
    const std::string title = known != settings.catalog.end() ? known->second.title : product.id;
    const std::string price = known != settings.catalog.end() ? known->second.price : "";

    Goldrift::SceneObject& root = MakeFittedCanvas(engine_, "PurchaseSheet", settings.sheetSortingOrder);
    // The sheet has to survive a scene change: busy_ is cleared by way of Answer, which does
    // nothing once the sheet is gone.
    engine_.DontDestroyOnLoad(root);
    sheet_ = root.Handle();
    // A dark veil over the whole screen takes every press the sheet's buttons do not, and
    // covers the window it opened over (the shop's caption and close button) so that the
    // sheet is read alone.
    Goldrift::SceneObject& veil = engine_.CreateObject("Veil", &root);
    veil.AddComponent<Goldrift::RectTransform>().Fill();
    veil.AddComponent<Goldrift::Image>().color = Goldrift::Color::Hex(0x000000, 0.88f);

    Goldrift::SceneObject& panel = engine_.CreateObject("Panel", &root);
    panel.AddComponent<Goldrift::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 360});
    panel.AddComponent<Goldrift::Image>().sprite = Goldrift::MakeSprite("art/common/panel.svg", {6.0f, 3.6f});

    // Each text box is 16 taller than its font size, so the title at size 38 gets a height of 54.
    auto line = [&](const char* name, const std::string& text, float y, int size, uint32_t color) {
        Goldrift::SceneObject& o = engine_.CreateObject(name, &panel);
        o.AddComponent<Goldrift::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {540, float(size) + 16});
        MakeLabel(engine_, o, "Text", text, size, Goldrift::Color::Hex(color));
    };
    line("Caption", "CONFIRM YOUR PURCHASE", 128, 30, 0xffd860);
    line("Title", title, 62, 38, 0xffffff);
    line("Price", price.empty() ? std::string() : "for " + price, 10, 32, 0xffe8a0);
    line("Note", "Desktop store: no money is charged.", -42, 20, 0xc8b8e0);

    // The button handlers run after this call has returned, so they keep a copy of the id and not
    // the reference. CancelSheet reads the same id from sheetProduct_.
    const std::string id = product.id;
    sheetProduct_ = id;
    Goldrift::SceneObject& yes = MakeTextButton(engine_, panel, "YesButton", "BUY", {-130, -116}, {220, 76});
    yes.GetComponent<Goldrift::Button>()->onClick.AddListener([this, id] { Answer(id, true); });
    Goldrift::SceneObject& no = MakeTextButton(engine_, panel, "NoButton", "CANCEL", {130, -116}, {220, 76});
    no.GetComponent<Goldrift::Button>()->onClick.AddListener([this, id] { Answer(id, false); });
}

void LocalStore::CloseSheet() {
    if (Goldrift::SceneObject* o = sheet_.Get()) engine_.Destroy(o);
    // Clearing the handle makes SheetOpen false at once, which is what turns away a second answer.
    sheet_ = {};
}

bool LocalStore::SheetOpen() const { return sheet_.Get() != nullptr; }

bool LocalStore::CancelSheet() {
    if (!SheetOpen()) return false;
    // Takes the same path as the CANCEL button, so the listener hears UserCancelled after
    // answerFrames and busy_ is released.
    Answer(sheetProduct_, false);
    return true;
}

void LocalStore::Answer(const std::string& productId, bool buy) {
    if (!SheetOpen()) return; // a second press before the sheet went
    CloseSheet();
    later_.After(settings.answerFrames, [this, productId, buy] {
        // Cleared before the early returns and before the listener is called, so a missing
        // listener cannot leave the store busy and a listener may start its next purchase from
        // inside the callback.
        busy_ = false;
        // Looked up again by id, because an Initialize during the wait would have rebuilt the
        // products.
        const Product* p = WithID(productId);
        if (!p || !listener_) return;
        if (!buy || settings.declinePurchases) {
            listener_->OnPurchaseFailed(
                *p, buy ? PurchaseFailureReason::PaymentDeclined : PurchaseFailureReason::UserCancelled);
            return;
        }
        Entry e;
        e.productId = productId;
        // The run id keeps numbers from different runs apart: the count starts again at 1 each
        // run, while Purchaser remembers credited ids across runs. The count also moves on when
        // the save fails, so that id is not used again.
        e.transactionID = fmt::format("local.{}.{}", runId_, ++transactions_);
        ledger_.push_back(e);
        // The purchase is charged once its ledger entry is on disk: a stop from here on finds
        // it at the next start. A ledger that cannot be saved charges nothing.
        if (!SaveLedger()) {
            // The entry must leave memory as well, or DeliverPending would hand over a purchase
            // that was not charged.
            ledger_.pop_back();
            Goldrift::Log::Warning("LocalStore: the purchase ledger cannot be saved; the purchase was not charged.");
            listener_->OnPurchaseFailed(*p, PurchaseFailureReason::PurchasingUnavailable);
            return;
        }
        Deliver(e);
    });
}

void LocalStore::Deliver(const Entry& entry) {
    const Product* known = WithID(entry.productId);
    // An entry whose product is not registered stays in the ledger for a later delivery.
    if (!listener_ || !known) return;
    PurchaseEventArgs args{*known};
    args.purchasedProduct.transactionID = entry.transactionID;
    // Signed as it is delivered, so a purchase left from an earlier run (another key) is
    // delivered with a receipt this run can check.
    std::string receipt = Sign(entry.productId, entry.transactionID);
    // Changes the last digit to one that differs: a final '0' becomes '1' and any other digit
    // becomes '0', so ValidateReceipt turns the receipt down.
    if (settings.badReceipts) receipt.back() = receipt.back() == '0' ? '1' : '0';
    args.purchasedProduct.receipt = std::move(receipt);
    const PurchaseProcessingResult result = listener_->ProcessPurchase(args);
    // With Pending, or with the report lost, the entry stays and is delivered again by the next
    // DeliverPending.
    if (result == PurchaseProcessingResult::Complete && !settings.loseCompletionReports)
        ConfirmPendingPurchase(args.purchasedProduct);
}

void LocalStore::ConfirmPendingPurchase(const Product& product) {
    const size_t before = ledger_.size();
    // Matched by transaction id alone, so other purchases of the same product stay. An id the
    // ledger does not hold changes nothing and writes nothing.
    std::erase_if(ledger_, [&](const Entry& e) { return e.transactionID == product.transactionID; });
    if (ledger_.size() != before) SaveLedger();
}

void LocalStore::DeliverPending() {
    // Works on a copy because a delivery that completes erases its entry from ledger_, which would
    // upset a loop over it.
    const std::vector<Entry> pending = ledger_;
    for (const Entry& e : pending) Deliver(e);
}

void LocalStore::RestoreTransactions(std::function<void(bool)> callback) {
    later_.After(settings.answerFrames, [callback = std::move(callback)] {
        if (callback) callback(true);
    });
}

// The ledger is one entry a line, "product id TAB transaction id", in the player's store.
void LocalStore::LoadLedger() {
    std::istringstream in(engine_.Prefs().GetString(kLedgerKey));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        // Both halves must be present: a line with no tab, one that starts with the tab and one
        // that ends right after it are dropped, and the rest of the ledger is still read.
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) {
            Goldrift::Log::Warning("LocalStore: dropped an unreadable line of the purchase ledger.");
            continue;
        }
        ledger_.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
}

bool LocalStore::SaveLedger() const {
    std::string text;
    for (const Entry& e : ledger_) text += e.productId + '\t' + e.transactionID + '\n';
    Goldrift::IPrefs& prefs = engine_.Prefs();
    // The return value is what Answer relies on to decide whether the purchase is charged. An
    // empty ledger removes its key instead of storing an empty text.
    return prefs.Atomically([&] {
        if (text.empty())
            prefs.DeleteKey(kLedgerKey);
        else
            prefs.SetString(kLedgerKey, text);
    });
}

} // namespace Zorvan
