// The parameter rows of a zombie card: which boosts give a row, in which order and with which
// label, and the values now and after the next rank that the info popup and the rank-up window
// show, on card and unit models made in code.
#include "ui/features/cards/ZombieCardParametersUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/meta/progression/CardTestKit.h"
#include "ui/features/parameters/BoostParameterWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::testing::CardRow;
using ECS::Code::testing::Floats;
using ECS::Code::Units::UnitDef;
using ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;
using ECS::Code::ZombieCollection::ZombieCardDef;
using P = BoostParameterType;

// One row as a widget shows it.
struct Row {
    P label;
    UpgradeBoostDescriptionFormat format;
    double value;
    // Empty when the info popup has no next value to show; the rows read from the rank-up window
    // fill it in every case.
    std::optional<double> next;
};

// A test calls Make first and then reads the rows back as plain structs, so expectations compare
// labels and numbers, not widgets. Make may run again within one test; the rows then come from the
// newer models.
class ZombieCardParameters : public ECS::Code::testing::CardTest {
protected:
    // A card "Zombie" of rank `rank` (base rank 1, maximum 5) over a zombie with `unit`'s stats.
    void Make(ZombieCardDef row, UnitDef unit) {
        // The unit takes the card's key, as the readers below look both up under one name. This
        // has to come before the row is moved into the card list.
        unit.key = row.key;
        units_ = &BuildUnits({unit});
        cards_ = &BuildCards({std::move(row)});
    }
    static ZombieCardDef Card(std::int32_t rank) { return CardRow("Zombie", ECS::Code::ZombieCollection::ZombieCardRarity::Common, rank); }
    static UnitDef Unit(float health = 100, float damage = 10) {
        UnitDef unit;
        unit.category = "zombie";
        unit.baseHealth = health;
        unit.baseDamage = damage;
        return unit;
    }

    // The cast is to a reference, so a widget of another type throws std::bad_cast and fails the
    // test instead of dropping out of the list.
    std::vector<Row> InfoRows() const {
        std::vector<Row> rows;
        for (const auto& widget : ZombieCardParametersUtils::GetParametersWidgets(cards_->Get("Zombie"), units_->Get("Zombie"))) {
            const auto& row = dynamic_cast<const BoostParameterWidget&>(*widget);
            std::optional<double> next;
            if (row.NextValue) next = row.NextValue->ToDoubleUnsafe();
            rows.push_back({row.Parameter, row.Format, row.Value.ToDoubleUnsafe(), next});
        }
        return rows;
    }
    // The rank-up widget holds its next value as a plain number, not an optional, so a card at its
    // top rank still yields one.
    std::vector<Row> UpgradeRows() const {
        std::vector<Row> rows;
        for (const auto& widget : ZombieCardParametersUtils::GetUpgradeParametersWidgets(cards_->Get("Zombie"), units_->Get("Zombie"))) {
            const auto& row = dynamic_cast<const UpgradeBoostParameterWidget&>(*widget);
            rows.push_back({row.Parameter, row.Format, row.Value.ToDoubleUnsafe(), row.NextValue.ToDoubleUnsafe()});
        }
        return rows;
    }
    static std::vector<P> Labels(const std::vector<Row>& rows) {
        std::vector<P> labels;
        for (const Row& row : rows) labels.push_back(row.label);
        return labels;
    }

    // Both stay null until Make has run, so neither row reader can be called before it.
    const ECS::Code::Units::UnitsModel* units_ = nullptr;
    ECS::Code::ZombieCollection::ZombieCardsModel* cards_ = nullptr;
};

void ExpectRow(const Row& row, P label, double value, std::optional<double> next, const std::string& what) {
    EXPECT_EQ(row.label, label) << what;
    EXPECT_NEAR(row.value, value, 1e-3) << what;
    // An ASSERT in a helper leaves only the helper, not the test. It is needed here because the
    // next step dereferences the row's optional.
    ASSERT_EQ(row.next.has_value(), next.has_value()) << what;
    if (next) {
        EXPECT_NEAR(*row.next, *next, 1e-3) << what;
    }
}

