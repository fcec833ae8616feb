// Location rows: the per-level read rules of their lists, and the initializer that registers
// their level boosts on the human units and publishes the key lookup.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ecs/LookupExtensions.h"
#include "meta/world/LocationDefInitializer.h"
#include "platform/ecs/World.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Locations {
namespace {

using Skerrow::Globals::GlobalVariableInt;

// Covers location rows in two steps. The first fixture reads one row while moving its level index,
// to pin down what each list gives outside its range: zero or false, the nearest entry, or a
// wrapped one. The second builds units and a location table, runs the initializer in an ECS world,
// and checks that level formulas act as unit boosts and that rows can be found by key. A row only
// points at its level variable, so changing the variable changes later reads without rebuilding
// anything.
class LocationListsTest : public testing::ModelTest {
protected:
    // The row at level index `level`.
    const LocationDefComponent& At(std::int32_t level) {
        // The index moves, not the row: the same reference comes back each time and reads at
        // whichever level was set last.
        index.SetValue(level);
        return row;
    }

    GlobalVariableInt index{{.name = "LocationIndex", .customKey = ""}};
    LocationDefComponent row{.key = "Location", .currentIndex = &index};
};

TEST_F(LocationListsTest, ZeroRuleListsGiveNothingOutsideTheList) {
    row.timeLimitSeconds = {90, 120};
    row.timeExtraSeconds = {30};
    row.hasBoss = {false, true};
    EXPECT_EQ(At(1).GetTimeLimitSeconds(), 120);
    EXPECT_EQ(At(2).GetTimeLimitSeconds(), 0) << "past the end: no time limit";
    EXPECT_EQ(At(-1).GetTimeLimitSeconds(), 0);
    EXPECT_EQ(At(0).GetTimeExtraFreeSeconds(), 30);
    EXPECT_EQ(At(1).GetTimeExtraFreeSeconds(), 0);
    EXPECT_EQ(At(0).GetTimeExtraGemsSeconds(), 0) << "an empty list never fails";
    EXPECT_TRUE(At(1).IsBoss());
    EXPECT_FALSE(At(2).IsBoss());
    // The row sets no list for this price, and it is 10 at each of these levels.
    for (std::int32_t level : {0, 7, 100}) EXPECT_EQ(At(level).GetTimeExtraGemsPrice(), 10);
}

TEST_F(LocationListsTest, ClampedListsKeepTheirFirstAndLastEntries) {
    row.controlRoots = {"Ashford", "Briarwood"};
    row.scenes = {"Location_01", "Location_02"};
    row.brainMultipliers = {1.0f, 1.5f};
    EXPECT_EQ(At(-1).GetControlRootName(), "Ashford");
    EXPECT_EQ(At(1).GetControlRootName(), "Briarwood");
    EXPECT_EQ(At(5).GetControlRootName(), "Briarwood");
    EXPECT_EQ(At(5).GetSceneName(), "Location_02");
    EXPECT_FLOAT_EQ(At(9).GetBrainsMultiplier(), 1.5f);
    // With no entries there is no first or last one to clamp to, so this throws where the
    // zero-rule lists give 0.
    row.controlRoots.clear();
    EXPECT_THROW((void)At(0).GetControlRootName(), hm::core::InvalidOperationException)
        << "an empty clamped list fails";
}

TEST_F(LocationListsTest, DropsAreCyclicAndAnEmptyEntryGrantsNothing) {
    struct Case {
        std::int32_t level;
        const char* key;
        bool granted;
    };
    // Three entries, so level 4 wraps to entry 1, level 5 to 2 and level 6 to 0. Level -1 must
    // wrap to 2, though C++ gives -1 % 3 as -1.
    row.drops = {"Chest_A", "", "Chest_C"};
    for (const Case& c : {Case{0, "Chest_A", true}, Case{4, "", false}, Case{5, "Chest_C", true},
                          Case{6, "Chest_A", true}, Case{-1, "Chest_C", true}}) {
        // The old text shows that a call returning false also clears the key instead of leaving it
        // alone.
        std::string key = "stale";
        EXPECT_EQ(At(c.level).TryGetDrop(key), c.granted) << c.level;
        EXPECT_EQ(key, c.key) << c.level;
    }
    // Wrapping needs a length to divide by, so an empty list has to be handled before the
    // remainder is taken.
    row.drops.clear();
    std::string key = "stale";
    EXPECT_FALSE(At(3).TryGetDrop(key));
    EXPECT_EQ(key, "") << "no drops: no key";
}

class LocationInitializerTest : public testing::ModelTest {
protected:
    // Builds one row per boosted unit, plus a zombie that should stay unboosted. Passing false
    // leaves out only Vip_Person.
    Units::UnitsModel& Units(bool withVip = true) {
        std::vector<Units::UnitDef> rows{{.key = "Zombie", .baseHealth = 40, .baseDamage = 8}};
        // The set keeps one row per unit even where several boost fields name it.
        std::set<std::string_view> boosted;
        // Taking the keys from BoostFields means that a newly boosted unit needs no change here.
        for (const LocationDefComponent::BoostField& field : LocationDefComponent::BoostFields())
            boosted.insert(field.unit);
        for (std::string_view key : boosted)
            if (withVip || key != "Vip_Person")
                rows.push_back({.key = std::string(key), .baseHealth = 20, .baseDamage = 5, .baseDeathDamage = 40});
        return BuildUnits(std::move(rows));
    }

