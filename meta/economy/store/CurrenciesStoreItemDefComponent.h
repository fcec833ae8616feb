#pragma once
// A currency-shop item (assets/tables/CurrenciesStore.json, type "CurrenciesStoreDataTable"): a
// bundle of rewards sold for a hard currency, for one key of a key currency, for nothing once
// per free period, or for an advert once per advert period. Rows become entities when the logic
// scene starts (CurrenciesStoreDefInitializer.h); the purchase system decides how an item can be
// bought now and carries the purchase out (CurrenciesStorePurchaseSystem.h).
//
//   {"key": "Bones_Free", "baseEnabled": true, "type": "Gems", "category": "resources", "price": 5,
//    "drops": ["drops/Store_Bones_Small"], "prebuildDrop": false, "viewPrefab": "views/StoreItem",
//    "viewStyle": "free", "requiredConstructions": [], "specialFreeTimeout": 14400,
//    "specialVideoTimeout": 0, "specialFreeNotification": "CurrenciesStoreFree",
//    "specialVideoNotification": "", "keyHardCurrency": "",
//    "currentEnabled": "CurrenciesStore.Bones_Free.currentEnabled", "nextFreeTime": "...", ...}
//
// `drops` and `viewPrefab` are asset names (drop definitions and a view template), resolved by
// the screen and the purchase flow that build and show them. Slot times are device local time.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

struct CurrenciesStoreItemDefComponent {
    std::string key{};
    std::int32_t index = 0;  // written by the initializer
    bool baseEnabled = false;
    std::string type{};      // the hard currency `price` is paid in
    std::string category{};  // the store screen's tab
    std::int32_t price = 0;
    std::vector<std::string> drops{};  // drop definition assets: what the item gives
    bool prebuildDrop = false;         // the screen builds the drop once when it opens
    std::string viewPrefab{};
    std::string viewStyle{};
    std::vector<std::string> requiredConstructions{};  // locked while any has rank 0
    std::int32_t specialFreeTimeout = 0;                // seconds; 0: no free slot
    std::int32_t specialVideoTimeout = 0;               // seconds; 0: no advert slot
    std::string specialFreeNotification{};              // notification key; empty for none
    std::string specialVideoNotification{};
    std::string keyHardCurrency{};  // one unit of it buys the item; empty for none
    std::shared_ptr<Skerrow::SavedVariableBool> currentEnabled{};
    std::shared_ptr<Skerrow::SavedVariableDateTime> nextFreeTime{};
    std::shared_ptr<Skerrow::SavedVariableDateTime> nextVideoTime{};
    std::shared_ptr<Skerrow::SavedVariableBool> notify{};  // the item's badge

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = CurrenciesStoreItemDefComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("index", &D::index),
                          TabrelField("baseEnabled", &D::baseEnabled),
                          TabrelField("type", &D::type),
                          TabrelField("category", &D::category),
                          TabrelField("price", &D::price),
                          TabrelField("drops", &D::drops),
                          TabrelField("prebuildDrop", &D::prebuildDrop),
                          TabrelField("viewPrefab", &D::viewPrefab),
                          TabrelField("viewStyle", &D::viewStyle),
                          TabrelField("requiredConstructions", &D::requiredConstructions),
                          TabrelField("specialFreeTimeout", &D::specialFreeTimeout),
                          TabrelField("specialVideoTimeout", &D::specialVideoTimeout),
                          TabrelField("specialFreeNotification", &D::specialFreeNotification),
                          TabrelField("specialVideoNotification", &D::specialVideoNotification),
                          TabrelField("keyHardCurrency", &D::keyHardCurrency),
                          TabrelField("currentEnabled", &D::currentEnabled),
                          TabrelField("nextFreeTime", &D::nextFreeTime),
                          TabrelField("nextVideoTime", &D::nextVideoTime),
                          TabrelField("notify", &D::notify)};
    }
};

class CurrenciesStoreDataTable final
    : public Models::KeyedTabrelTable<CurrenciesStoreItemDefComponent, CurrenciesStoreDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
