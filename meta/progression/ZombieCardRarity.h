#pragma once
// A zombie card's rarity and the rarity rows: the rank a card gets when it is revealed, its
// highest rank, and the points each rank step costs.
//
//   assets/tables/ZombieCardRarities.json (type "ZombieCardRarityDataTable"):
//   {"key": "Rare", "baseRank": 1, "maxRank": 10, "points": ["20 + 15 * n"]}
//
// A rarity row is keyed by the rarity's member name ("Common" ... "Elder"); `points[i]` is the
// price of the i-th step above `baseRank`; a rarity without points formulas fails when a price
// is read. The colours of the rarities are the view templates'
// (the colour style "styles/ZombieCardRarityColors", one style per rarity number "1" to "7").

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "data/formulas/FormulaLists.h"
#include "data/formulas/TabrelFormulaList.h"
#include "data/tabrel/TabrelField.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

enum class ZombieCardRarity : std::int32_t {
    Common = 1,
    Uncommon = 2,
    Rare = 3,
    Epic = 4,
    Legendary = 5,
    Immortal = 6,
    Elder = 7,
};

// The member name ("Epic"), or the number as text for a value without one.
std::string RarityName(ZombieCardRarity rarity);

struct ZombieCardRarityDef {
    std::string key{};          // the rarity's member name
    std::int32_t baseRank = 1;  // the rank a card gets when revealed
    std::int32_t maxRank = 1;
    // Points per rank step above baseRank; n is the step (0 for the first).
    std::shared_ptr<Brindlewick::QVF::FormulaProtectedIntList> points =
        std::make_shared<Brindlewick::QVF::FormulaProtectedIntList>();

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = ZombieCardRarityDef;
        return std::tuple{TabrelField("key", &D::key), TabrelField("baseRank", &D::baseRank),
                          TabrelField("maxRank", &D::maxRank), TabrelField("points", &D::points)};
    }
};

class ZombieCardRarityDataTable final
    : public Models::KeyedTabrelTable<ZombieCardRarityDef, ZombieCardRarityDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelEnumNames<BWK::Hollowmere::ECS::Code::ZombieCollection::ZombieCardRarity> {
    using ZombieCardRarity = BWK::Hollowmere::ECS::Code::ZombieCollection::ZombieCardRarity;
    static constexpr std::array<std::pair<std::string_view, ZombieCardRarity>, 7> values{{
        {"Common", ZombieCardRarity::Common},
        {"Uncommon", ZombieCardRarity::Uncommon},
        {"Rare", ZombieCardRarity::Rare},
        {"Epic", ZombieCardRarity::Epic},
        {"Legendary", ZombieCardRarity::Legendary},
        {"Immortal", ZombieCardRarity::Immortal},
        {"Elder", ZombieCardRarity::Elder},
    }};
};

}  // namespace Skerrow::TabrelEditorV2
