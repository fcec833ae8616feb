/*
 * Collects products under the game's ids and turns them into the catalogue of one store. The
 * module passed in supplies both the store and the name by which Catalogue picks each product's
 * id, so the two must belong together.
 */
#include "publisher/purchasing/ConfigurationBuilder.h"

#include "services/purchasing/PlatformInAppStore.h"

namespace Quenmark {

StandardPurchasingModule StandardPurchasingModule::Instance() {
    return StandardPurchasingModule{.store = &Brindlewick::Modules::Purchasing::PlatformInAppStore::Get()};
}

std::shared_ptr<ConfigurationBuilder> ConfigurationBuilder::Instance(StandardPurchasingModule module) {
    return std::make_shared<ConfigurationBuilder>(std::move(module));
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, hm::sdk::ProductType type, IDs storeIds) {
    for (Product& product : products_) {
        if (product.id != id) continue;
        // Overwritten in place, so the product keeps its position in the catalogue.
        product = Product{id, type, std::move(storeIds)};
        return *this;
    }
    products_.push_back(Product{id, type, std::move(storeIds)});
    return *this;
}

std::vector<hm::sdk::CatalogueProduct> ConfigurationBuilder::Catalogue() const {
    std::vector<hm::sdk::CatalogueProduct> catalogue;
    for (const Product& product : products_) {
        hm::sdk::CatalogueProduct entry;
        entry.id = product.id;
        entry.type = product.type;
        // The loop does not stop at a match, so of two ids for the same store the later one wins.
        for (const auto& [store, storeId] : product.storeIds)
            if (store == module_.storeName) entry.storeSpecificId = storeId;
        catalogue.push_back(std::move(entry));
    }
    return catalogue;
}

}  // namespace Quenmark