// The unit's health already holds the boost of its current rank, so a row adds only the step: at
// rank 2 the formula gives 20 now and 30 next, and 120 + (30 - 20) = 130. A card of rank 0 has no
// boost yet: 100 + 10 = 110 is the popup's value, but the next value in the rank-up window.
TEST_F(ZombieCardParameters, TheHealthRowShowsTheGainOfTheNextRankUntilTheTopRank) {
    struct Case {
        std::int32_t rank;
        float health;
        double infoValue;
        std::optional<double> infoNext;
        double upgradeValue, upgradeNext;
        const char* what;
    };
    const Case cases[] = {
        {2, 120, 120, 130, 120, 130, "rank 2 of 5: one step of n * 10 more"},
        {5, 120, 120, std::nullopt, 120, 120, "at the top rank: no next value, the rank-up row shows the value twice"},
        {0, 100, 110, std::nullopt, 100, 110, "not revealed: the value it will have at its base rank"},
    };
    for (const Case& c : cases) {
        // Make takes the card by move, so each case builds its own.
        ZombieCardDef card = Card(c.rank);
        card.boostUnitHealth = Floats({"n * 10"});
        Make(std::move(card), Unit(c.health));
        const std::vector<Row> info = InfoRows(), upgrade = UpgradeRows();
        // The sizes are asserted first because the checks below index element 0.
        ASSERT_EQ(info.size(), 1u) << c.what;
        ASSERT_EQ(upgrade.size(), 1u) << c.what;
        EXPECT_EQ(info[0].format, UpgradeBoostDescriptionFormat::Int) << c.what;
        ExpectRow(info[0], P::Health, c.infoValue, c.infoNext, c.what);
        ExpectRow(upgrade[0], P::Health, c.upgradeValue, c.upgradeNext, c.what);
    }
}

TEST_F(ZombieCardParameters, OnlyBoostsWithAnExpressionGiveARowEvenWhenTheZombieHasTheStat) {
    ZombieCardDef card = Card(1);
    card.boostUnitDamage = Floats({"n"});
    // The unit has health as well as damage, but only the damage formula is set, so a single label
    // proves that a stat by itself adds no row.
    Make(std::move(card), Unit(/*health=*/500));
    EXPECT_EQ(Labels(InfoRows()), std::vector<P>{P::Damage}) << "no Health row without a health boost";
}

TEST_F(ZombieCardParameters, LabelsFollowTheZombie) {
    {
        ZombieCardDef card = Card(1);
        card.boostUnitDamage = Floats({"n"});
        UnitDef unit = Unit();
        // The radius is what sets this case apart from the previous test, where the same damage
        // formula gives the label Damage.
        unit.attackDamageRadius = 0.5f;
        Make(std::move(card), unit);
        EXPECT_EQ(Labels(InfoRows()), std::vector<P>{P::AreaDamage}) << "a zombie that hits an area";
    }
    struct Case {
        const char* buff;
        P label;
    };
    // Two buffs have a label of their own; an empty name and a buff without its own label both
    // fall back to the general one.
    for (const Case& c : {Case{"Zombie_Frozen", P::SlowdownDuration}, Case{"Zombie_Toxic", P::PlagueDuration},
                          Case{"", P::BuffOnDamageDuration}, Case{"Human_Shock", P::BuffOnDamageDuration}}) {
        ZombieCardDef card = Card(1);
        card.boostBuffOnDamageDuration = Floats({"0.2 * n"});
        UnitDef unit = Unit();
        unit.buffOnDamage = c.buff;
        Make(std::move(card), unit);
        EXPECT_EQ(Labels(InfoRows()), std::vector<P>{c.label}) << "on-damage buff '" << c.buff << "'";
    }
}

