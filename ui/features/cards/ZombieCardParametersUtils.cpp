/*
 * Turns a zombie card and its unit model into widgets that show what the boosts give now and after
 * the next rank. Both widget builders go through BuildRows, which reads the card's ranks, asks for
 * the float and big-number tables and hands each row with a valid list to a maker. The maker calls
 * InfoValues or UpgradeValues, overloaded on the list type, and wraps the result in a widget. The
 * tables keep their invalid rows, so code that uses them directly must test IsValid before it
 * indexes a list.
 */
#include "ui/features/cards/ZombieCardParametersUtils.h"

#include <charconv>

#include "ui/features/parameters/BoostParameterWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Units::UnitModel;
using ECS::Code::ZombieCollection::ZombieCardModel;
using Skerrow::Numeric::BigDouble;
using P = BoostParameterType;
using F = ZombieCardParametersUtils::Format;
using FloatList = ZombieCardParametersUtils::FloatList;
using FloatRow = ZombieCardParametersUtils::FloatRow;

// Values the rows read once per call.
struct CardValues {
    // 0 is a case of its own in InfoValues and UpgradeValues, which then add a whole list item to
    // the base instead of the difference between two.
    std::int32_t rank;
    // Used at rank 0, where the info popup previews the row as it would be at this rank.
    std::int32_t baseRank;
    bool atMaxRank;
};

CardValues ReadCard(const ZombieCardModel& card) { return {card.Rank(), card.BaseRank(), card.AtMaxRank()}; }

// "card": the list's item at the rank, 0 for a list without an expression.
float CardBase(FloatList& list, std::int32_t rank) { return list.IsValid() ? list[rank] : 0.0f; }

// The list of item i = i x d x 0.01 x property.
std::shared_ptr<FloatList> ScaledList(float d, float property) {
    // With d = 5 and a property of 200 the text is "n * 5 * 0.01 * 200", so item 3 is 30 and each
    // rank adds 10. The numbers are fixed in the text, so a changed unit or card needs a new list.
    return std::make_shared<FloatList>(std::vector<std::string>{"n * " + ZombieCardParametersUtils::FormulaNumber(d) +
                                                                " * 0.01 * " + ZombieCardParametersUtils::FormulaNumber(property)});
}

// Collects float rows in call order, which becomes the display order. Unit and Scaled are given
// their base by the caller; Card reads it from the list.
class RowTable {
public:
    // The rank is read once here, so Card and ScaledBase index their lists at the same rank.
    explicit RowTable(const ZombieCardModel& card) : r_(card.Rank()) {}

    void Unit(P label, F format, const std::shared_ptr<FloatList>& list, float base) { rows_.push_back({label, format, list, base}); }
    // The list is dereferenced before its validity is known, so the pointer must not be null.
    void Card(P label, F format, const std::shared_ptr<FloatList>& list) { rows_.push_back({label, format, list, CardBase(*list, r_)}); }
    // A scaled list with d = L[1] - L[0] and the base `base`.
    void Scaled(P label, F format, const std::shared_ptr<FloatList>& list, float property, float base) {
        // Only the difference of the first two items goes in, so the step is the same at each
        // rank: L = 10, 15, 20 and a property of 200 give d = 5 and a step of 10. The base is kept
        // even when the list is not valid.
        rows_.push_back({label, format, list->IsValid() ? ScaledList((*list)[1] - (*list)[0], property) : ZombieCardParametersUtils::InvalidFormula(), base});
    }
    // The base "scaled": L[r] x 0.01 x property.
    float ScaledBase(const std::shared_ptr<FloatList>& list, float property) const {
        // With the same numbers, rank 1 gives 15 x 0.01 x 200 = 30. Adding the step of 10 makes
        // 40, which is also 20 x 0.01 x 200; base and step agree like this for lists that grow
        // evenly.
        return list->IsValid() ? (*list)[r_] * 0.01f * property : 0.0f;
    }
    std::int32_t Rank() const { return r_; }
    // Moves the rows out instead of copying them, so it has to be the last call on a table.
    std::vector<FloatRow> Take() { return std::move(rows_); }

private:
    std::int32_t r_;
    std::vector<FloatRow> rows_;
};

// A buff key that GetBuffType does not know gets the general label passed in.
P BuffLabel(const std::string& buff, P fallback) { return ZombieCardParametersUtils::GetBuffType(buff).value_or(fallback); }

}  // namespace

