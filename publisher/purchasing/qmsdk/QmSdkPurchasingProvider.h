#pragma once
// The purchasing provider that buys through the publisher layer: `Purchaser` starts the
// platform's in-app store with the game's products, tracks the transactions for the publisher
// and reports back; this provider turns its notifications into the purchasing contract's results
// and events (IPurchasingProvider.h), by the shared store rules (StoreRules.h) over the store
// controller the publisher layer hands over.
//
//   QmSdkPurchasingProvider provider(productTable, analytics);
//   provider.Initialize();                  // Purchaser::Initialize; the store answers later
//   auto result = co_await provider.Purchase("gems_pile");
//
// As an asset: {"type": "QmSdkPurchasingProvider", "analyticsModule": "modules/Analytics",
// "productDataTable": "tables/Products"}; the purchasing module chooses it by naming it.
//
// A purchase the store delivers reaches the caller as `PurchaseSucceed` (one that no `Purchase`
// call waits for raises `PurchaseRestored`), at the next frame's update, after the store's call
// has returned. The store is told of it only after that: at the next frame, once the caller has
// taken the result and granted what it bought (as it resumes, or later in that frame), the
// game's progress is saved at once (GlobalsSaveControl::SaveNow), and only then is the purchase
// confirmed; so a process killed at any moment loses no paid purchase: before the confirmation
// the store delivers it again at the next start (and the game may grant it twice). A purchase refused because another
// one is under way fails at once with "ExistingPurchasePending"; one the store never answers fails as "Purchase timed
// out" (PendingPurchases.h). A product bought again before its last purchase is confirmed goes to the store once it is.
//
// A product row of a type outside the three throws ArgumentException "Unknown product type <n>"
// from `Initialize`, before the store is started, and leaves the state `InitializationFailed`
// (raising `InitializationFailed` with that text), so screens stop waiting for the store. This
// build is for Android: a restore makes no store request and reports the products the store
// shows as owned. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/purchasing/ProductDataTable.h"
#include "platform/reactive/Atom.h"
#include "platform/tasks/CompletionSource.h"
#include "publisher/purchasing/Purchaser.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/IAnalytics.h"
#include "services/purchasing/IPurchasingProvider.h"
#include "services/purchasing/PendingPurchases.h"

namespace Brindlewick::Modules::Purchasing::QmSdkProvider {

class QmSdkPurchasingProvider final : public PurchasingProviderBase {
public:
    // As the asset loader makes it; see above.
    QmSdkPurchasingProvider();
    // The table and the analytics hub must outlive the provider.
    QmSdkPurchasingProvider(const ProductDataTable& productDataTable, Analytics::IAnalytics& analytics);
    ~QmSdkPurchasingProvider() override;

    void ReadFields(hm::engine::AssetReader& reader) override;

    PurchasingInitializationState InitializationState() const override { return state_.Value(); }
    void Initialize() override;
    bool HasProduct(const std::string& productId) const override;
    std::string GetLocalizedPriceString(const std::string& productId) const override;
    hm::tasks::Task<PurchaseResultPtr> Purchase(std::string productId) override;
    hm::tasks::Task<PurchasesRestoreResultPtr> RestorePurchases() override;

    // The handlers it registers with `Purchaser`.
    void OnPurchasingInitializeSuccess(Quenmark::IStoreController& controller,
                                       Quenmark::IExtensionProvider& extensions);
    void OnPurchasingInitializeFailed(const std::string& error);
    void OnProductPurchaseFailed(const hm::sdk::StoreProduct& product, const std::string& reason);
    // Answers true: it confirms the purchase itself, once the game has saved what it granted.
    bool OnPurchaseCompleted(const Quenmark::PurchaseEventArgs& args, Quenmark::IAPValidationResult result);

    size_t PendingPurchaseCount() const { return completers_.Count(); }

private:
    const hm::sdk::StoreProduct* Find(PurchasingInitializationState state, const std::string& productId) const;
    Analytics::IAnalytics& Hub() const;
    void FailInitialization(const std::string& error);
    void ConfirmOnceGrantSaved(const hm::sdk::StoreProduct& product);
    void Unregister();

    const ProductDataTable* productDataTable_ = nullptr;
    Analytics::IAnalytics* analytics_ = nullptr;
    Analytics::AnalyticsModule* analyticsModule_ = nullptr;  // the hub when no `analytics_` was given
    hm::reactive::Atom<PurchasingInitializationState> state_;
    PendingPurchases completers_;
    Quenmark::IStoreController* storeController_ = nullptr;
    // Purchases handed to their callers and not yet confirmed, by product id.
    std::map<std::string, hm::tasks::CompletionSource<>> confirming_;
    std::optional<hm::core::SignalToken> initializeSuccess_, initializeFailed_;
    std::optional<Quenmark::Purchaser::Token> purchaseFailed_, purchaseCompleted_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Brindlewick::Modules::Purchasing::QmSdkProvider