TEST_F(ZombieCardParameters, AScaledRowMultipliesTheStepByTheZombiesStat) {
    ZombieCardDef card = Card(2);
    card.boostSpawnedUnitOnDeadHealth = Floats({"n * 5"});
    // With health 200 one percent is 2, so the scaled step of 10 cannot be mistaken for the
    // formula's own step of 5.
    Make(std::move(card), Unit(/*health=*/200));
    const std::vector<Row> info = InfoRows(), upgrade = UpgradeRows();
    ASSERT_EQ(info.size(), 1u);
    // d = 5; base = 10 x 0.01 x 200; next = base + (3 x 5 - 2 x 5) x 0.01 x 200.
    ExpectRow(info[0], P::SpawnedUnitOnDeadHealth, 20, 30, "info");
    ExpectRow(upgrade[0], P::SpawnedUnitOnDeadHealth, 20, 30, "rank-up");
    EXPECT_EQ(info[0].format, UpgradeBoostDescriptionFormat::Float);

    ZombieCardDef losing = Card(2);
    // The formula gives -4 at rank 2 and -6 at rank 3; one percent of damage 50 is 0.5, hence -2
    // and -3. Scaling by the health of 100 would give -4 and -6 instead.
    losing.boostSpawnedUnitOnDeadDamage = Floats({"-2 * n"});
    Make(std::move(losing), Unit(/*health=*/100, /*damage=*/50));
    const std::vector<Row> negative = InfoRows();
    ASSERT_EQ(negative.size(), 1u);
    // d = -2: the step is written into the row's formula and still reads back.
    ExpectRow(negative[0], P::SpawnedUnitOnDeadDamage, -2, -3, "a negative step");
}

TEST_F(ZombieCardParameters, RowsKeepTableOrderFloatRowsFirstAndMayShareALabel) {
    ZombieCardDef card = Card(1);
    card.boostBuffAssociateDamagePercent = Floats({"n"});          // row 61
    card.boostBuffSelfOnAttackDamage = Floats({"n"});              // row 50
    card.boostBuffSelfOnKillDamage = Floats({"n"});                // row 46
    card.boostInDeckEnergyRate = ECS::Code::testing::Bigs({"n"});  // big-number row 64
    card.boostInDeckAllZombieDamagePercent = Floats({"2 * n"});    // row 29
    Make(std::move(card), Unit());
    EXPECT_EQ(Labels(InfoRows()), (std::vector<P>{P::InDeckDamagePercent, P::BuffDamagePercent, P::BuffDamagePercent,
                                                  P::BuffDamagePercent, P::InDeckEnergyRate}));
    // Both lists keep their full length although this card sets four float boosts and one
    // big-number boost, so rows without a formula are left out only when the widgets are made.
    EXPECT_EQ(ZombieCardParametersUtils::GetFloatParameters(cards_->Get("Zombie"), units_->Get("Zombie")).size(), 62u);
    EXPECT_EQ(ZombieCardParametersUtils::GetBigDoubleParameters(cards_->Get("Zombie")).size(), 3u);
}

TEST_F(ZombieCardParameters, ACardBoostRowShowsTheCardsOwnValueAndStep) {
    ZombieCardDef card = Card(3);
    card.boostInDeckAllZombieDamagePercent = Floats({"2 * n"});
    card.boostInDeckBrainsRatePercent = ECS::Code::testing::Bigs({"5 * n"});
    Make(std::move(card), Unit());
    const std::vector<Row> info = InfoRows();
    ASSERT_EQ(info.size(), 2u);
    // No unit stat enters here: the formula is read at ranks 3 and 4, so 2 x 3 = 6 and 2 x 4 = 8,
    // and the big-number row gives 15 and 20 the same way.
    ExpectRow(info[0], P::InDeckDamagePercent, 6, 8, "float card row at rank 3");
    ExpectRow(info[1], P::InDeckBrainsRatePercent, 15, 20, "big-number card row at rank 3");
    EXPECT_EQ(info[0].format, UpgradeBoostDescriptionFormat::Percent);
}

TEST(ZombieCardFormulaNumber, NumbersAreWrittenWithAPointWhateverTheirSize) {
    EXPECT_EQ(ZombieCardParametersUtils::FormulaNumber(5), "5");
    EXPECT_EQ(ZombieCardParametersUtils::FormulaNumber(0.25f), "0.25");
    // The brackets keep the minus sign with its number when the text follows another operator in a
    // formula.
    EXPECT_EQ(ZombieCardParametersUtils::FormulaNumber(-1.5f), "(-1.5)");
    // Default stream output would write this value with an exponent. The digits themselves are not
    // compared.
    EXPECT_EQ(ZombieCardParametersUtils::FormulaNumber(1e-6f).find('e'), std::string::npos);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