    static LocationDefComponent::FormulaList List(std::vector<std::string> texts) {
        auto list = std::make_shared<Brindlewick::QVF::FormulaFloatList>();
        list->SetExpressions(std::move(texts));
        return list;
    }

    void Start(const Units::UnitsModel& units, std::vector<LocationDefComponent> rows) {
        table_ = testing::TableOf<LocationDataTable>("Locations", std::move(rows));
        world.AddSystemsGroup(0).Add<LocationDefInitializer>(
            Models::TableProperty<LocationDataTable>(table_.get(), &abVariant, {}), &units);
        // The initializer does its work during this update. Its failures end up in the log and do
        // not leave Update, so the failure tests read log records instead of catching exceptions.
        world.Update(0.0f);
    }

    GlobalVariableInt campaign{{.name = "Campaign", .customKey = ""}};
    GlobalVariableInt event{{.name = "Event", .customKey = ""}};
    hm::ecs::World world;

private:
    std::unique_ptr<LocationDataTable> table_;
};

TEST_F(LocationInitializerTest, BoostsFollowTheLocationsOwnLevelAndAddUpAcrossLocations) {
    Units::UnitsModel& units = Units();
    LocationDefComponent location{.key = "Location", .currentIndex = &campaign};
    location.boostUnitCivilianHealth = List({"4 * n"});
    // Levels past the end use the last expression with n as the level index: "2 * n" gives 6 at 3
    // and 10 at 5.
    location.boostUnitSniperDamage = List({"0", "1", "2 * n"});
    location.boostUnitBomberDeathDamage = List({"2 * n"});
    LocationDefComponent halloween{.key = "Halloween", .currentIndex = &event};
    // Both rows share one formula list, but each evaluates it at its own level variable.
    halloween.boostUnitSniperDamage = location.boostUnitSniperDamage;
    Start(units, {location, halloween});

    EXPECT_FLOAT_EQ(units.Get("Civilian").Health(), 20.0f) << "level index 0 adds nothing";
    // The boosts are not registered again; they follow the variable. At 3, civilian health is 20 +
    // 4 * 3 = 32, bomber death damage 40 + 2 * 3 = 46 and sniper damage 5 + 6 = 11.
    campaign.SetValue(3);
    EXPECT_FLOAT_EQ(units.Get("Civilian").Health(), 32.0f) << "the list's value at 3";
    EXPECT_FLOAT_EQ(units.Get("Bomber").DeathDamage(), 46.0f);
    EXPECT_FLOAT_EQ(units.Get("Sniper").Damage(), 11.0f) << "one location at 3 adds 6";
    event.SetValue(5);
    // Both locations now stand at 5, so sniper damage is 5 + 10 + 10 = 25.
    campaign.SetValue(5);
    EXPECT_FLOAT_EQ(units.Get("Sniper").Damage(), 25.0f) << "two locations at 5 add 10 each";
    EXPECT_FLOAT_EQ(units.Get("Zombie").Health(), 40.0f) << "zombies are not boosted";
}

TEST_F(LocationInitializerTest, RowsAreFoundByKeyWithTheirIndexWritten) {
    Start(Units(), {{.key = "Location", .currentIndex = &campaign}, {.key = "Halloween", .currentIndex = &event}});
    auto lookup = Skerrow::LookupExtensions::FilterLookup<LocationDefComponent>(world);
    // The initializer writes each index from the row's place in the table.
    EXPECT_EQ(lookup.GetData("Location").index, 0);
    EXPECT_EQ(lookup.GetData("Halloween").index, 1);
    EXPECT_THROW((void)lookup.GetData("Atlantis"), hm::core::InvalidOperationException);
}

TEST_F(LocationInitializerTest, AMissingUnitFailsBeforeTheRowRegistersAnyBoost) {
    Units::UnitsModel& units = Units(/*withVip=*/false);
    LocationDefComponent location{.key = "Location", .currentIndex = &campaign};
    location.boostUnitCivilianHealth = List({"4 * n"});
    // At level 0 the formula adds nothing, which would hide a registered boost. At 3 it would lift
    // health to 32, so reading 20 proves that none was registered.
    campaign.SetValue(3);
    Start(units, {location});
    EXPECT_FLOAT_EQ(units.Get("Civilian").Health(), 20.0f) << "nothing registered";
    ASSERT_GE(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_NE(log->Records()[0].message.find("Key 'Vip_Person' not exist"), std::string::npos)
        << log->Records()[0].message;
}

TEST_F(LocationInitializerTest, ARowWithoutItsLevelVariableIsNamed) {
    Start(Units(), {{.key = "Location"}});
    // A fatal check, because the next line reads the first record and needs it to exist.
    ASSERT_GE(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_NE(log->Records()[0].message.find("Location 'Location' has no currentIndex variable"), std::string::npos)
        << log->Records()[0].message;
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Locations
