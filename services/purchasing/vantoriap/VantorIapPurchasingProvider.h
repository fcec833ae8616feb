#pragma once
// The purchasing provider that drives the platform's in-app store directly: it hands the store
// a catalogue made from the product table (list prices in US dollars, the store id of the
// platform), is the store's listener, and answers ownership and price questions from the
// store's products by the shared store rules (StoreRules.h).
//
//   VantorIapPurchasingProvider provider(store, productTable, analytics);
//   provider.Initialize();                  // the store answers through the listener
//   auto result = co_await provider.Purchase("gems_sack");
//
// As an asset: {"type": "VantorIapPurchasingProvider", "analyticsModule": "modules/Analytics",
// "productDataTable": "tables/Products", "platform": "Android", "purchaseTimeoutSeconds": 600};
// "platform" is "Android" (default), "IOS" or "Other", and the store is the configured
// `PlatformInAppStore`.
//
// Every delivered purchase is answered as processed at once, so the store keeps nothing pending;
// one that no `Purchase` call waits for (restored, or re-delivered at start because an earlier
// run never confirmed it) raises `PurchaseRestored` and sends no purchase analytics. A result
// reaches its caller at the next frame's update, after the store's call has returned; a purchase
// the store never answers fails as "Purchase timed out" (PendingPurchases.h).
//
// A product row of a type outside the three throws ArgumentException "Unknown product type <n>"
// from `Initialize`, before the store is started, and leaves the state `InitializationFailed`
// (raising `InitializationFailed` with that text), so screens stop waiting for the store.
//
// Receipts are read strictly; one that cannot be read makes its subscription not owned, with a
// warning. Store calls into the listener must come on the main thread.

#include <string>

#include "data/purchasing/ProductDataTable.h"
#include "platform/reactive/Atom.h"
#include "platform/sdk/InAppStore.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/IAnalytics.h"
#include "services/purchasing/IPurchasingProvider.h"
#include "services/purchasing/PendingPurchases.h"

namespace Brindlewick::Modules::Purchasing::VantorIAP {

// Which store of the product row the catalogue names, and how a restore asks the store.
enum class StorePlatform { Android, IOS, Other };

class VantorIapPurchasingProvider final : public PurchasingProviderBase, private hm::sdk::IStoreListener {
public:
    struct Settings {
        StorePlatform platform = StorePlatform::Android;
        double purchaseTimeoutSeconds = PendingPurchases::kDefaultTimeoutSeconds;  // real time
    };

    // As the asset loader makes it; see above.
    VantorIapPurchasingProvider();
    // The store, the table and the analytics hub must outlive the provider.
    VantorIapPurchasingProvider(hm::sdk::IInAppStore& store, const ProductDataTable& productDataTable,
                                Analytics::IAnalytics& analytics);
    VantorIapPurchasingProvider(hm::sdk::IInAppStore& store, const ProductDataTable& productDataTable,
                                Analytics::IAnalytics& analytics, Settings settings);

    void ReadFields(hm::engine::AssetReader& reader) override;

    PurchasingInitializationState InitializationState() const override { return state_.Value(); }
    // Throws InvalidOperationException "Already initialized." once the store has answered.
    void Initialize() override;
    bool HasProduct(const std::string& productId) const override;
    std::string GetLocalizedPriceString(const std::string& productId) const override;
    hm::tasks::Task<PurchaseResultPtr> Purchase(std::string productId) override;
    hm::tasks::Task<PurchasesRestoreResultPtr> RestorePurchases() override;

    // Whether a subscription receipt carries what the store's subscription state needs. Throws
    // FormatException for a receipt that is not a JSON object.
    bool CheckIfProductIsAvailableForSubscriptionManager(const std::string& receipt) const;

    size_t PendingPurchaseCount() const { return completers_.Count(); }

private:
    // The store's listener.
    void OnInitialized() override;
    void OnInitializeFailed(hm::sdk::InitializationFailureReason reason, const std::string& message) override;
    hm::sdk::ProcessingResult ProcessPurchase(const hm::sdk::StoreProduct& product) override;
    void OnPurchaseFailed(const hm::sdk::StoreProduct& product, hm::sdk::PurchaseFailureReason reason) override;
    // The store's description reaches it through the reason (the details come from the store).
    using hm::sdk::IStoreListener::OnPurchaseFailed;

    // While `Initialized`, the store product with that reference id; else null.
    const hm::sdk::StoreProduct* Find(PurchasingInitializationState state, const std::string& productId) const;
    Analytics::IAnalytics& Hub() const;
    void HandlePurchase(const hm::sdk::StoreProduct& product);
    void FailInitialization(const std::string& error);
    bool OwnsSubscriptionReceipt(const std::string& receipt) const;

    hm::sdk::IInAppStore* store_ = nullptr;  // from `PlatformInAppStore` at Initialize when not given
    const ProductDataTable* productDataTable_ = nullptr;
    Analytics::IAnalytics* analytics_ = nullptr;
    Analytics::AnalyticsModule* analyticsModule_ = nullptr;  // the hub when no `analytics_` was given
    Settings settings_;
    PendingPurchases completers_;
    hm::reactive::Atom<PurchasingInitializationState> state_;
    bool storeReady_ = false;
};

}  // namespace Brindlewick::Modules::Purchasing::VantorIAP
