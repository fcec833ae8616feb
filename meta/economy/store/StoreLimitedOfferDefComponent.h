#pragma once
// A limited offer (assets/tables/StoreLimitedOffers.json, type "StoreLimitedOffersDataTable"): a
// store row that stays hidden until its conditions all hold, and is then revealed for a number of
// minutes, once in the game's life (StoreLimitedOffers.h).
//
//   {"key": "Graveyard_Rush", "enabled": true, "afterLevel": 3, "construction": "Crypt",
//    "afterSession": 0, "storeItemKey": "graveyard_rush", "revealMinutes": 2880,
//    "shown": "StoreLimitedOffers.Graveyard_Rush.shown"}
//
// `afterLevel` is compared with the campaign's level index, `afterSession` with the run counter;
// `construction` (empty: no condition) must have rank 1 or more.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "data/tabrel/TabrelValueReader.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::Store {

struct StoreLimitedOfferDefComponent {
    std::string key{};
    bool enabled = false;
    std::int32_t afterLevel = 0;    // the level index from which it may show
    std::string construction{};     // a construction that must be built; empty: none
    std::int32_t afterSession = 0;  // the run of the game from which it may show (first run 0)
    std::string storeItemKey{};     // the store row it reveals
    std::int32_t revealMinutes = 0;  // how long the reveal lasts
    std::shared_ptr<Skerrow::SavedVariableBool> shown{};  // revealed once: never again

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = StoreLimitedOfferDefComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("enabled", &D::enabled),
                          TabrelField("afterLevel", &D::afterLevel),
                          TabrelField("construction", &D::construction),
                          TabrelField("afterSession", &D::afterSession),
                          TabrelField("storeItemKey", &D::storeItemKey),
                          TabrelField("revealMinutes", &D::revealMinutes),
                          TabrelField("shown", &D::shown)};
    }
};

class StoreLimitedOffersDataTable final
    : public Models::KeyedTabrelTable<StoreLimitedOfferDefComponent, StoreLimitedOffersDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Store
