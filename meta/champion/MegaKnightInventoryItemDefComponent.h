#pragma once
// A kind of champion equipment piece (assets/tables/MegaKnightInventory.json, type
// "MegaKnightInventoryDataTable"); owned pieces name it by `cardKey`. Rows become entities with a
// key lookup when the logic scene starts (MegaKnightInventorySystems.h).
//
//   {"key": "Helmet_Iron", "maxRank": 7, "category": "Helmet", "icon": "champion/Helmet_Iron",
//    "type": "Helmet", "collection": "Iron", "boostUnitMegaKnightHealth": "40 * n"}
//
// Each boost is one formula over n, the rank of the worn piece of this kind (0 while none is
// worn: a formula must give 0 at n = 0); a boost left out or null boosts nothing.
// `activeBoostIndex` is run-time state, never read from the table.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "data/formulas/SimpleFormulaFloat.h"
#include "data/formulas/TabrelSimpleFormula.h"
#include "data/tabrel/TabrelField.h"
#include "foundation/globals/InlineVariable.h"
#include "meta/champion/MegaKnightItemCategory.h"
#include "meta/models/KeyedTabrelTable.h"

// The nine boosts in field order: X(field, marker).
#define HM_MEGA_KNIGHT_ITEM_BOOSTS(X)                                                           \
    X(boostUnitMegaKnightDamage, UnitDamageAdditiveBoostMarker)                                 \
    X(boostUnitMegaKnightHealth, UnitHealthAdditiveBoostMarker)                                 \
    X(boostUnitMegaKnightSpeed, UnitSpeedAdditiveBoostMarker)                                   \
    X(boostUnitMegaKnightDamagePercent, UnitDamagePercentBoostMarker)                           \
    X(boostUnitMegaKnightHealthPercent, UnitHealthPercentBoostMarker)                           \
    X(boostUnitMegaKnightSpeedPercent, UnitSpeedPercentBoostMarker)                             \
    X(boostUnitMegaKnightAttackSpeedPercent, UnitAttackSpeedPercentBoostMarker)                 \
    X(boostUnitMegaKnightCritDamageProbability, UnitCriticalDamageProbabilityBoostMarker)       \
    X(boostUnitMegaKnightCritDamageMultiplier, UnitCriticalDamageMultiplierBoostMarker)

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

struct MegaKnightInventoryItemDefComponent {
    using Formula = Brindlewick::QVF::SimpleFormulaFloat;

    std::string key{};
    std::int32_t index = 0;  // written by the initializer: the row's position
    std::int32_t maxRank = 1;
    MegaKnightItemCategory category = MegaKnightItemCategory::Helmet;
    std::string icon{};  // sprite (image asset name)
    std::string type{};
    std::string collection{};
#define HM_MEGA_KNIGHT_ITEM_FIELD(field, marker) std::shared_ptr<Formula> field = std::make_shared<Formula>();
    HM_MEGA_KNIGHT_ITEM_BOOSTS(HM_MEGA_KNIGHT_ITEM_FIELD)
#undef HM_MEGA_KNIGHT_ITEM_FIELD
    Skerrow::InlineVariable<float> activeBoostIndex{0.0f};  // the worn piece's rank, or 0

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = MegaKnightInventoryItemDefComponent;
#define HM_MEGA_KNIGHT_ITEM_TABREL(field, marker) TabrelField(#field, &D::field),
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("index", &D::index),
                          TabrelField("maxRank", &D::maxRank),
                          TabrelField("category", &D::category),
                          TabrelField("icon", &D::icon),
                          TabrelField("type", &D::type),
                          HM_MEGA_KNIGHT_ITEM_BOOSTS(HM_MEGA_KNIGHT_ITEM_TABREL) TabrelField("collection", &D::collection)};
#undef HM_MEGA_KNIGHT_ITEM_TABREL
    }
};

class MegaKnightInventoryDataTable final
    : public Models::KeyedTabrelTable<MegaKnightInventoryItemDefComponent, MegaKnightInventoryDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
