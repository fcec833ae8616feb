/*
 * Checks how card formulas reach the stats of units, buffs, energy costs and currency rates. Each
 * test describes rows, and Start builds the unit, buff and card models from them and then runs the
 * initializer, which registers boosts in process-wide registries. After that the tests change
 * ranks or the deck through the card model and read the boosted values back from the other models.
 * Expected values are written as the sums that produce them, with percentages scaled by 0.01f. The
 * later tests cover missing rows, a second start in the same process and how often values are
 * recomputed.
 */
#include "meta/progression/ZombieCardBoostsInitializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "platform/reactive/Computed.h"
#include "tests/meta/progression/CardTestKit.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
namespace {

using testing::Bigs;
using testing::CardRow;
using testing::Floats;
using Units::UnitDef;
using Units::UnitModel;

// Sets both category and behaviour to "zombie"; tests that need a unit outside the all-zombie
// boosts build a UnitDef with category "human" instead.
UnitDef Zombie(std::string key, float damage = 10, float health = 40) {
    return UnitDef{
        .key = std::move(key), .category = "zombie", .behaviour = "zombie", .baseHealth = health, .baseDamage = damage};
}

// The unit and buff pointers only refer to models that the base fixtures build, while the
// initializer is owned here. Calling Start again repoints them and replaces the initializer.
class ZombieCardBoostsInitializerTest : public testing::CardTest {
protected:
    // Unit, buff and card tables; the initializer registers every card's boosts.
    ZombieCardsModel& Start(std::vector<UnitDef> units, std::vector<ZombieCardDef> cardRows,
                            std::vector<Units::UnitBuffDef> buffRows = {}) {
        units_ = &BuildUnits(std::move(units));
        buffs_ = &BuildBuffs(std::move(buffRows));
        ZombieCardsModel& cards = BuildCards(std::move(cardRows));
        initializer_ = std::make_unique<ZombieCardBoostsInitializer>(
            *units_, cards, ZombieCardBoostsInitializer::IndexIn(currencies), *buffs_);
        // Registration happens here and not in the constructor, so on a second Start the
        // assignment above has already destroyed the previous initializer and its boosts do not
        // mix with the new ones. If this throws, the models and the initializer are already stored
        // and a test can still read them.
        initializer_->OnAwake();
        return cards;
    }
    const UnitModel& Unit(const std::string& key) const { return units_->Get(key); }
    const Units::UnitsModel& Units() const { return *units_; }
    const Units::UnitBuffsModel& Buffs() const { return *buffs_; }
    ZombieCardBoostsInitializer& Initializer() { return *initializer_; }

    testing::FakeCurrencies currencies;

private:
    Units::UnitsModel* units_ = nullptr;
    Units::UnitBuffsModel* buffs_ = nullptr;
    std::unique_ptr<ZombieCardBoostsInitializer> initializer_;
};

TEST_F(ZombieCardBoostsInitializerTest, InDeckBoostsFollowDeckMembership) {
    // At rank 3 the in-deck list gives 10 * 3 = 30 percent to all zombies, while the constant "1"
    // goes to this card's own unit whether or not the card is in the deck.
    auto horde = CardRow("b", ZombieCardRarity::Common, 3);
    horde.boostInDeckAllZombieDamagePercent = Floats({"10 * n"});
    horde.boostUnitDamage = Floats({"1"});
    ZombieCardsModel& cards =
        Start({Zombie("a", 10), Zombie("b", 20), UnitDef{.key = "h", .category = "human", .baseDamage = 5}},
              {CardRow("a", ZombieCardRarity::Common, 1), horde, CardRow("h")});
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 10) << "a card outside the deck gives no in-deck boost at any rank";
    EXPECT_FLOAT_EQ(Unit("b").Damage(), 21) << "its rank boosts still raise its own unit";

    cards.AddCardToDeck(cards.Get("b"));
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 13);
    // The flat boost is added before the percentage: (20 + 1) * 1.3 = 27.3. The other order would
    // give 27.
    EXPECT_FLOAT_EQ(Unit("b").Damage(), 27.3f);
    EXPECT_FLOAT_EQ(Unit("h").Damage(), 5) << "only zombies";

    cards.Get("b").Def().points->SetValue(100);
    // Upgrade spends points, so they are set first; 100 is more than this step costs.
    cards.Get("b").Upgrade();  // rank 4: +40 %
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 14);

    cards.RemoveCardFromDeck(cards.Get("b"));
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 10);
    EXPECT_FLOAT_EQ(Unit("b").Damage(), 21);
}