const std::shared_ptr<FloatList>& ZombieCardParametersUtils::InvalidFormula() {
    // Built on the first call and then shared by all rows that need it, so it must not be changed.
    // A real list in place of null lets BuildRows ask IsValid without a null check.
    static const std::shared_ptr<FloatList> invalid = std::make_shared<FloatList>();
    return invalid;
}

std::string ZombieCardParametersUtils::FormulaNumber(float value) {
    // A float in fixed notation needs at most about 50 characters with its sign, so 64 leave room.
    char digits[64];
    // Shortest fixed text that reads back as the same float, whatever the locale.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    std::string text = error == std::errc() ? std::string(digits, end) : std::string("0");
    // -2.5 becomes "(-2.5)", which keeps the minus from directly following a multiplication sign
    // in ScaledList.
    return value < 0 ? "(" + text + ")" : text;
}

// Keys are compared whole and with their case, so "zombie_toxic" gives none.
std::optional<BoostParameterType> ZombieCardParametersUtils::GetBuffType(const std::string& buff) {
    if (buff == "Zombie_Toxic") return P::PlagueDuration;
    if (buff == "Zombie_Flamy") return P::BurningDuration;
    if (buff == "Zombie_Frozen") return P::SlowdownDuration;
    if (buff == "Zombie_Healer") return P::HealingDuration;
    if (buff == "Zombie_Vampire") return P::CurseDuration;
    return std::nullopt;
}

