#pragma once
// The store's catalogue (assets/tables/Store.json, type "StoreDataTable"): real-money products,
// offers claimed by watching an advert, and subscription perks. Rows become entities when the
// logic scene starts (StoreDefInitializers.h); the store systems keep each row's live state
// (StoreSystems.h) and the store purchase flow buys it.
//
//   {"key": "Gems_Pile", "baseEnabled": true, "revealRequired": false, "hideIfPurchased": [],
//    "type": "Real", "category": "Gems", "subCategory": "", "productIds": ["gems_pile"],
//    "drops": ["drops/Gems_Pile"], "dropType": "All", "viewPrefab": "views/StoreOfferView",
//    "purchasedViewPrefab": "", "viewStyle": "gems_small", "breakCount": 0, "breakTimeoutMinutes": 0,
//    "initialBreakTimeoutMinutes": 0, "infinityProduct": false, "breakNotification": "",
//    "currentEnabled": "Store.Gems_Pile.currentEnabled", "currentPurchased": false,
//    "purchaseCount": "Store.Gems_Pile.purchaseCount", "breakTime": "Store.Gems_Pile.breakTime",
//    "notify": "Store.Gems_Pile.notify", "revealExpirationTime": "Store.Gems_Pile.revealExpirationTime"}
//
// `drops` are drop definition assets and the view fields view templates, resolved by the screens
// that show the row. Date-times are device local time; the default (zero) date-time means none.
// `currentPurchased` is recomputed from the purchasing facade on every notification and never
// saved.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelInlineVariable.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "data/tabrel/TabrelValueReader.h"
#include "foundation/globals/InlineVariable.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::Store {

enum class StoreItemType : std::int32_t { Real = 0, Video = 1, Subscription = 2 };
enum class StoreItemDropType : std::int32_t { All = 0, Round = 1 };

// "Real", "Video", "Subscription"; the number for any other value.
std::string ToString(StoreItemType type);

struct StoreItemDefComponent {
    using Type = StoreItemType;
    using DropType = StoreItemDropType;

    std::string key{};
    std::int32_t index = 0;  // written by the initializer
    bool baseEnabled = false;
    bool revealRequired = false;                // listed only while its reveal lasts (limited offers)
    std::vector<std::string> hideIfPurchased{};  // withdrawn once any of these is owned or claimed
    Type type = Type::Real;
    std::string category{};
    std::string subCategory{};
    std::vector<std::string> productIds{};  // in-app product ids; the first is the one sold
    std::vector<std::string> drops{};       // drop definition assets
    DropType dropType = DropType::All;
    std::string viewPrefab{};
    std::string purchasedViewPrefab{};
    std::string viewStyle{};
    std::int32_t breakCount = 0;                  // claims before a break; 0: never breaks
    std::int32_t breakTimeoutMinutes = 0;         // length of a break
    std::int32_t initialBreakTimeoutMinutes = 0;  // a break from the very first run; 0: none
    bool infinityProduct = false;                 // bought once, withdraws its whole sub-category
    std::string breakNotification{};              // local notification at a break's end; empty: none
    std::shared_ptr<Skerrow::SavedVariableBool> currentEnabled{};
    Skerrow::InlineVariable<bool> currentPurchased{};
    std::shared_ptr<Skerrow::SavedVariableInt> purchaseCount{};  // claims since the last break ended
    std::shared_ptr<Skerrow::SavedVariableDateTime> breakTime{};  // end of the running break
    std::shared_ptr<Skerrow::SavedVariableBool> notify{};
    std::shared_ptr<Skerrow::SavedVariableDateTime> revealExpirationTime{};

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = StoreItemDefComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("index", &D::index),
                          TabrelField("baseEnabled", &D::baseEnabled),
                          TabrelField("revealRequired", &D::revealRequired),
                          TabrelField("hideIfPurchased", &D::hideIfPurchased),
                          TabrelField("type", &D::type),
                          TabrelField("category", &D::category),
                          TabrelField("subCategory", &D::subCategory),
                          TabrelField("productIds", &D::productIds),
                          TabrelField("drops", &D::drops),
                          TabrelField("dropType", &D::dropType),
                          TabrelField("viewPrefab", &D::viewPrefab),
                          TabrelField("purchasedViewPrefab", &D::purchasedViewPrefab),
                          TabrelField("viewStyle", &D::viewStyle),
                          TabrelField("breakCount", &D::breakCount),
                          TabrelField("breakTimeoutMinutes", &D::breakTimeoutMinutes),
                          TabrelField("initialBreakTimeoutMinutes", &D::initialBreakTimeoutMinutes),
                          TabrelField("infinityProduct", &D::infinityProduct),
                          TabrelField("breakNotification", &D::breakNotification),
                          TabrelField("currentEnabled", &D::currentEnabled),
                          TabrelField("currentPurchased", &D::currentPurchased),
                          TabrelField("purchaseCount", &D::purchaseCount),
                          TabrelField("breakTime", &D::breakTime),
                          TabrelField("notify", &D::notify),
                          TabrelField("revealExpirationTime", &D::revealExpirationTime)};
    }
};

class StoreDataTable final : public Models::KeyedTabrelTable<StoreItemDefComponent, StoreDataTable> {};

// A store category: its header and its place among the others.
//   {"key": "Gems", "index": 0, "viewPrefab": "views/StoreHeaderView", "viewStyle": "Gems"}
struct StoreCategoryDefComponent {
    static constexpr const char* kGems = "Gems";
    static constexpr const char* kCurrencies = "Currencies";

    std::string key{};
    std::int32_t index = 0;  // the sort position; written by the initializer from the row's place
    std::string viewPrefab{};
    std::string viewStyle{};

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = StoreCategoryDefComponent;
        return std::tuple{TabrelField("key", &D::key), TabrelField("index", &D::index),
                          TabrelField("viewPrefab", &D::viewPrefab), TabrelField("viewStyle", &D::viewStyle)};
    }
};

class StoreCategoriesDataTable final : public Models::KeyedTabrelTable<StoreCategoryDefComponent, StoreCategoriesDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Store

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelEnumNames<BWK::Hollowmere::ECS::Code::Store::StoreItemType> {
    using T = BWK::Hollowmere::ECS::Code::Store::StoreItemType;
    static constexpr std::array<std::pair<std::string_view, T>, 3> values{
        {{"Real", T::Real}, {"Video", T::Video}, {"Subscription", T::Subscription}}};
};

template <>
struct TabrelEnumNames<BWK::Hollowmere::ECS::Code::Store::StoreItemDropType> {
    using T = BWK::Hollowmere::ECS::Code::Store::StoreItemDropType;
    static constexpr std::array<std::pair<std::string_view, T>, 2> values{{{"All", T::All}, {"Round", T::Round}}};
};

}  // namespace Skerrow::TabrelEditorV2
