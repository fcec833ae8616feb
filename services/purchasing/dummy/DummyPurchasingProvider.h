#pragma once
// A purchasing provider without a store: it answers at once, never waits, sends no analytics and
// remembers what was bought only for this run. Every price is "0.00". Two settings make its
// initialization or its purchases fail; a restore always reports 0 restored purchases, and it
// never raises `PurchaseRestored`.

#include <set>
#include <string>

#include "data/purchasing/ProductDataTable.h"
#include "platform/reactive/Atom.h"
#include "services/purchasing/IPurchasingProvider.h"

namespace Brindlewick::Modules::Purchasing::Dummy {

class DummyPurchasingProvider final : public PurchasingProviderBase {
public:
    struct Settings {
        bool failOnInitialize = false;
        bool failOnPurchase = false;  // for products the table knows
    };

    // As the asset loader makes it: the fields "productDataTable" (a product table asset),
    // "failOnInitialize" and "failOnPurchase" (default false) follow.
    DummyPurchasingProvider();
    // The table must outlive the provider.
    explicit DummyPurchasingProvider(const ProductDataTable& productDataTable);
    DummyPurchasingProvider(const ProductDataTable& productDataTable, Settings settings);

    void ReadFields(hm::engine::AssetReader& reader) override;

    Settings& MutableSettings() { return settings_; }

    PurchasingInitializationState InitializationState() const override { return state_.Value(); }
    void Initialize() override;
    bool HasProduct(const std::string& productId) const override;
    std::string GetLocalizedPriceString(const std::string& productId) const override;
    hm::tasks::Task<PurchaseResultPtr> Purchase(std::string productId) override;
    hm::tasks::Task<PurchasesRestoreResultPtr> RestorePurchases() override;

private:
    const ProductDataTable* productDataTable_ = nullptr;
    Settings settings_;
    hm::reactive::Atom<PurchasingInitializationState> state_;
    std::set<std::string> purchasedProducts_;
};

}  // namespace Brindlewick::Modules::Purchasing::Dummy
