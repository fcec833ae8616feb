/*
 * Plays a store in memory for tests: a scripted answer decides how each purchase ends, and the
 * listener given to `Initialize` hears the result. `Initialize` comes first, since it stores that
 * listener and builds the product list the other calls search. Answers run through `answers_`, so
 * what they read when they run can differ from what held when the call was made.
 */
#include "platform/sdk/FakeInAppStore.h"

#include "platform/core/Exceptions.h"

namespace hm::sdk {

StoreProduct* FakeInAppStore::Find(const std::string& id) {
    for (auto& product : products_)
        if (product.id == id) return &product;
    return nullptr;
}

const StoreProduct* FakeInAppStore::WithId(const std::string& id) const {
    if (!initialized_) return nullptr;
    for (const auto& product : products_)
        if (product.id == id) return &product;
    return nullptr;
}

// Works once per object: the listener stays set after a failed or still held answer, so a second
// call throws then too. The listener is kept as a bare pointer and must outlive the answers.
void FakeInAppStore::Initialize(std::vector<CatalogueProduct> catalogue, IStoreListener& listener) {
    calls.push_back("Initialize");
    if (listener_) throw core::InvalidOperationException("The store is already initialized");
    listener_ = &listener;
    if (catalogueAnswer) catalogueAnswer(catalogue);
    products_ = MakeStoreProducts(catalogue);
    // The failure reason is copied now, so changing `initializeFailure` later does not alter an
    // answer already held.
    answers_.Answer(initializeMode, [this, failure = initializeFailure] {
        if (failure) {
            listener_->OnInitializeFailed(*failure, std::string(ToString(*failure)));
            return;
        }
        // Set before the callback, so the listener can already look up products inside
        // `OnInitialized`.
        initialized_ = true;
        listener_->OnInitialized();
    });
}

void FakeInAppStore::Deliver(StoreProduct& product) {
    // A product that already has a receipt is delivered with it unchanged. Two new products get
    // "fake-1" and "fake-2"; delivering the first again still shows "fake-1".
    if (!product.hasReceipt) {
        product.transactionId = "fake-" + std::to_string(++transactions_);
        product.receipt = MakeReceipt("FakeStore", product.transactionId, product, 0);
        product.hasReceipt = true;
    }
    processingResults.push_back(listener_->ProcessPurchase(product));
}

void FakeInAppStore::InitiatePurchase(const std::string& productId) {
    calls.push_back("InitiatePurchase " + productId);
    // The script entry is used up by the call, not by the answer, and even for an unknown product.
    // With one Cancel queued, the first call cancels and the second gets `whenScriptEmpty`.
    PurchaseAnswer answer = whenScriptEmpty;
    if (!purchaseScript.empty()) {
        answer = purchaseScript.front();
        purchaseScript.pop_front();
    }
    answers_.Answer(answer.mode, [this, productId, answer] {
        StoreProduct* product = Find(productId);
        // Gives the listener an id to report when the catalogue has no such product.
        StoreProduct stub;
        stub.id = productId;
        if (!initialized_ || !product) {
            listener_->OnPurchaseFailed(product ? *product : stub, initialized_
                                                                       ? PurchaseFailureReason::ProductUnavailable
                                                                       : PurchaseFailureReason::PurchasingUnavailable);
            return;
        }
        switch (answer.outcome) {
            case Outcome::Deliver:
                Deliver(*product);
                break;
            case Outcome::Cancel:
                listener_->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled);
                break;
            case Outcome::Fail:
                listener_->OnPurchaseFailed(*product, answer.failReason);
                break;
        }
    });
}

void FakeInAppStore::ConfirmPendingPurchase(const std::string& productId) {
    calls.push_back("ConfirmPendingPurchase " + productId);
}

void FakeInAppStore::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
    calls.push_back("RestoreTransactions");
    answers_.Answer(restoreMode, [this, done = std::move(done)] {
        if (!restoreSucceeds) {
            done(false, "Restore failed");
            return;
        }
        // Receipts exist here already, so the listener is called directly; `done` follows after
        // the last delivery.
        for (auto& product : products_)
            if (product.type != ProductType::Consumable && product.hasReceipt)
                processingResults.push_back(listener_->ProcessPurchase(product));
        done(true, {});
    });
}

SubscriptionState FakeInAppStore::GetSubscriptionState(const std::string& productId) const {
    // A state set by the test wins, even before initialization or for an unknown id.
    if (const auto found = subscriptionStates.find(productId); found != subscriptionStates.end()) return found->second;
    const StoreProduct* product = WithId(productId);
    if (!product || product->type != ProductType::Subscription) return SubscriptionState::Unsupported;
    return product->hasReceipt ? SubscriptionState::Subscribed : SubscriptionState::NotSubscribed;
}

void FakeInAppStore::SetReceipt(const std::string& productId, const std::string& receipt) {
    StoreProduct* product = Find(productId);
    if (!product) throw core::ArgumentException("Unknown product '" + productId + "'");
    product->hasReceipt = true;
    product->receipt = receipt;
}

void FakeInAppStore::DeliverPurchase(const std::string& productId) {
    StoreProduct* product = Find(productId);
    if (!product) throw core::ArgumentException("Unknown product '" + productId + "'");
    // A product that was found proves `Initialize` ran, so the listener is set, though its answer
    // may still be held.
    Deliver(*product);
}

}  // namespace hm::sdk
