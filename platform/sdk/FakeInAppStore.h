#pragma once
// The in-app store for tests. Initialization succeeds or fails with a scripted reason; each
// purchase takes the next scripted answer (deliver, cancel or fail) and arrives synchronously
// inside `InitiatePurchase`, later (`DeliverHeld`), never, or on another thread. Products can be
// given receipts and subscription states directly; `DeliverPurchase` delivers a purchase no call
// asked for, as a restore or a re-delivery does. `catalogueAnswer` edits the catalogue the game
// hands over, as a real store's catalogue decides prices, currencies, availability and extra
// products. Calls are recorded as "Initialize",
// "InitiatePurchase <id>", "ConfirmPendingPurchase <id>" and "RestoreTransactions".

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/InAppStore.h"
#include "platform/sdk/ScriptedAnswers.h"

namespace hm::sdk {

class FakeInAppStore final : public IInAppStore {
public:
    enum class Outcome { Deliver, Cancel, Fail };
    struct PurchaseAnswer {
        Outcome outcome = Outcome::Deliver;
        AnswerMode mode = AnswerMode::Immediate;
        PurchaseFailureReason failReason = PurchaseFailureReason::PaymentDeclined;
    };

    std::function<void(std::vector<CatalogueProduct>&)> catalogueAnswer;
    std::optional<InitializationFailureReason> initializeFailure;
    AnswerMode initializeMode = AnswerMode::Immediate;
    std::deque<PurchaseAnswer> purchaseScript;
    PurchaseAnswer whenScriptEmpty{};
    bool restoreSucceeds = true;
    AnswerMode restoreMode = AnswerMode::Immediate;
    std::optional<PurchaseFailure> lastFailure;
    std::map<std::string, SubscriptionState> subscriptionStates;  // default: Subscribed with a receipt
    std::vector<std::string> calls;
    std::vector<ProcessingResult> processingResults;  // the listener's answers, in order

    void Initialize(std::vector<CatalogueProduct> catalogue, IStoreListener& listener) override;
    bool IsInitialized() const override { return initialized_; }
    const StoreProduct* WithId(const std::string& id) const override;
    std::vector<StoreProduct> All() const override { return initialized_ ? products_ : std::vector<StoreProduct>{}; }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;
    void RestoreTransactions(std::function<void(bool, const std::string&)> done) override;
    SubscriptionState GetSubscriptionState(const std::string& productId) const override;
    std::optional<PurchaseFailure> LastPurchaseFailure() const override { return lastFailure; }

    // Gives a product a receipt, as an earlier purchase would have.
    void SetReceipt(const std::string& productId, const std::string& receipt);
    // Delivers `productId` to the listener now, with a receipt.
    void DeliverPurchase(const std::string& productId);

    int DeliverHeld() { return answers_.DeliverHeld(); }
    size_t HeldCount() const { return answers_.HeldCount(); }
    void JoinThreads() { answers_.JoinThreads(); }

private:
    StoreProduct* Find(const std::string& id);
    void Deliver(StoreProduct& product);

    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    int transactions_ = 0;
    ScriptedAnswers answers_;
};

}  // namespace hm::sdk