TEST_F(ZombieCardBoostsInitializerTest, AnInDeckCardChangesTheEnergyCostOfEveryZombieCard) {
    auto cheap = CardRow("a", ZombieCardRarity::Common, 1, 100);
    // A negative percentage lowers the cost: at rank 1 the list gives -10, so 100 falls to about
    // 90 and the other zombie card's 50 to about 45, although that card has rank 0 and is not in
    // the deck.
    cheap.boostInDeckAllZombieEnergyCostPercent = Bigs({"-10 * n"});
    ZombieCardsModel& cards =
        Start({Zombie("a"), Zombie("b"), UnitDef{.key = "h", .category = "human"}},
              {cheap, CardRow("b", ZombieCardRarity::Common, 0, 50), CardRow("h", ZombieCardRarity::Common, 0, 20)});
    cards.AddCardToDeck(cards.Get("a"));
    // The boosts scale by the float 0.01f, which differs from the double 0.01 by more than
    // EXPECT_DOUBLE_EQ allows. Widening the same float keeps the expected values exact.
    const double percent = static_cast<double>(0.01f);
    EXPECT_DOUBLE_EQ(cards.Get("a").EnergyCost().ToDoubleUnsafe(), 100 - 100 * 10 * percent);
    EXPECT_DOUBLE_EQ(cards.Get("b").EnergyCost().ToDoubleUnsafe(), 50 - 50 * 10 * percent);
    EXPECT_DOUBLE_EQ(cards.Get("h").EnergyCost().ToDoubleUnsafe(), 20) << "a card whose unit is no zombie";

    // The cost falls with the card's rank.
    cards.Get("a").Def().points->SetValue(10);
    // The 10 points pay exactly for the first step above the base rank, 10 + 10 * 0. Rank 2
    // doubles the reduction to 20 percent.
    cards.Get("a").Upgrade();
    EXPECT_DOUBLE_EQ(cards.Get("a").EnergyCost().ToDoubleUnsafe(), 100 - 100 * 20 * percent);
    EXPECT_DOUBLE_EQ(cards.Get("b").EnergyCost().ToDoubleUnsafe(), 50 - 50 * 20 * percent);
}

TEST_F(ZombieCardBoostsInitializerTest, ComputedBoostsReadTheListAtRankZeroAndTheBoostedStat) {
    auto card = CardRow("a");  // rank 0: not revealed
    card.boostUnitDamage = Floats({"5 * n"});
    card.boostUnitSplashDamage = Floats({"10 + 10 * n"});
    ZombieCardsModel& cards = Start({Zombie("a", 10)}, {card});
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 10) << "level-form boosts give nothing at rank 0";
    // The splash list is read even at rank 0, where 10 + 10 * 0 gives 10 percent, and 10 percent
    // of the damage of 10 is 1.
    EXPECT_FLOAT_EQ(Unit("a").SplashDamage(), 10 * 10 * 0.01f);

    // Adding no points is enough to reveal the card and lift it from rank 0 to 1. Damage becomes
    // 10 + 5 = 15, and splash takes 20 percent of that boosted value, which is 3.
    cards.Get("a").AddPoints(0);  // revealed at rank 1
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 15);
    EXPECT_FLOAT_EQ(Unit("a").SplashDamage(), 15 * 20 * 0.01f) << "a share of the damage as boosted now";
}

TEST_F(ZombieCardBoostsInitializerTest, AllResistsRaiseTheSixResistsAndMeleeTakesItsOwnToo) {
    auto card = CardRow("a", ZombieCardRarity::Common, 1);
    card.boostAllResists = Floats({"5"});
    card.boostMeleeDamageResist = Floats({"2"});
    auto unit = Zombie("a");
    // A base value of its own shows that the boost is added to the unit's resist and does not
    // replace it: 60 + 5 = 65.
    unit.fireDamageResist = 60;
    Start({unit}, {card});
    const UnitModel::UnitAttackResist& resist = Unit("a").AttackResist();
    // The shared 5 and the melee list's own 2 add up.
    EXPECT_FLOAT_EQ(resist.Melee(), 7);
    for (float value : {resist.Range(), resist.Explosion(), resist.Poison(), resist.Freeze()})
        EXPECT_FLOAT_EQ(value, 5);
    EXPECT_FLOAT_EQ(resist.Fire(), 65);
}

