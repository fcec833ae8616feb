#pragma once
// The store's configuration before it starts: which store it is and the products to register,
// each under the game's id with its ids per store.
//
//   auto builder = ConfigurationBuilder::Instance(StandardPurchasingModule::Instance());
//   builder->AddProduct("gems_pile", ProductType::Consumable, {{StoreNames::GooglePlay, "hollowmere.gems.pile"}});
//   builder->Module().store->Initialize(builder->Catalogue(), listener);
//
// The standard module is the platform's in-app store as the game configured it at start-up
// (PlatformInAppStore.h), which on this build lists its products as the Google Play store does.
// Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/InAppStore.h"

namespace Quenmark {

// The names the stores go by in product registrations and receipts.
struct StoreNames {
    static constexpr const char* AppleAppStore = "AppleAppStore";
    static constexpr const char* GooglePlay = "GooglePlay";
    static constexpr const char* AmazonApps = "AmazonApps";
    static constexpr const char* WinRT = "WinRT";
    static constexpr const char* UDP = "UDP";  // the store package's own distribution portal
};

struct StandardPurchasingModule {
    hm::sdk::IInAppStore* store = nullptr;  // not owned
    std::string storeName = StoreNames::GooglePlay;

    // Over the configured platform store; throws hm::core::InvalidOperationException when the
    // game configured none.
    static StandardPurchasingModule Instance();
};

class ConfigurationBuilder {
public:
    // Store name and the product's id in that store, in the order given.
    using IDs = std::vector<std::pair<std::string, std::string>>;

    struct Product {
        std::string id;
        hm::sdk::ProductType type = hm::sdk::ProductType::Consumable;
        IDs storeIds;
    };

    static std::shared_ptr<ConfigurationBuilder> Instance(StandardPurchasingModule module);
    explicit ConfigurationBuilder(StandardPurchasingModule module) : module_(std::move(module)) {}

    // A second product with the same id replaces the first.
    ConfigurationBuilder& AddProduct(const std::string& id, hm::sdk::ProductType type, IDs storeIds);

    const StandardPurchasingModule& Module() const { return module_; }
    const std::vector<Product>& Products() const { return products_; }
    // The products as the module's store lists them: its own id of each, or the game's id where
    // the product names none for that store.
    std::vector<hm::sdk::CatalogueProduct> Catalogue() const;

private:
    StandardPurchasingModule module_;
    std::vector<Product> products_;
};

}  // namespace Quenmark
