#pragma once
// A champion hero (assets/tables/MegaKnights.json, type "MegaKnightDataTable"); its key is also
// its unit row's key. Rows become entities with a key lookup when the logic scene starts
// (MegaKnightDefInitializer, MegaKnightSystems.h).
//
//   {"key": "Mega_Knight", "maxRank": 10, "rankPoints": ["0", "150 * 1.6 ^ (n - 1)"],
//    "requiredLevel": 4, "boostUnitMegaKnightDamage": ["0", "6 * (n - 1)"],
//    "boostUnitMegaKnightHealth": ["0", "60 * (n - 1)"],
//    "rank": "globals/MegaKnightRank", "points": "globals/MegaKnightPoints"}
//
// `rankPoints[r]` is what leaving rank r costs; the boost lists give the champion unit's extra
// damage and health at rank r (nothing at rank 0). `rank` and `points` are saved global
// variables, required.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "data/formulas/FormulaLists.h"
#include "data/formulas/TabrelFormulaList.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelGlobalReference.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

struct MegaKnightDefComponent {
    using BigDouble = Skerrow::Numeric::BigDouble;
    using FloatList = Brindlewick::QVF::FormulaFloatList;
    using BigDoubleList = Brindlewick::QVF::FormulaBigDoubleList;

    std::string key{};
    std::int32_t maxRank = 0;
    std::shared_ptr<BigDoubleList> rankPoints = std::make_shared<BigDoubleList>();  // by current rank
    std::int32_t requiredLevel = 1;  // level number (1-based) from which the hero is offered
    std::shared_ptr<FloatList> boostUnitMegaKnightDamage = std::make_shared<FloatList>();
    std::shared_ptr<FloatList> boostUnitMegaKnightHealth = std::make_shared<FloatList>();
    Skerrow::Globals::GlobalVariableInt* rank = nullptr;
    Skerrow::Globals::GlobalVariableBigDouble* points = nullptr;  // toward the next rank

    // Points needed to leave the current rank: 0 at or above `maxRank`.
    BigDouble GetTotalPoints() const {
        const std::int32_t current = rank->Value();
        if (current >= maxRank || !rankPoints || !rankPoints->IsValid()) return BigDouble::Zero;
        return (*rankPoints)[current];
    }

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = MegaKnightDefComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("maxRank", &D::maxRank),
                          TabrelField("rankPoints", &D::rankPoints),
                          TabrelField("requiredLevel", &D::requiredLevel),
                          TabrelField("boostUnitMegaKnightDamage", &D::boostUnitMegaKnightDamage),
                          TabrelField("boostUnitMegaKnightHealth", &D::boostUnitMegaKnightHealth),
                          TabrelField("rank", &D::rank),
                          TabrelField("points", &D::points)};
    }
};

class MegaKnightDataTable final : public Models::KeyedTabrelTable<MegaKnightDefComponent, MegaKnightDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
