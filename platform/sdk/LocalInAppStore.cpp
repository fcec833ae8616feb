/*
 * Sells the products of a catalogue and keeps a record of the transactions, which is saved whole
 * after a change. Initialize comes first: it builds the products, reads the record, marks what is
 * owned and delivers again what was left pending. A purchase goes from InitiatePurchase to the
 * confirmer and back to OnDecision, which records it, then through Deliver to the listener, and
 * Finish settles it. Refusals end in Fail. Listeners may call back into the store, hence the
 * copies made before some callbacks.
 */
#include "platform/sdk/LocalInAppStore.h"

#include <algorithm>
#include <system_error>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/sdk/AtomicFile.h"

namespace hm::sdk {
namespace {

constexpr size_t kMaxPurchasesFileBytes = 16 << 20;
constexpr const char* kTag = "LocalStore";

bool IsKept(ProductType type) { return type != ProductType::Consumable; }

}  // namespace

LocalInAppStore::LocalInAppStore(std::filesystem::path purchasesFile, IPurchaseConfirmer& confirmer,
                                 LocalStoreSettings settings)
    : file_(std::move(purchasesFile)), confirmer_(confirmer), settings_(std::move(settings)) {}

// Unlike WithId, this works before initialized_ is set, which Initialize relies on. The pointer
// stays valid because products_ is filled once and never resized afterwards.
StoreProduct* LocalInAppStore::Find(const std::string& id) {
    for (auto& product : products_)
        if (product.id == id) return &product;
    return nullptr;
}

const StoreProduct* LocalInAppStore::WithId(const std::string& id) const {
    if (!initialized_) return nullptr;
    for (const auto& product : products_)
        if (product.id == id) return &product;
    return nullptr;
}

// -------------------------------------------------------------------------------------------
// The purchases file

void LocalInAppStore::LoadFile() {
    const auto file = ReadFileText(file_, kMaxPurchasesFileBytes);
    // No file is the normal first run, so it is not reported as a problem.
    if (file.status == FileText::Status::Missing) return;
    std::string problem = file.error;
    if (file.status == FileText::Status::Read && ParseStorePurchases(file.text, transactions_, problem)) return;
    fileProblem_ = file_.string() + ": " + problem;
    std::error_code ec;
    const std::filesystem::path aside = file_.string() + ".corrupt";
    // The error_code overload does not throw, so a failed move only changes the log message and
    // the store still starts.
    std::filesystem::rename(file_, aside, ec);
    core::Log::Error(
        kTag, "Cannot read the purchases file, starting without purchases: " + fileProblem_ +
                  (ec ? " (and it cannot be moved aside: " + ec.message() + ")" : " (kept as " + aside.string() + ")"));
}

bool LocalInAppStore::SaveFile(std::string* error) {
    return WriteFileAtomically(file_, FormatStorePurchases(transactions_), error);
}

// -------------------------------------------------------------------------------------------
// Initialization

void LocalInAppStore::Initialize(std::vector<CatalogueProduct> catalogue, IStoreListener& listener) {
    // listener_ doubles as the mark of an earlier call. It stays set after a NoProductsAvailable
    // failure, so a second call throws in that case too.
    if (listener_) throw core::InvalidOperationException("The store is already initialized");
    listener_ = &listener;
    for (CatalogueProduct& entry : catalogue) {
        // The catalogue was taken by value, so these changes touch the store's own copy. A product
        // without a listing keeps the catalogue's price and title.
        const auto listed = settings_.listing.find(entry.storeSpecificId.empty() ? entry.id : entry.storeSpecificId);
        if (listed == settings_.listing.end()) continue;
        entry.price = listed->second.price;
        entry.isoCurrencyCode = listed->second.isoCurrencyCode;
        if (!listed->second.localizedTitle.empty()) entry.localizedTitle = listed->second.localizedTitle;
        entry.localizedPriceString.clear();  // made from the listed price
    }
    products_ = MakeStoreProducts(catalogue);
    if (products_.empty()) {
        listener.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "The catalogue is empty");
        return;
    }
    LoadFile();
    for (const auto& t : transactions_) {
        StoreProduct* product = Find(t.productId);
        if (!product) {
            core::Log::Warning(kTag, "Purchase " + t.transactionId + " is of '" + t.productId +
                                         "', which the catalogue no longer lists; it is kept");
            continue;
        }
        // Only confirmed purchases are marked as owned here; pending ones get their receipt in
        // Deliver below.
        if (!t.pending && IsKept(product->type)) {
            product->hasReceipt = true;
            product->receipt = t.receipt;
            product->transactionId = t.transactionId;
        }
    }
    // Set before the callback, so the listener can look up products and start purchases from
    // inside OnInitialized.
    initialized_ = true;
    listener.OnInitialized();
    // Purchases delivered in an earlier run and never confirmed.
    std::vector<StoreTransaction> pending;
    // Delivery can end in Finish, which erases consumables from transactions_, so the loop runs
    // over a copy.
    std::copy_if(transactions_.begin(), transactions_.end(), std::back_inserter(pending),
                 [](const StoreTransaction& t) { return t.pending; });
    // Deliver uses the product without a null check, so purchases the catalogue no longer lists
    // are skipped here.
    for (const auto& t : pending)
        if (Find(t.productId)) Deliver(t);
}