// The numbers at the right give each row's place, and moving a call moves the row on screen. A
// label is not a unique key: BuffDamagePercent stands on rows 46, 50, 52 and 61.
std::vector<ZombieCardParametersUtils::FloatRow> ZombieCardParametersUtils::GetFloatParameters(const ZombieCardModel& card,
                                                                                              const UnitModel& unit) {
    RowTable t(card);
    const ZombieCardModel& c = card;
    const UnitModel& u = unit;
    // The radius decides just the label; the list and the base are the same either way.
    t.Unit(u.AttackDamageRadius() != 0.0f ? P::AreaDamage : P::Damage, F::Int, c.BoostDamage(), u.Damage());       // 1
    t.Unit(P::DeathDamage, F::Float, c.BoostDeathDamage(), u.DeathDamage());                                          // 2
    {                                                                                                                 // 3
        const auto& list = c.BoostDeathDamageByHealthPercent();
        // Here the item at the current rank is the step itself, not a difference of two items.
        // With 10 at the rank and a health of 200, each rank adds 10 x 0.01 x 200 = 20 to the
        // unit's death damage.
        t.Unit(P::DeathDamageByHealthPercent, F::Float,
               list->IsValid() ? ScaledList((*list)[t.Rank()], u.Health()) : InvalidFormula(), u.DeathDamage());
    }
    t.Unit(P::Health, F::Int, c.BoostHealth(), u.Health());                                                           // 4
    t.Unit(P::Regen, F::Float, c.BoostRegen(), u.Regen());                                                            // 5
    t.Unit(P::Speed, F::Float, c.BoostSpeed(), u.Speed());                                                            // 6
    t.Unit(P::AttackSpeed, F::Float, c.BoostUnitAttackSpeed(), u.AttackSpeed());                                      // 7
    t.Unit(P::AttackRange, F::Float, c.BoostUnitAttackRange(), u.AttackRange());                                      // 8
    t.Unit(P::VisionRange, F::Float, c.BoostUnitVisionRange(), u.VisionRange());                                      // 9
    // A Card row shows the list's own item. With items 0, 5, 10 and rank 1, the base is 5 and the
    // next value is 5 + (10 - 5) = 10.
    t.Card(P::HealthPercent, F::Percent, c.BoostHealthPercent());                                                     // 10
    t.Card(P::AttackSpeedPercent, F::Percent, c.BoostUnitAttackSpeedPercent());                                       // 11
    // The step is a percentage of the unit's damage, while the base is its splash damage as it
    // stands, so ScaledBase is not used.
    t.Scaled(P::SplashDamage, F::Float, c.BoostUnitSplashDamage(), u.Damage(), u.SplashDamage());                     // 12
    t.Unit(P::SplashProbability, F::Percent, c.BoostUnitSplashProbability(), u.SplashProbability());                  // 13
    t.Unit(P::CritDamageProbability, F::Percent, c.BoostCritDamageProbability(), u.CritDamageProbability());          // 14
    t.Unit(P::DamageDodgeProbability, F::Percent, c.BoostDamageDodgeProbability(), u.DamageDodgeProbability());       // 15
    t.Unit(P::SpawnOnDeathProbability, F::Percent, c.BoostSpawnOnDeathProbability(), u.SpawnOnDeadProbability());    // 16
    // Rows 17 to 20 take their label from the buff the unit carries: "Zombie_Toxic" shows as
    // PlagueDuration. Two of them can therefore end up with the same label.
    t.Unit(BuffLabel(u.BuffOnDamage(), P::BuffOnDamageDuration), F::Float, c.BoostBuffOnDamageDuration(),             // 17
           u.BuffOnDamageDuration());
    t.Unit(BuffLabel(u.BuffOnSplashDamage(), P::BuffOnAttackDuration), F::Float, c.BoostBuffOnSplashDamageDuration(), // 18
           u.BuffOnSplashDamageDuration());
    t.Unit(BuffLabel(u.BuffOnDeathDamage(), P::BuffOnDeathDamageDuration), F::Float,                                 // 19
           c.BoostBuffOnDeathDamageDuration(), u.BuffOnDeathDamageDuration());
    t.Unit(BuffLabel(u.BuffAssociateOnAttack(), P::BuffOnAttackDuration), F::Float, c.BoostBuffAssociateDuration(),   // 20
           u.BuffAssociateDuration());
    t.Unit(P::RangeDamageResist, F::Percent, c.BoostRangedDamageResist(), u.AttackResist().Range());                  // 21
    t.Unit(P::ExplosionDamageResist, F::Percent, c.BoostExplosionDamageResist(), u.AttackResist().Explosion());       // 22
    t.Card(P::InDeckRangeDamageResist, F::Percent, c.BoostInDeckAllZombieRangedDamageResist());                       // 23
    t.Card(P::InDeckInitialShield, F::Percent, c.BoostInDeckAllZombieInitialUnitShield());                            // 24
    t.Card(P::InDeckRegenByHealthMultiplier, F::Percent, c.BoostInDeckAllZombieRegenByHealthMultiplier());            // 25
    t.Card(P::InDeckNecromancerProbability, F::Percent, c.BoostInDeckNecromancerProbability());                       // 26
    t.Card(P::InDeckSpeedPercent, F::Percent, c.BoostInDeckAllZombieSpeedPercent());                                  // 27
    t.Card(P::InDeckMeleeResist, F::Percent, c.BoostInDeckAllZombieMeleeResist());                                    // 28
    t.Card(P::InDeckDamagePercent, F::Percent, c.BoostInDeckAllZombieDamagePercent());                                // 29
    t.Unit(P::RegenByHealthMultiplier, F::Percent, c.BoostRegenByHealthMultiplier(), u.RegenByHealthMultiplier());    // 30
    // In rows 31 to 34 Scaled and ScaledBase must get the same list and the same unit property, or
    // the base and the step added to it would be on different scales.
    t.Scaled(P::SpawnedUnitOnDeadHealth, F::Float, c.BoostSpawnedUnitOnDeadHealth(), u.Health(),                      // 31
             t.ScaledBase(c.BoostSpawnedUnitOnDeadHealth(), u.Health()));
    t.Scaled(P::SpawnedUnitOnDeadDamage, F::Float, c.BoostSpawnedUnitOnDeadDamage(), u.Damage(),                      // 32
             t.ScaledBase(c.BoostSpawnedUnitOnDeadDamage(), u.Damage()));
    t.Scaled(P::SummonUitHealth, F::Float, c.BoostSummonUnitHealth(), u.Health(),                                     // 33
             t.ScaledBase(c.BoostSummonUnitHealth(), u.Health()));
    t.Scaled(P::SummonUitDamage, F::Float, c.BoostSummonUnitDamage(), u.Damage(),                                     // 34
             t.ScaledBase(c.BoostSummonUnitDamage(), u.Damage()));
    t.Card(P::AllResists, F::Percent, c.BoostAllResits());                                                            // 35
    t.Unit(P::ReturnMeleeDamagePercent, F::Percent, c.BoostReturnMeleeDamagePercent(), u.AttackReturn().Melee());     // 36
    t.Unit(P::ReturnRangeDamagePercent, F::Percent, c.BoostReturnRangeDamagePercent(), u.AttackReturn().Range());     // 37
    t.Unit(P::MeleeDamageResist, F::Percent, c.BoostMeleeDamageResist(), u.AttackResist().Melee());                   // 38
    t.Unit(P::NecromancerProbability, F::Percent, c.BoostNecromancerProbability(), u.NecromancerProbability());       // 39
    t.Unit(P::FeatureProbability, F::Percent, c.BoostFeatureProbability(), u.FeatureProbability());                   // 40
    t.Unit(P::FeatureTime, F::Float, c.BoostFeatureTime(), u.FeatureTime());                                          // 41
    t.Unit(P::FeatureCount, F::Float, c.BoostFeatureCount(), static_cast<float>(u.FeatureCount()));                   // 42
    // Both helpers ignore the feature name and give FeatureValue and Float for any feature.
    t.Unit(GetFeatureType(u.FeatureName()), GetFeatureFormat(u.FeatureName()), c.BoostFeatureValue(),                 // 43
           u.FeatureValue());
    t.Unit(P::BuffProbability, F::Percent, c.BoostBuffSelfOnKillProbability(), u.BuffSelfOnKillProbability());        // 44
    t.Card(P::BuffHealthPercent, F::Percent, c.BoostBuffSelfOnKillHealth());                                          // 45
    t.Card(P::BuffDamagePercent, F::Percent, c.BoostBuffSelfOnKillDamage());                                          // 46
    t.Card(P::BuffSpeedPercent, F::Percent, c.BoostBuffSelfOnKillSpeed());                                            // 47
    t.Card(P::BuffHealPercentOnBuffAdded, F::Percent, c.BoostBuffSelfOnKillHealPercent());                            // 48
    t.Card(P::BuffHealthPercent, F::Percent, c.BoostBuffSelfOnAttackHealth());                                        // 49
    t.Card(P::BuffDamagePercent, F::Percent, c.BoostBuffSelfOnAttackDamage());                                        // 50
    t.Card(P::BuffAllResists, F::Percent, c.BoostBuffAssociateAllResists());                                          // 51
    t.Card(P::BuffDamagePercent, F::Percent, c.BoostBuffAssociateOnAttackDamagePercent());                            // 52
    t.Card(P::BuffAllResists, F::Percent, c.BoostBuffAssociateOnAttackAllResists());                                  // 53
    t.Scaled(P::BuffDamagePerSecond, F::Float, c.BoostBuffOnAttackDamagePerSecondByDamage(), u.Damage(),              // 54
             t.ScaledBase(c.BoostBuffOnAttackDamagePerSecondByDamage(), u.Damage()));
    t.Card(P::BuffBloodRate, F::Float, c.BoostBuffRandomAssociateBloodRate());                                        // 55
    t.Card(P::BuffBloodRate, F::Float, c.BoostBuffOnAttackBloodRate());                                               // 56
    t.Scaled(P::BuffDamagePerSecond, F::Float, c.BoostInitialBuffDamagePerSecondByHealth(), u.Damage(),               // 57
             t.ScaledBase(c.BoostInitialBuffDamagePerSecondByHealth(), u.Damage()));
    t.Unit(P::BuffDuration, F::Float, c.BoostInitialBuffDuration(), u.InitialBuffDuration());                         // 58
    t.Card(P::BuffSpeedPercent, F::Percent, c.BoostInitialBuffSpeedPercent());                                        // 59
    t.Card(P::BuffTakingExtraDamagePercent, F::Percent, c.BoostBuffOnAttackTakingExtraDamagePercent());               // 60
    t.Card(P::BuffDamagePercent, F::Percent, c.BoostBuffAssociateDamagePercent());                                    // 61
    t.Card(P::BuffAttackSpeedPercent, F::Percent, c.BoostBuffAssociateAttackSpeedPercent());                          // 62
    return t.Take();
}

