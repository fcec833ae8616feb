// Upgrades: the boosts a row's rank drives, the per-frame recompute, buying (and the refused and
// failed purchases), the availability flags, the automatic purchase and the per-rank
// construction requirement.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/meta/upgrades/UpgradeTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {
namespace {

using Skerrow::Numeric::BigDouble;
using namespace Units::Components;

// Tests here follow one pattern: build rows with Upgrade, change the fields that matter, call
// Start, advance a frame, then act and read the result through Get, the flags or the boost
// helpers.
class UpgradesTest : public testing::UpgradeTest {};

// Uses one row for unit boosts through a group and another for the remaining targets, then changes
// their ranks and reads the boosts at each target's index.
TEST_F(UpgradesTest, TheRankIsTheLevelOfEveryBoostTheRowDrives) {
    UpgradeDefComponent horde = Upgrade("Horde_Claws");
    // The prefix makes the rest of the key a group name, so a single row reaches both Zombie and
    // Zombie_Toxic while Civilian stays out.
    horde.unitKey = "GROUP:Horde";
    horde.boostUnitDamage = Floats({"100", "2 * n"});  // level 0 holds 100: rank 0 must still give 0
    horde.boostUnitSpeedPercent = Floats({"3 * n"});
    horde.boostUnitAttackSpeed = Floats({"9"});  // a description-only list
    UpgradeDefComponent everything = Upgrade("Everything", "Brains");
    everything.buffKey = "Zombie_Toxic";
    everything.currencyKey = "Bones";
    everything.offlineRewardCurrencyKey = "Blood_Bank";
    everything.boostBuffDamagePerSecond = Floats({"0.5 * n"});
    everything.boostCurrencyLimitPercent = Bigs({"10 * n"});
    everything.boostOfflineRewardRatePercent = Bigs({"15 * n"});
    everything.boostBoneCollectorCapacity = Bigs({"5 * n"});
    everything.boostChanceBrainsRecover = Floats({"2 * n"});
    everything.boostChanceZombieBecome = Floats({"3 * n"});
    Start({horde, everything});
    Frame();

    EXPECT_EQ(FloatAt<UnitDamageAdditiveBoostMarker>(kZombie), 0.0f) << "rank 0 boosts nothing";
    // No frame runs between this and the checks below, so they also prove that a boost reads the
    // rank live and doesn't wait for a recompute. Level 3 uses the second formula, 2 * 3 = 6.
    Get("Horde_Claws").rank->SetValue(3);
    EXPECT_EQ(FloatAt<UnitDamageAdditiveBoostMarker>(kZombie), 6.0f) << "the list's value at the rank";
    EXPECT_EQ(FloatAt<UnitDamageAdditiveBoostMarker>(kToxic), 6.0f) << "the group expands";
    EXPECT_EQ(FloatAt<UnitDamageAdditiveBoostMarker>(kCivilian), 0.0f);
    EXPECT_EQ(FloatAt<UnitSpeedPercentBoostMarker>(kToxic), 9.0f);
    // The registry itself is checked, not a value, because this list serves the description text
    // and must not create a boost at all.
    EXPECT_EQ(Boosts::FloatBoost::Registry<UnitAttackSpeedAdditiveBoostMarker>::Boosts().size(), 0u);

    Get("Everything").rank->SetValue(2);
    EXPECT_EQ(FloatAt<UnitBuffDamagePerSecondAdditiveBoostMarker>(kToxicBuff), 1.0f);
    // The index is the currency's row, with Energy, Blood and Brains ahead of Bones. At rank 2 the
    // formula gives 10 * 2 = 20.
    EXPECT_EQ(BigAt<Currencies::Components::CurrencyLimitPercentBoostMarker>(3), BigDouble(20)) << "Bones";
    EXPECT_EQ(BigAt<OfflineBank::Components::OfflineRewardRatePercentBoostMarker>(kBloodBank), BigDouble(30));
    // The collector capacity belongs to no table row, so its boost sits at index 0 whatever keys
    // the upgrade names.
    EXPECT_EQ(BigAt<Core::Components::BoneCollectorCapacityAdditiveBoostComponent>(0), BigDouble(10));
    // This is the boost alone, 2 * 2 = 4. The row's base chance of 10 is not part of it.
    EXPECT_EQ(FloatAt<Chances::Components::ChanceBoostMarker>(kBrainsRecover), 4.0f);
    EXPECT_EQ(FloatAt<Chances::Components::ChanceBoostMarker>(kZombieBecome), 6.0f);
}

// Places a broken row between two good ones. The initializer must log the cause, keep the row it
// had already made and create neither the broken row nor the one behind it.
TEST_F(UpgradesTest, AKeyWithoutItsRowStopsTheRowsAfterIt) {
    struct Case {
        const char* name;
        void (*spoil)(UpgradeDefComponent&);
        const char* error;
    };
    const Case cases[] = {
        {"unit", [](UpgradeDefComponent& r) { r.unitKey = "Nobody"; },
         "Key 'Nobody' not exist in TabrelTableModel 'Units'"},
        {"group", [](UpgradeDefComponent& r) { r.unitKey = "GROUP:Mob"; },
         "Key 'Mob' not exist in TabrelTableModel 'UnitGroups'"},
        {"buff", [](UpgradeDefComponent& r) { r.buffKey = "Plague"; },
         "Key 'Plague' not exist in TabrelTableModel 'UnitBuffs'"},
        {"currency", [](UpgradeDefComponent& r) { r.currencyKey = "Gold"; },
         "Key 'Gold' not exist in TabrelTableModel 'Currencies'"},
        {"bank", [](UpgradeDefComponent& r) { r.offlineRewardCurrencyKey = "Vault"; }, "key 'Vault' not exists"},
        {"rank", [](UpgradeDefComponent& r) { r.rank.reset(); }, "Upgrade 'Broken' has no rank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because the cases share one log, and an error left from the previous case could
        // satisfy the check of this one.
        log.Sink().Clear();
        UpgradeDefComponent broken = Upgrade("Broken");
        c.spoil(broken);
        UpgradeDefComponent after = Upgrade("After");
        after.unitKey = "Zombie";
        after.boostUnitHealth = Floats({"n"});
        // From the second case on, this also stops the previous start, which clears its entities
        // and boosts so that the counts below begin at zero.
        Start({Upgrade("Before"), broken, after});
        Frame();
        EXPECT_TRUE(log->ContainsFragment(c.error));
        EXPECT_EQ(world.With<UpgradeDefComponent>().Build().Count(), 1u) << "only the row before it";
        // The last row would have registered a health boost for Zombie, so an empty registry shows
        // that its setup was not reached.
        EXPECT_EQ(Boosts::FloatBoost::Registry<UnitHealthAdditiveBoostMarker>::Boosts().size(), 0u);
    }
}

// The ranks are set before Start, as if they came from a save. The initializer pulls 99 down to
// the row's maxRank of 5 and -4 up to 0, and logs the saved key of each.
TEST_F(UpgradesTest, ASavedRankOutsideTheRowIsClampedOnLoad) {
    UpgradeDefComponent high = Upgrade("High", "Blood", 5);
    high.rank->SetValue(99);
    UpgradeDefComponent low = Upgrade("Low");
    low.rank->SetValue(-4);
    Start({high, low});
    Frame();
    EXPECT_EQ(RankOf("High"), 5);
    EXPECT_EQ(RankOf("Low"), 0);
    EXPECT_TRUE(log->ContainsFragment("Upgrades.High.rank"));
    EXPECT_TRUE(log->ContainsFragment("Upgrades.Low.rank"));
}

// Follows one purchase across the frame border: currency, rank and boost change inside the call,
// while the event and the next price arrive with the following frame.
TEST_F(UpgradesTest, ThePurchaseTakesThePriceRaisesTheRankAndTellsTheNextFrame) {
    UpgradeDefComponent claws = Upgrade("Horde_Claws", "Blood", 5);
    claws.requiredConstruction = "Graveyard";
    claws.unitKey = "Zombie";
    claws.boostUnitDamage = Floats({"2 * n"});
    Start({claws});
    // Must come before the frame, since the compute step reads the construction's rank to decide
    // whether the row is visible.
    SetGraveyard(1);
    Frame();
    ASSERT_TRUE(purchase->CanPurchase("Horde_Claws"));
    EXPECT_EQ(Get("Horde_Claws").currentPrice.Value(), BigDouble(10));

    purchase->Purchase("Horde_Claws");
    EXPECT_EQ(Amount("Blood"), BigDouble(490));
    EXPECT_EQ(RankOf("Horde_Claws"), 1);
    EXPECT_EQ(FloatAt<UnitDamageAdditiveBoostMarker>(kZombie), 2.0f) << "at once";
    // The stored price is still the 10 of the rank just bought. Clearing the row's validity stops
    // a second purchase at that old price before the recompute sets 20.
    EXPECT_FALSE(purchase->CanPurchase("Horde_Claws")) << "invalid until the next recompute";
    EXPECT_FALSE(purchased.IsPublished());
    Frame();
    ASSERT_TRUE(purchased.IsPublished());
    ASSERT_EQ(purchased.BatchedChanges().size(), 1u);
    const UpgradePurchasedEvent::Args& args = purchased.BatchedChanges()[0];
    EXPECT_EQ(args.upgradeKey, "Horde_Claws");
    // The event carries the rank reached by the purchase, not the one held before it.
    EXPECT_EQ(args.upgradeLevel, 1);
    EXPECT_EQ(args.upgradeType, "Blood");
    EXPECT_EQ(args.upgradeConstruction, "Graveyard");
    EXPECT_EQ(Get("Horde_Claws").currentPrice.Value(), BigDouble(20)) << "the next rank's price";
    EXPECT_TRUE(purchase->CanPurchase("Horde_Claws"));
}

// Each case starts from a row that can be bought and spoils one condition. The refusal must log an
// error and leave the rank, the currency and the event untouched.
TEST_F(UpgradesTest, APurchaseThatIsNotAllowedChangesNothing) {
    struct Case {
        const char* name;
        // These lambdas capture the fixture, so a plain function pointer would not do here.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"before the first recompute", [this] { Get("Row").valid = false; }},
        {"hidden", [this] { Get("Row").currentVisible.SetValue(false); }},
        {"bought out", [this] { Get("Row").rank->SetValue(Get("Row").maxRank); }},
        {"too dear", [this] { Get("Row").currentPrice.SetValue(BigDouble(501)); }},
        {"the construction a rank short",
         [this] {
             // With "0:1,2:2" rank 2 asks for construction level 2, and the Graveyard is set to 1.
             // At rank 0 the same level would have been enough.
             Get("Row").rank->SetValue(2);
             SetGraveyard(1);
         }},
    };
    UpgradeDefComponent row = Upgrade("Row");
    row.requiredConstruction = "Graveyard";
    row.requiredConstructionLevels = "0:1,2:2";
    Start({row});
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores a row that can be bought before each case. The frame that follows makes the
        // compute step rewrite validity, price and visibility, which undoes what the last case
        // changed.
        SetGraveyard(3);
        Get("Row").rank->SetValue(0);
        Frame();
        // No frame may run between this and the purchase, because the recompute would overwrite
        // most of the spoiled values.
        c.arrange();
        // Read after the case has been arranged, since some cases change the rank themselves.
        const std::int32_t rank = RankOf("Row");
        log.Sink().Clear();
        EXPECT_FALSE(purchase->CanPurchase("Row"));
        purchase->Purchase("Row");
        EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Failed to purchase upgrade"));
        EXPECT_EQ(RankOf("Row"), rank);
        EXPECT_EQ(Amount("Blood"), BigDouble(500));
        // A purchase is announced one frame later, so checking for the event without this frame
        // would prove nothing.
        Frame();
        EXPECT_FALSE(purchased.IsPublished());
    }
}

// Comparisons with NaN are false, so a check that asks whether the price exceeds the amount lets
// it through. The subtraction is the step that notices, and it must restore the amount and leave
// the rank alone.
TEST_F(UpgradesTest, AFailedSubtractionLeavesRankAndCurrencyAsTheyWere) {
    Start({Upgrade("Nonsense", "Blood", 5, {"0 / 0"})});  // a price that is not a number
    Frame();
    ASSERT_TRUE(purchase->CanPurchase("Nonsense")) << "no comparison says a NaN is dearer";
    purchase->Purchase("Nonsense");
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Failed to subtract currency for upgrade"));
    EXPECT_EQ(RankOf("Nonsense"), 0);
    EXPECT_EQ(Amount("Blood"), BigDouble(500)) << "the amount was put back";
    // A failed attempt also invalidates the row, so it can't be tried again before the next
    // recompute.
    EXPECT_FALSE(Get("Nonsense").valid);
    Frame();
    EXPECT_FALSE(purchased.IsPublished());
}

// Starts without rows, because resolving a type depends on the current location and not on any
// upgrade.
TEST_F(UpgradesTest, TheTypeNamesTheCurrentLocationsCurrency) {
    Start({});
    Frame();
    EXPECT_EQ(purchase->GetCurrencyType("Blood"), "Blood");
    EXPECT_EQ(purchase->GetCurrencyType("Energy"), "Energy");
    EXPECT_EQ(purchase->GetCurrencyType("Gems"), "Gems") << "any other text as it is";
    EXPECT_EQ(purchase->GetCurrencyType(""), "");
    // A location key with no location behind it leaves nothing to resolve the type against, so the
    // call throws and does not fall back to the type's own name.
    locationKey.SetValue("Halloween");
    EXPECT_THROW((void)purchase->GetCurrencyType("Bones"), hm::core::InvalidOperationException);
}

// Blood, Brains and Bones rows take part in the per-frame work. An Energy row is loaded and can be
// looked up, but the compute, availability and automatic purchase steps pass it by.
TEST_F(UpgradesTest, OnlyTaggedRowsAreRecomputedCountedAndBoughtAutomatically) {
    UpgradeDefComponent energy = Upgrade("Energy_Row", "Energy");
    // A price set by hand acts as a marker: the row's formula gives 10 at rank 0, so finding 7
    // after a frame proves that no recompute touched it.
    energy.currentPrice = Skerrow::InlineVariable<BigDouble>(BigDouble(7));
    Start({energy, Upgrade("Bones_Row", "Bones")});
    autoBlood.SetValue(true);
    // Has to be off, because an automatic purchase would clear the validity of the Bones row,
    // which is checked below.
    autoBones.SetValue(false);
    Frame();
    EXPECT_FALSE(Get("Energy_Row").valid) << "never recomputed";
    EXPECT_EQ(Get("Energy_Row").currentPrice.Value(), BigDouble(7)) << "the table's value stays";
    EXPECT_FALSE(Get("Energy_Row").currentVisible.Value());
    EXPECT_EQ(RankOf("Energy_Row"), 0);
    EXPECT_TRUE(Get("Bones_Row").valid);
    EXPECT_TRUE(bonesAvailable.Value());
    EXPECT_TRUE(anyAvailable.Value());
    EXPECT_FALSE(bloodAvailable.Value());
    EXPECT_FALSE(brainsAvailable.Value());
}

// The two answers may differ: CanPurchase ignores visibleInBattle, while the availability flags
// leave out rows that are not shown in battle.
TEST_F(UpgradesTest, AvailabilityCountsOnlyRowsShownInBattle) {
    UpgradeDefComponent hidden = Upgrade("Hidden_In_Battle", "Brains");
    hidden.visibleInBattle = false;
    Start({hidden});
    Frame();
    EXPECT_TRUE(purchase->CanPurchase("Hidden_In_Battle"));
    EXPECT_FALSE(brainsAvailable.Value());
    EXPECT_FALSE(anyAvailable.Value());
    // Changed on the live component, so the next frame picks it up without a new start.
    Get("Hidden_In_Battle").visibleInBattle = true;
    Frame();
    EXPECT_TRUE(brainsAvailable.Value());
    EXPECT_TRUE(anyAvailable.Value());
}

// The scan replaces its choice when a price is lower or equal. With 50, 50, 60 it takes A, then B
// on the tie, and passes C; with three equal prices it ends at C.
TEST_F(UpgradesTest, TheAutoPurchaseBuysTheCheapestAndOnATieTheLastScanned) {
    struct Case {
        const char* name;
        std::vector<std::string> prices;  // of rows A, B, C in scan order
        const char* bought;
    };
    const Case cases[] = {
        {"100 against 80", {"100", "80", "90"}, "B"},
        {"equal prices", {"50", "50", "60"}, "B"},
        {"all equal", {"50", "50", "50"}, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the spending of the previous case, so that each one begins with the same purse.
        Currencies().Get("Blood").SetAmount(BigDouble(500));
        Start({Upgrade("A", "Blood", 5, {c.prices[0]}), Upgrade("B", "Blood", 5, {c.prices[1]}),
               Upgrade("C", "Blood", 5, {c.prices[2]})});
        // The flag is still on from the previous case and would trigger a purchase in the first
        // frame. Turning it off leaves exactly one buying frame for the checks.
        autoBlood.SetValue(false);
        Frame();
        autoBlood.SetValue(true);
        Frame();
        for (const char* key : {"A", "B", "C"}) EXPECT_EQ(RankOf(key), std::string(key) == c.bought ? 1 : 0) << key;
    }
}

// Covers what the automatic purchase skips and how fast it buys: at most one row of each kind in a
// frame, with Bones and Brains able to buy in the same one.
TEST_F(UpgradesTest, TheAutoPurchaseSkipsBoughtOutRowsAndBuysOnePerKindAndFrame) {
    // The cheapest Bones row, but already at its maxRank of 2. If it were still a candidate, it
    // would be chosen over the row priced 5 and nothing would be bought.
    UpgradeDefComponent out = Upgrade("Out", "Bones", 2, {"1"});
    out.rank->SetValue(2);
    UpgradeDefComponent hidden = Upgrade("Not_In_Battle", "Bones", 3, {"5"});
    hidden.visibleInBattle = false;  // plays no part here
    Start({out, hidden, Upgrade("Brainy", "Brains", 3, {"5"})});
    autoBones.SetValue(true);
    autoBrains.SetValue(true);
    Frame();
    EXPECT_EQ(RankOf("Out"), 2);
    EXPECT_EQ(RankOf("Not_In_Battle"), 1);
    EXPECT_EQ(RankOf("Brainy"), 1);
    Frame();
    EXPECT_EQ(RankOf("Not_In_Battle"), 2) << "one a frame";
    // Two purchases at 5 each, 400 - 10 = 390, so the bought-out row was not charged either.
    EXPECT_EQ(Amount("Bones"), BigDouble(390));
}

// The answer is the level of the last entry whose rank is not above the one asked for. In this
// text rank 9 has passed 5:2 but not 10:3, so it needs level 2, and rank -1 lies before the first
// entry and needs 0.
TEST_F(UpgradesTest, TheRequiredConstructionLevelFollowsTheLastEntryReached) {
    const std::string levels = "0:1,5:2,10:3";
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {30, 3}, {-1, 0}};
    for (const auto& [rank, required] : cases)
        EXPECT_EQ(CacheForUpgradeDefComponent::GetRequiredConstructionLevel(levels, rank, "Row"), required) << rank;
    EXPECT_EQ(CacheForUpgradeDefComponent::GetRequiredConstructionLevel("", 7, "Row"), 0);
    EXPECT_EQ(CacheForUpgradeDefComponent::GetRequiredConstructionLevel(" 2 : 4 ", 3, "Row"), 4) << "trimmed";
    // The cache holds one entry per distinct text, so the repeated lookups of the long text count
    // once. The empty text is answered without an entry.
    EXPECT_EQ(CacheForUpgradeDefComponent::CachedCount(), 2u);
}

// The texts cover a trailing comma, an entry without a level, a rank that is no number, too many
// parts, an empty level and a lone comma.
TEST_F(UpgradesTest, ABadRequiredLevelTextThrowsNamingTheRowEveryTimeAndIsNotCached) {
    for (const char* text : {"0:1,", "0:1,5", "a:1", "0:1:2", "0:", ","}) {
        SCOPED_TRACE(text);
        // The second attempt shows that the failure isn't remembered as a result: the same text
        // must throw again and still name the row.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                (void)CacheForUpgradeDefComponent::GetRequiredConstructionLevel(text, 0, "Swift_Rot");
                ADD_FAILURE() << "no error";
            } catch (const hm::core::FormatException& e) {
                EXPECT_NE(std::string(e.what()).find("Row 'Swift_Rot'"), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(CacheForUpgradeDefComponent::CachedCount(), 0u);
}

// Level 1 covers ranks 0 to 4, and from rank 5 the text asks for level 2. Ranks are set directly
// and nothing is bought, so the purse plays no part in the result.
TEST_F(UpgradesTest, ConstructionLevelsGateEachRank) {
    UpgradeDefComponent row = Upgrade("Gated", "Blood", 10, {"1"});
    row.requiredConstruction = "Graveyard";
    row.requiredConstructionLevels = "0:1, 5:2";
    Start({row});
    SetGraveyard(1);
    Frame();
    for (std::int32_t rank = 0; rank < 7; ++rank) {
        Get("Gated").rank->SetValue(rank);
        Frame();
        EXPECT_EQ(purchase->CanPurchase("Gated"), rank < 5) << rank;
    }
    // Tests visibility apart from the level check: an unbuilt construction hides the row itself,
    // while one that is merely too low leaves it refused.
    SetGraveyard(0);
    Get("Gated").rank->SetValue(0);
    Frame();
    EXPECT_FALSE(Get("Gated").currentVisible.Value()) << "not built: hidden";
    // The Graveyard is still at 0 here, so the row can reappear only because a key of blanks
    // counts as no requirement.
    Get("Gated").requiredConstruction = "  ";
    Frame();
    EXPECT_TRUE(Get("Gated").currentVisible.Value()) << "a blank key counts as built";
}

// The search takes the big-number lists first and then the float lists in a fixed order, and stops
// at the first valid one. The value at the given rank and the one after it come from that same
// list.
TEST_F(UpgradesTest, TheDescriptionValueIsTheFirstValidListAtTheRankAndTheNext) {
    UpgradeDefComponent both = Upgrade("Both");
    both.boostUnitDamage = Floats({"2 * n"});
    both.boostCurrencyLimit = Bigs({"100 + n"});
    UpgradeDefComponent range = Upgrade("Range");
    range.boostUnitAttackRange = Floats({"0.5 * n"});
    range.boostSpawnOnDeadProbability = Floats({"7"});  // earlier in the search order
    UpgradeDefComponent healthOnly = Upgrade("Health_Only");
    healthOnly.buffKey = "Zombie_Toxic";
    healthOnly.boostBuffUnitHealth = Floats({"10 * n"});
    healthOnly.rank->SetValue(1);
    Start({both, range, healthOnly});
    Frame();

    BigDouble current, next;
    // At rank 3 the currency list gives 100 + 3 = 103 and then 104. The damage list would have
    // given 6 and 8.
    EXPECT_TRUE(Get("Both").TryGetBoostValue(3, current, next));
    EXPECT_EQ(current, BigDouble(103)) << "big-number lists first";
    EXPECT_EQ(next, BigDouble(104));
    EXPECT_TRUE(Get("Range").TryGetBoostValue(0, current, next));
    EXPECT_EQ(current, BigDouble(7));
    // These totals pin how many lists the search walks through, so adding a boost list to either
    // enumeration means updating the number here.
    EXPECT_EQ(Get("Both").EnumerateAllFloatFormulas().size(), 45u);
    EXPECT_EQ(Get("Both").EnumerateAllBigDoubleFormulas().size(), 9u);

    // The buff health list is not among those searched, so the call fails, logs the row's key and
    // sets both outputs to zero. They held 7 from the call before, which makes the reset visible.
    EXPECT_FALSE(Get("Health_Only").TryGetBoostValue(1, current, next));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "No boost found for UpgradeDefComponent 'Health_Only'"));
    EXPECT_EQ(current, BigDouble::Zero);
    EXPECT_EQ(next, BigDouble::Zero);
    // The row was started at rank 1, so the boost is 10 * 1 = 10. Missing from the description
    // search does not stop a list from driving its boost.
    EXPECT_EQ(FloatAt<UnitBuffUnitHealthAdditiveBoostMarker>(kToxicBuff), 10.0f) << "its buff boost still works";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