// -------------------------------------------------------------------------------------------
// Purchases

void LocalInAppStore::Fail(const std::string& productId, PurchaseFailureReason reason, std::string message) {
    lastFailure_ = PurchaseFailure{reason, std::string(ToString(reason)), std::move(message)};
    // Before initialization or for an unknown id there is no product, so the listener gets one
    // that carries just the id.
    StoreProduct stub;
    const StoreProduct* product = WithId(productId);
    if (!product) {
        stub.id = productId;
        product = &stub;
    }
    // A listener that starts another purchase from its handler may fail again and overwrite
    // lastFailure_; the copy keeps the description it is reading unchanged.
    const PurchaseFailure description = *lastFailure_;
    if (listener_) listener_->OnPurchaseFailed(*product, description);
}

void LocalInAppStore::InitiatePurchase(const std::string& productId) {
    if (!initialized_)
        return Fail(productId, PurchaseFailureReason::PurchasingUnavailable, "The store is not initialized");
    const StoreProduct* product = WithId(productId);
    if (!product || !product->availableToPurchase)
        return Fail(productId, PurchaseFailureReason::ProductUnavailable, "The product is not available");
    // A delivered purchase that was never confirmed blocks a new one of the same product. This is
    // checked before ownership because a pending non-consumable has its receipt already and would
    // otherwise be refused as a duplicate.
    const bool pending = std::any_of(transactions_.begin(), transactions_.end(),
                                     [&](const StoreTransaction& t) { return t.pending && t.productId == productId; });
    if (pending || awaitingDecision_.count(productId))
        return Fail(productId, PurchaseFailureReason::ExistingPurchasePending,
                    "A purchase of this product is under way");
    if (IsKept(product->type) && product->hasReceipt)
        return Fail(productId, PurchaseFailureReason::DuplicateTransaction, "The product is already owned");
    // Inserted before asking, since a confirmer may answer inside Ask and OnDecision ignores
    // answers for ids that are not in the set.
    awaitingDecision_.insert(productId);
    confirmer_.Ask(*product, [this, productId](const ConfirmerAnswer& answer) { OnDecision(productId, answer); });
}