// Needs no unit, as both the list and the base come from the card.
std::vector<ZombieCardParametersUtils::BigDoubleRow> ZombieCardParametersUtils::GetBigDoubleParameters(const ZombieCardModel& card) {
    const std::int32_t r = card.Rank();
    // The item stays a big number from the list to the row, so it never passes through single
    // precision.
    const auto row = [r](P label, F format, const std::shared_ptr<BigDoubleList>& list) {
        return BigDoubleRow{label, format, list, list->IsValid() ? (*list)[r] : BigDouble::Zero};
    };
    return {row(P::InDeckBrainsRatePercent, F::Percent, card.BoostInDeckBrainsRatePercent()),
            row(P::InDeckEnergyRate, F::Float, card.BoostInDeckEnergyRate()),
            row(P::InDeckCostEnergyPercent, F::Percent, card.BoostInDeckAllZombieEnergyCostPercent())};
}

namespace {

// One row's value and next value (none: no next), as the info popup or the rank-up window
// shows them.
struct RowValues {
    BigDouble value;
    // InfoValues leaves this empty when there is nothing to show; UpgradeValues fills it in each
    // of its branches.
    std::optional<BigDouble> next;
};

// Take a base of 100, items 0, 10, 25 and a base rank of 1. Rank 0 gives 100 + 10 = 110 and no
// next value. At rank 1 the base already includes the boost, so the value is 100 and the next is
// 100 + (25 - 10) = 115.
RowValues InfoValues(const CardValues& c, FloatList& list, float base) {
    if (c.rank == 0) return {BigDouble(base + list[c.baseRank]), std::nullopt};
    const BigDouble value(base);
    // Item rank + 1 is read before the maximum rank is checked, so the list has to answer for one
    // rank past the maximum.
    const BigDouble next = value + BigDouble(list[c.rank + 1] - list[c.rank]);
    // The sums are compared, not the items, so a step too small to change the value counts as no
    // change. A falling value still gets a next one.
    if (c.atMaxRank || next == value) return {value, std::nullopt};
    return {value, next};
}

// Follows the cases of the float overload, but takes the difference in big numbers too.
RowValues InfoValues(const CardValues& c, ZombieCardParametersUtils::BigDoubleList& list, const BigDouble& base) {
    if (c.rank == 0) return {base + list[c.baseRank], std::nullopt};
    const BigDouble next = base + (list[c.rank + 1] - list[c.rank]);
    if (c.atMaxRank || next == base) return {base, std::nullopt};
    return {base, next};
}

// Rank 0 keeps the bare base as the value and goes to item 1, whatever the base rank is: a base of
// 100 and items 0, 10, 25 give 100 and 110.
RowValues UpgradeValues(const CardValues& c, FloatList& list, float base) {
    const BigDouble value(base);
    if (c.rank == 0) return {value, BigDouble(base + list[1])};
    const BigDouble next = value + BigDouble(list[c.rank + 1] - list[c.rank]);
    return {value, !c.atMaxRank && next != value ? next : value};
}

RowValues UpgradeValues(const CardValues& c, ZombieCardParametersUtils::BigDoubleList& list, const BigDouble& base) {
    if (c.rank == 0) return {base, base + list[1]};
    const BigDouble next = base + (list[c.rank + 1] - list[c.rank]);
    return {base, !c.atMaxRank && next != base ? next : base};
}

// make is called with both row types, so it must accept either. The tables read the rank again for
// their bases, so the card must not change during the call.
template <class MakeWidget>
std::vector<hm::ui::WidgetPtr> BuildRows(const ZombieCardModel& card, const UnitModel& unit, MakeWidget make) {
    const CardValues values = ReadCard(card);
    std::vector<hm::ui::WidgetPtr> rows;
    // The filter has to come before make, which indexes the list without a check of its own.
    for (const FloatRow& row : ZombieCardParametersUtils::GetFloatParameters(card, unit))
        if (row.list->IsValid()) rows.push_back(make(values, row));
    for (const auto& row : ZombieCardParametersUtils::GetBigDoubleParameters(card))
        if (row.list->IsValid()) rows.push_back(make(values, row));
    return rows;
}

}  // namespace

std::vector<hm::ui::WidgetPtr> ZombieCardParametersUtils::GetParametersWidgets(const ZombieCardModel& card, const UnitModel& unit) {
    // The auto row lets one lambda serve both tables: the type of row.list and row.base selects
    // the InfoValues overload.
    return BuildRows(card, unit, [](const CardValues& c, const auto& row) -> hm::ui::WidgetPtr {
        const RowValues values = InfoValues(c, *row.list, row.base);
        auto widget = std::make_shared<BoostParameterWidget>(row.label, row.format, values.value);
        widget->NextValue = values.next;
        return widget;
    });
}

std::vector<hm::ui::WidgetPtr> ZombieCardParametersUtils::GetUpgradeParametersWidgets(const ZombieCardModel& card,
                                                                                       const UnitModel& unit) {
    return BuildRows(card, unit, [](const CardValues& c, const auto& row) -> hm::ui::WidgetPtr {
        const RowValues values = UpgradeValues(c, *row.list, row.base);
        // value_or just unwraps the optional here, since UpgradeValues sets a next value even when
        // nothing changes.
        return std::make_shared<UpgradeBoostParameterWidget>(row.label, row.format, values.value, values.next.value_or(values.value));
    });
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