TEST_F(ZombieCardBoostsInitializerTest, TargetsReachTheSummonedAndLeftBehindUnitsAndTheBuffs) {
    auto card = CardRow("n", ZombieCardRarity::Common, 2);
    card.boostSummonUnitDamage = Floats({"50"});
    card.boostSpawnedUnitOnDeadHealth = Floats({"25"});
    card.boostBuffOnAttackDamagePerSecondByDamage = Floats({"10"});
    card.boostBuffAssociateAllResists = Floats({"3 * n"});
    auto necro = Zombie("n", 20, 100);
    // The card only holds formulas; these keys in its unit's row decide which other units and
    // buffs they apply to.
    necro.summonType = "s";
    necro.spawnUnitOnDead = "d";
    necro.buffOnDamage = "poison";
    necro.buffAssociate = "aura";
    ZombieCardsModel& cards = Start({necro, Zombie("s", 4, 10), Zombie("d", 4, 10)}, {card},
                                    {Units::UnitBuffDef{.key = "poison", .baseDamagePerSecond = 1},
                                     Units::UnitBuffDef{.key = "aura", .baseAllResists = 2}});
    // The bonus is a share of the summoner's damage, not of the summoned unit's: 4 + 50 percent of
    // 20 = 14. Health below works the same way, 10 + 25 percent of 100 = 35.
    EXPECT_FLOAT_EQ(Unit("s").Damage(), 4 + 20 * 50 * 0.01f);
    EXPECT_FLOAT_EQ(Unit("d").Health(), 10 + 100 * 25 * 0.01f);
    // Only a health list was set for the unit left behind, so its damage keeps the base value.
    EXPECT_FLOAT_EQ(Unit("d").Damage(), 4);
    const Units::UnitBuffsModel& buffs = Buffs();
    // The buff also draws on the damage of the unit that carries its key: 1 + 10 percent of 20 =
    // 3.
    EXPECT_FLOAT_EQ(buffs.Get("poison").CurrentDamagePerSecond(), 1 + 20 * 10 * 0.01f);
    EXPECT_FLOAT_EQ(buffs.Get("aura").CurrentAllResists(), 2) << "the associate buff is an in-deck boost";
    cards.AddCardToDeck(cards.Get("n"));
    // In the deck at rank 2 the list adds 3 * 2 to the base of 2.
    EXPECT_FLOAT_EQ(buffs.Get("aura").CurrentAllResists(), 8);
}

TEST_F(ZombieCardBoostsInitializerTest, OnlyValidListsAndFoundTargetsRegister) {
    // Every one of the 65 lists has a formula.
    auto full = [](std::string key) {
        ZombieCardDef row = CardRow(std::move(key), ZombieCardRarity::Common, 1);
// The kind is pasted into the list's type name, so each field gets a list of its own type with the
// formula "n".
#define HM_FILL(kind, field, property) row.field = testing::ListOf<ZombieCardDef::kind##List>({"n"});
        HM_ZOMBIE_CARD_BOOST_LISTS(HM_FILL)
#undef HM_FILL
        return row;
    };
    auto keyed = Zombie("k");
    keyed.summonType = keyed.spawnUnitOnDead = "z";
    // All seven buff keys name the same row, so one buff is the target for every buff group and
    // the groups still count separately.
    keyed.buffSelfOnKill = keyed.buffSelfOnAttack = keyed.buffAssociate = keyed.buffAssociateOnAttack = "buff";
    keyed.buffRandomAssociate = keyed.buffOnDamage = keyed.initialBuff = "buff";
    auto missing = Zombie("m");
    // Unit and buff keys that name no row are passed over without an error, unlike a missing
    // currency row or a card without a unit, which throw in the tests below.
    missing.summonType = "nobody";
    missing.buffOnDamage = "nothing";
    struct Case {
        const char* name;
        UnitDef unit;
        std::function<ZombieCardDef()> card;
        std::size_t registered;
    };
    // The counts are of registrations, not of lists, so 70 can exceed the 65 lists:
    // boostAllResists alone reaches six resists. The own groups add up as 24 + 4 + 9 + 2 + 8 + 2 =
    // 49, and the targets add 2 + 2 + 17 = 21.
    const std::vector<Case> cases = {
        {"no formulas", Zombie("z"), [] { return CardRow("z"); }, 0},
        // own 24, features 4, resists 9, return 2, all-zombie 8 (itself), income 2
        {"a unit without keys: its own groups only", Zombie("z"), [&] { return full("z"); }, 49},
        {"keys naming no row", missing, [&] { return full("m"); }, 49},
        {"every target found: + summoned 2, left behind 2, buffs 17", keyed, [&] { return full("k"); }, 70},
    };
    for (const Case& c : cases) {
        Boosts::ResetBoostRegistriesForTests();
        std::vector<UnitDef> units = {c.unit};
        // Supplies the unit that the keyed case summons and leaves behind, unless the case's unit
        // already is "z", which would repeat the key. It has no card and adds nothing to the
        // count: the case with unknown keys stays at 49.
        if (c.unit.key != "z") units.push_back(Zombie("z"));
        Start(units, {c.card()}, {Units::UnitBuffDef{.key = "buff"}});
        EXPECT_EQ(Boosts::RegisteredBoostCount(), c.registered) << c.name;
    }
}

