/*
 * Turns the boost formulas of a champion item into display rows. GetParameters pairs the formulas
 * with a label and a format in a fixed order, and both row builders walk that list, skip entries
 * without a usable formula and evaluate the rest through At. Rank rows and upgrade rows of one
 * item therefore show the same boosts in the same order.
 */
#include "ui/features/champion/MegaKnightCardParametersUtils.h"

#include "foundation/numeric/BigDouble.h"
#include "ui/features/parameters/BoostParameterWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using P = BoostParameterType;
using F = MegaKnightCardParametersUtils::Format;
using Skerrow::Numeric::BigDouble;

// The formula is indexed by a float, which holds whole ranks exactly up to 16,777,216.
BigDouble At(MegaKnightCardParametersUtils::ItemDef::Formula& formula, std::int32_t rank) {
    return BigDouble(static_cast<double>(formula[static_cast<float>(rank)]));
}

}  // namespace

std::vector<MegaKnightCardParametersUtils::Parameter> MegaKnightCardParametersUtils::GetParameters(const ItemDef& item) {
    // Damage, Health and Speed appear twice, once as a flat amount and once as a percentage; only
    // the format tells the two rows apart, so type and format have to stay paired with the right
    // field.
    return {{P::Damage, F::Add_Float, item.boostUnitMegaKnightDamage},
            {P::Health, F::Add_Float, item.boostUnitMegaKnightHealth},
            {P::Speed, F::Add_Float, item.boostUnitMegaKnightSpeed},
            {P::Damage, F::Add_Percent, item.boostUnitMegaKnightDamagePercent},
            {P::Health, F::Add_Percent, item.boostUnitMegaKnightHealthPercent},
            {P::Speed, F::Add_Percent, item.boostUnitMegaKnightSpeedPercent},
            {P::AttackSpeed, F::Add_Percent, item.boostUnitMegaKnightAttackSpeedPercent},
            {P::CritDamageProbability, F::Add_Percent, item.boostUnitMegaKnightCritDamageProbability},
            {P::CritDamageMultiplier, F::Add_Percent, item.boostUnitMegaKnightCritDamageMultiplier}};
}

std::vector<hm::ui::WidgetPtr> MegaKnightCardParametersUtils::GetRankParametersWidgets(const ItemDef& item, std::int32_t rank,
                                                                                       std::optional<std::int32_t> nextRank) {
    std::vector<hm::ui::WidgetPtr> rows;
    for (const Parameter& entry : GetParameters(item)) {
        // The null test has to come first, as IsValid is called through the pointer. A skipped
        // boost leaves no gap in the rows.
        if (!entry.formula || !entry.formula->IsValid()) continue;
        auto row = std::make_shared<BoostParameterWidget>(entry.parameter, entry.format, At(*entry.formula, rank));
        // Without a nextRank, NextValue keeps what the widget's constructor gave it.
        if (nextRank) row->NextValue = At(*entry.formula, *nextRank);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<hm::ui::WidgetPtr> MegaKnightCardParametersUtils::GetUpgradeParametersWidgets(const ItemDef& item, std::int32_t rank,
                                                                                          std::int32_t nextRank) {
    std::vector<hm::ui::WidgetPtr> rows;
    for (const Parameter& entry : GetParameters(item)) {
        if (!entry.formula || !entry.formula->IsValid()) continue;
        rows.push_back(std::make_shared<UpgradeBoostParameterWidget>(entry.parameter, entry.format, At(*entry.formula, rank),
                                                                     At(*entry.formula, nextRank)));
    }
    return rows;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