void LocalInAppStore::OnDecision(const std::string& productId, const ConfirmerAnswer& answer) {
    if (!awaitingDecision_.erase(productId)) return;  // answered twice
    switch (answer.decision) {
        case PurchaseDecision::Confirm:
            break;
        case PurchaseDecision::Cancel:
            return Fail(productId, PurchaseFailureReason::UserCancelled, "The player cancelled the purchase");
        case PurchaseDecision::Fail:
            return Fail(productId, answer.failReason, "The payment failed");
        // The listener hears nothing, but the id has left awaitingDecision_, so the product can be
        // bought again.
        case PurchaseDecision::Never:
            return;
    }
    const StoreProduct* product = WithId(productId);
    if (!product) return Fail(productId, PurchaseFailureReason::ProductUnavailable, "The product is not available");
    StoreTransaction transaction;
    transaction.productId = productId;
    transaction.transactionId = core::NewGuid();
    // The time goes in as milliseconds: 1,700,000,000 Unix seconds become 1,700,000,000,000.
    transaction.receipt = MakeReceipt(settings_.storeName, transaction.transactionId, *product,
                                      core::ToUnixSeconds(core::Clocks::UtcNow()) * 1000);
    transaction.pending = true;
    // Recorded before it is delivered, so a crash during delivery cannot lose it.
    transactions_.push_back(transaction);
    std::string error;
    if (!SaveFile(&error)) {
        // Takes back the entry just added, so that memory agrees with the file and the product is
        // not blocked as pending.
        transactions_.pop_back();
        core::Log::Error(kTag, "Cannot record the purchase of '" + productId + "': " + error);
        return Fail(productId, PurchaseFailureReason::Unknown, "Cannot record the purchase: " + error);
    }
    // Passes the local transaction and not the stored element, which Finish may erase while
    // Deliver still uses it.
    Deliver(transaction);
}

void LocalInAppStore::Deliver(const StoreTransaction& transaction) {
    StoreProduct* product = Find(transaction.productId);
    product->hasReceipt = true;
    product->receipt = transaction.receipt;
    product->transactionId = transaction.transactionId;
    // The listener may call ConfirmPendingPurchase from inside ProcessPurchase, which clears a
    // consumable's receipt; the copy keeps what it was handed intact. Any answer but Complete
    // leaves the transaction pending.
    const StoreProduct delivered = *product;
    if (listener_->ProcessPurchase(delivered) == ProcessingResult::Complete) Finish(transaction.transactionId);
}

void LocalInAppStore::Finish(const std::string& transactionId) {
    const auto found = std::find_if(transactions_.begin(), transactions_.end(),
                                    [&](const StoreTransaction& t) { return t.transactionId == transactionId; });
    // Makes a second confirmation harmless, as when the listener confirms inside ProcessPurchase
    // and then answers Complete as well.
    if (found == transactions_.end() || !found->pending) return;
    StoreProduct* product = Find(found->productId);
    if (product && !IsKept(product->type)) {
        // A consumed purchase leaves nothing to own.
        product->hasReceipt = false;
        product->receipt.clear();
        product->transactionId.clear();
        transactions_.erase(found);
    } else {
        found->pending = false;
    }
    // A failed save is not rolled back: this run treats the purchase as confirmed, while the file
    // still holds it as pending.
    std::string error;
    if (!SaveFile(&error))
        core::Log::Error(
            kTag, "Cannot record the confirmation of " + transactionId + ", it will be delivered again: " + error);
}

void LocalInAppStore::ConfirmPendingPurchase(const std::string& productId) {
    for (const auto& t : transactions_) {
        if (t.pending && t.productId == productId) {
            // The id is copied because Finish may erase the element that holds it and still needs
            // the id for its log message. Returning at once matters too, as the loop's iterators
            // may no longer be valid.
            Finish(std::string(t.transactionId));
            return;
        }
    }
    core::Log::Warning(kTag, "No pending purchase of '" + productId + "' to confirm");
}

void LocalInAppStore::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
    if (!initialized_) {
        done(false, "The store is not initialized");
        return;
    }
    // Collected before the first callback, so purchases the listener makes meanwhile do not change
    // what is restored. The listener's answers are ignored, and with nothing owned the restore
    // still succeeds.
    const std::vector<StoreProduct> owned = [this] {
        std::vector<StoreProduct> list;
        for (const auto& p : products_)
            if (IsKept(p.type) && p.hasReceipt) list.push_back(p);
        return list;
    }();
    for (const auto& product : owned) listener_->ProcessPurchase(product);
    done(true, {});
}

SubscriptionState LocalInAppStore::GetSubscriptionState(const std::string& productId) const {
    // WithId gives null before initialization, so even a listed subscription reads as Unsupported
    // until then.
    const StoreProduct* product = WithId(productId);
    if (!product || product->type != ProductType::Subscription) return SubscriptionState::Unsupported;
    return product->hasReceipt ? SubscriptionState::Subscribed : SubscriptionState::NotSubscribed;
}

}  // namespace hm::sdk