TEST_F(ZombieCardBoostsInitializerTest, IncomeBoostsSitAtTheCurrencyRowsAndNeedThem) {
    using namespace Currencies::Components;
    using Skerrow::Numeric::BigDouble;
    auto card = CardRow("a", ZombieCardRarity::Common, 2);
    card.boostInDeckEnergyRate = Bigs({"0.5 * n"});
    card.boostInDeckBrainsRatePercent = Bigs({"5 * n"});
    ZombieCardsModel& cards = Start({Zombie("a")}, {card});
    // Takes the currency's row index, not its key: in the fake table Energy is 0, Blood 1 and
    // Brains 2. It starts from 1 so that both an added amount and a percentage show.
    auto rate = [](std::int32_t row) {
        BigDouble value(1.0);
        Boosts::BigDoubleBoost::ApplyAdditive<CurrencyRateAdditiveBoostMarker>(row, value);
        Boosts::BigDoubleBoost::ApplyMultiplicativePercent<CurrencyRatePercentBoostMarker>(row, value);
        return value.ToDoubleUnsafe();
    };
    EXPECT_DOUBLE_EQ(rate(0), 1);
    cards.AddCardToDeck(cards.Get("a"));
    // At rank 2 the Energy list adds 0.5 * 2 = 1 to the starting 1. The Brains list gives 5 * 2 =
    // 10 percent.
    EXPECT_DOUBLE_EQ(rate(0), 2) << "Energy";
    EXPECT_DOUBLE_EQ(rate(1), 1) << "Blood";
    EXPECT_DOUBLE_EQ(rate(2), 1 + 10 * static_cast<double>(0.01f)) << "Brains";

    // A missing currency row stops the initializer; what it registered stays.
    Boosts::ResetBoostRegistriesForTests();
    currencies.rows.erase("Brains");
    // This card has no income formula at all, yet the missing row still throws, so the currency
    // rows are needed whatever the cards contain.
    auto damage = CardRow("a", ZombieCardRarity::Common, 1);
    damage.boostUnitDamage = Floats({"1"});
    try {
        Start({Zombie("a")}, {damage});
        ADD_FAILURE() << "no Brains row";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Key 'Brains' not exist in TabrelTableModel 'Currencies'");
    }
    // 10 + 1 = 11 shows that the unit boosts were registered before the currency lookup failed.
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 11);
}

TEST_F(ZombieCardBoostsInitializerTest, ACardWithoutAUnitStopsTheInitializer) {
    try {
        // The valid card "a" does not help: one card whose key has no unit row makes the whole
        // start throw.
        Start({Zombie("a")}, {CardRow("a"), CardRow("ghost")});
        ADD_FAILURE() << "no unit 'ghost'";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Key 'ghost' not exist in TabrelTableModel 'Units'");
    }
}

