/*
 * Registers the currency, shop, construction and offline-bank tables by handing each type and its
 * name to RegisterTable with the caller's pointer. That pointer decides where they all go: null
 * means the asset registry, anything else the given list.
 */
#include "meta/models/MetaRegistrations.h"

#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrencyDef.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "meta/economy/store/CurrenciesStoreDefInitializer.h"
#include "meta/economy/store/StoreDefInitializers.h"
#include "meta/economy/store/StoreLimitedOfferDefComponent.h"

namespace BWK::Hollowmere::ECS::Code::Models {

using namespace BWK::Hollowmere::ECS::Code::Currencies;
using namespace BWK::Hollowmere::ECS::Code::Construction;
using namespace BWK::Hollowmere::ECS::Code::OfflineBank;

void RegisterEconomyTables(Skerrow::TabrelEditorV2::TabrelTableTypes* types) {
    RegisterTable<CurrencyDataTable>("CurrencyDataTable", types);
    RegisterTable<HardCurrencyDataTable>("HardCurrencyDataTable", types);
    // The name drops the namespace, as it does for the Store tables, so two table classes that
    // share a name in different namespaces would ask for the same string.
    RegisterTable<CurrenciesStore::CurrenciesStoreDataTable>("CurrenciesStoreDataTable", types);
    RegisterTable<Store::StoreDataTable>("StoreDataTable", types);
    RegisterTable<Store::StoreCategoriesDataTable>("StoreCategoriesDataTable", types);
    RegisterTable<Store::StoreLimitedOffersDataTable>("StoreLimitedOffersDataTable", types);
    RegisterTable<ConstructionDataTable>("ConstructionDataTable", types);
    RegisterTable<OfflineBankDataTable>("OfflineBankDataTable", types);
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
