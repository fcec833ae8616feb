#pragma once
// The soft-currency row (assets/tables/Currencies.json, type "CurrencyDataTable"): energy, blood,
// brains and bones, possibly several per-location purses of one kind. The amount lives in the
// row's auto-saved global variable, shared with everything that names the same asset.

#include <string>
#include <tuple>
#include <vector>

#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelGlobalReference.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

struct CurrencyDef {
    using BigDouble = Skerrow::Numeric::BigDouble;

    std::string key{};                                            // unique; the model's key
    Skerrow::Globals::GlobalVariableBigDouble* amount = nullptr;  // auto-saved; required
    std::vector<std::string> requiredConstructions{};             // all must have a rank above 0
    bool baseVisible = false;                                     // false: never visible
    bool hasLimit = false;                                        // additions stop at Limit
    BigDouble baseLimit = BigDouble::Zero;                        // before boosts
    BigDouble baseRate = BigDouble::Zero;                         // before boosts; energy: units per second
    std::string type{};  // "Energy", "Blood", "Brains" or "Bones" (CoreConstants::Currencies)

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = CurrencyDef;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("amount", &D::amount),
                          TabrelField("requiredConstructions", &D::requiredConstructions),
                          TabrelField("baseVisible", &D::baseVisible),
                          TabrelField("hasLimit", &D::hasLimit),
                          TabrelField("baseLimit", &D::baseLimit),
                          TabrelField("baseRate", &D::baseRate),
                          TabrelField("type", &D::type)};
    }
};

class CurrencyDataTable final : public Models::KeyedTabrelTable<CurrencyDef, CurrencyDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