// Two runs in one process, as two boots: the second builds its models and initializer anew and
// the first run's go, its cards and units freed. The saved deck still holds "b".
TEST_F(ZombieCardBoostsInitializerTest, ASecondRunReadsOnlyItsOwnCards) {
    // Returns a pointer because each run replaces the card model; the one from the first run must
    // not be used after the second.
    const auto run = [&] {
        auto horde = CardRow("b", ZombieCardRarity::Common, 3);
        horde.boostInDeckAllZombieDamagePercent = Floats({"10 * n"});
        horde.boostUnitSplashDamage = Floats({"10"});
        return &Start({Zombie("a", 10), Zombie("b", 20)}, {CardRow("a", ZombieCardRarity::Common, 1), horde});
    };
    ZombieCardsModel* cards = run();
    cards->AddCardToDeck(cards->Get("b"));
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 13);
    const std::size_t oneRun = Boosts::RegisteredBoostCount();

    cards = run();
    // The second run adds no card to the deck, but "b" is still there because the deck variable
    // belongs to the fixture and outlives both models.
    EXPECT_EQ(Boosts::RegisteredBoostCount(), oneRun) << "the first run's boosts went with its initializer";
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 13) << "one in-deck boost, not the first run's as well";
    // The damage as boosted is 20 * 1.3 = 26, and splash is 10 percent of it.
    EXPECT_FLOAT_EQ(Unit("b").SplashDamage(), 26 * 10 * 0.01f);
    // A deck change would make a first-run in-deck rank recompute over its freed card.
    cards->RemoveCardFromDeck(cards->Get("b"));
    // Runs the deck's callbacks and the recompute, which is when anything still tied to the first
    // run's cards would be evaluated.
    EndFrame();
    EXPECT_FLOAT_EQ(Unit("a").Damage(), 10);
    EXPECT_FLOAT_EQ(Unit("b").SplashDamage(), 20 * 10 * 0.01f);
}

TEST_F(ZombieCardBoostsInitializerTest, NothingIsRecomputedInAFrameWithoutAChange) {
    std::vector<UnitDef> units;
    std::vector<ZombieCardDef> rows;
    for (int i = 0; i < 6; ++i) {
        const std::string key = "z" + std::to_string(i);
        units.push_back(Zombie(key));
        auto row = CardRow(key, ZombieCardRarity::Common, 2);
        row.boostInDeckAllZombieDamagePercent = Floats({"5 * n"});
        row.boostInDeckAllZombieSpeedPercent = Floats({"n"});
        rows.push_back(row);
    }
    // Set before Start so that the models come up with this deck and it does not count as a change
    // later.
    deck->SetValue({"z0", "z1"});
    ZombieCardsModel& cards = Start(units, rows);
    std::size_t reads = 0;
    // Reads damage and speed of every unit, so a change to any of them makes it stale, and the
    // counter shows how often it really ran.
    hm::reactive::Computed<float> battle(hm::reactive::Lifetime::Eternal(), [&] {
        ++reads;
        float sum = 0;
        for (const UnitModel* unit : Units().Values()) sum += unit->Damage() + unit->Speed();
        return sum;
    });
    (void)battle.Value();
    const std::size_t levels = Initializer().InDeckRankComputations();
    // Each card has two in-deck lists but its rank is computed once, so the lists share it: 6
    // computations, not 12.
    EXPECT_EQ(levels, 6u) << "each card's in-deck rank once";

    for (int frame = 0; frame < 3; ++frame) {
        EndFrame();
        (void)battle.Value();
    }
    EXPECT_EQ(Initializer().InDeckRankComputations(), levels);
    EXPECT_EQ(reads, 1u);

    cards.AddCardToDeck(cards.Get("z4"));
    EndFrame();
    (void)battle.Value();
    // All six ranks depend on the deck as a whole, so even cards whose membership did not change
    // are computed again.
    EXPECT_EQ(Initializer().InDeckRankComputations(), levels + 6) << "a deck change: each in-deck rank once more";
    EXPECT_EQ(reads, 2u);
    // Three cards in the deck give 5 * 2 = 10 percent each, and the 30 percent also reaches "z5",
    // which is outside it.
    EXPECT_FLOAT_EQ(Unit("z5").Damage(), 10 * 1.3f);

    // A rank-up of a card outside the deck touches no in-deck rank.
    cards.Get("z5").Def().points->SetValue(100);
    cards.Get("z5").Upgrade();
    EndFrame();
    EXPECT_EQ(Initializer().InDeckRankComputations(), levels + 6);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
