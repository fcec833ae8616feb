// The game's shipped tables and table models: every table in assets/tables loads with every
// layer's table types, the model assets build from them, and the content holds together (every
// key a row names has its row, every unit the battle asks for by key exists).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataTableTypes.h"
#include "data/tabrel/TabrelTableSet.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "meta/models/MetaModels.h"
#include "tests/meta/models/ShippedModelsKit.h"

namespace BWK::Hollowmere::ECS::Code::Units {
namespace {

const std::filesystem::path kAssets = HM_ASSETS_DIR;

// A file that can't be opened makes parse() throw, which fails the calling test.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(ShippedTables, EveryTableLoadsWithoutWarnings) {
    hm::core::ScopedLogCapture log;
    // The types of both layers must be registered before the set is built from them and loads the
    // directory.
    Skerrow::TabrelEditorV2::TabrelTableTypes types;
    Data::AddDataTableTypes(types);
    Models::AddMetaTableTypes(types);
    Skerrow::TabrelEditorV2::TabrelTableSet set(types);
    ASSERT_NO_THROW(set.LoadDirectory(kAssets / "tables"));
    // Any record fails the test, whatever its level, and the first message is shown to point at
    // the cause.
    EXPECT_EQ(log->Records().size(), 0u) << (log->Records().empty() ? "" : log->Records()[0].message);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "tables"))
        files += entry.path().extension() == ".json";
    // Comparing with the number of .json files on disk catches a table that was left out without a
    // log message. Subdirectories are not counted.
    EXPECT_EQ(set.Count(), files);
}

class ShippedModels : public testing::ShippedModelsTest {
protected:
    // The base SetUp must run first, since it creates the asset set and initializes the models.
    // Asset() throws when a model is missing, so a test body doesn't start with a null pointer
    // here.
    void SetUp() override {
        ShippedModelsTest::SetUp();
        units = &Asset<UnitsModel>("models/Units");
        buffs = &Asset<UnitBuffsModel>("models/UnitBuffs");
        groups = &Asset<UnitGroupsModel>("models/UnitGroups");
    }

    // Borrowed from the asset set, which TearDown releases, so these must not be deleted or used
    // after it.
    UnitsModel* units = nullptr;
    UnitBuffsModel* buffs = nullptr;
    UnitGroupsModel* groups = nullptr;
};

// The fixture reads the model module's file directly, so the other tests would still pass if the
// composition root no longer listed it.
TEST_F(ShippedModels, TheModelModuleIsInTheCompositionRoot) {
    const nlohmann::json root = ReadJson(kAssets / "CompositionRoot.json");
    const nlohmann::json& modules = root["modules"];
    EXPECT_NE(std::find(modules.begin(), modules.end(), "modules/ScriptableModels"), modules.end());
    // The capture covers the fixture's SetUp, so an error logged while any model was loaded or
    // initialized fails here.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
}

// These keys are written out by hand. Renaming a unit in the table breaks this test until the key
// is changed here as well.
TEST_F(ShippedModels, EveryUnitTheLocationsBoostExists) {
    for (const char* key : {"Civilian", "Torchbearer", "Bomber", "Shotgunner", "Police", "Army", "Door", "Spiked_Door",
                            "Exploding_Barrel", "Football", "Sniper", "Flamethrower", "Fire_Turret_Generator",
                            "Fire_Turret_Gun", "Turret_Generator", "Turret_Gun", "Vip_Person"})
        EXPECT_TRUE(units->Has(key)) << key;
}

TEST_F(ShippedModels, TheHordeHasTheBasicZombieAndFourMore) {
    ASSERT_TRUE(units->Has("Zombie"));
    std::vector<std::string> zombies;
    for (const UnitModel* unit : units->Values()) {
        // The champion fights on the horde's side but is no zombie the player raises.
        if (unit->Category() == "zombie" && unit->Behaviour() != "mega_knight") zombies.push_back(unit->Key());
    }
    // The basic zombie and four more make five. More are allowed, so adding a zombie doesn't break
    // the test.
    EXPECT_GE(zombies.size(), 5u);
    for (const std::string& key : zombies) {
        const UnitModel& zombie = units->Get(key);
        EXPECT_EQ(zombie.Behaviour(), "zombie") << key;
        EXPECT_GT(zombie.Damage(), 0) << key;
        EXPECT_GT(zombie.Speed(), 0) << key;
        EXPECT_FALSE(zombie.Animations().Spawn().empty()) << key << " rises from the ground";
    }
    // Both sides are ordered lists, so a zombie that is missing, extra or in a different place
    // fails. The expected order is that of units->Values(), so a new zombie row needs its key at
    // the matching place in the Horde group.
    EXPECT_EQ(groups->Get("Horde").Units(), zombies) << "the horde group lists every zombie, in table order";
}

// Looks for mistakes that loading alone lets through: unknown categories or behaviours, shared
// save keys, and names of buffs or units that have no row.
TEST_F(ShippedModels, RowsAreCoherent) {
    const std::set<std::string> categories = {"zombie", "human", "object"};
    const std::set<std::string> behaviours = {"zombie", "human_defender", "static_object", "mega_knight"};
    // One set serves both saved variables of every unit. Two variables with the same key would
    // overwrite each other in the saved game, so a repeat fails even between the revealed flag of
    // one unit and the canShowInStats flag of another.
    std::set<std::string> savedKeys;
    for (const UnitModel* unit : units->Values()) {
        const UnitDef& row = unit->Def();
        EXPECT_TRUE(categories.contains(row.category)) << row.key;
        EXPECT_TRUE(behaviours.contains(row.behaviour)) << row.key;
        EXPECT_FALSE(row.prefab.empty()) << row.key;
        EXPECT_GT(unit->Health(), 0) << row.key;
        for (const auto& saved : {row.revealed, row.canShowInStats}) {
            // This check ends the whole test, because the next line dereferences the pointer.
            ASSERT_NE(saved, nullptr) << row.key;
            EXPECT_TRUE(savedKeys.insert(saved->Key()).second) << row.key << ": saved key " << saved->Key();
        }
        // An empty name means the unit has no such buff and passes. A new buff column in the row
        // must be added to this list, or its names go unchecked.
        for (const std::string* buff : {&row.initialBuff, &row.buffOnSplashDamage, &row.buffOnDamage,
                                         &row.buffRandomAssociate, &row.buffAssociateOnAttack, &row.buffAssociate,
                                         &row.buffSelfOnAttack, &row.buffSelfOnKill, &row.buffOnDeathDamage,
                                         &row.resistBuff, &row.alternativeBuff})
            EXPECT_TRUE(buff->empty() || buffs->Has(*buff)) << row.key << " names the buff " << *buff;
        for (const std::string* other : {&row.spawnUnitOnDead, &row.summonType})
            EXPECT_TRUE(other->empty() || units->Has(*other)) << row.key << " names the unit " << *other;
        // A buff given on damage needs a positive duration. A row with no such buff may leave the
        // duration at 0.
        EXPECT_TRUE(row.buffOnDamage.empty() || unit->BuffOnDamageDuration() > 0) << row.key;
        if (row.featureName == UnitFeatures::Turret_Generator) {
            bool paired = false;
            // Searches every unit for a gun with the generator's feature type. The check runs one
            // way only: a gun without a generator isn't reported.
            for (const UnitModel* gun : units->Values())
                paired |= gun->FeatureName() == UnitFeatures::Turret_Gun && gun->FeatureType() == row.featureType;
            EXPECT_TRUE(paired) << row.key << " has no gun of feature type " << row.featureType;
        }
    }
    // Goes through the formatted-string lookup, so Horde is asked for as GROUP:Horde. This tests
    // the group syntax together with the keys it yields.
    for (const std::string& group : groups->Keys())
        for (const std::string& key : groups->EnumerateUnitsFromFormattedString("GROUP:" + group))
            EXPECT_TRUE(units->Has(key)) << group << " lists " << key;
}

TEST_F(ShippedModels, EveryBuffTheBattleAsksForByKeyExists) {
    for (const char* key : {"Bonus", "Zombie_Vampire", "Zombie_Frozen", "Zombie_Toxic", "Zombie_Flamy",
                            "Zombie_Healer", "Fire", "Stun"})
        EXPECT_TRUE(buffs->Has(key)) << key;
    // A buff whose feature is outside this list fails, which catches a misspelled name. A new
    // feature has to be added here too.
    const std::set<std::string> features = {"", "Stun", "Mass_Infection", "Invulnerability",
                                            "Vampire", "Bloody_Mark", "Bones"};
    for (const UnitBuffModel* buff : buffs->Values()) {
        EXPECT_TRUE(features.contains(buff->BuffFeature())) << buff->Key();
        // The index written in the row must agree with the one the model was given, so moving or
        // inserting rows means updating that column.
        EXPECT_EQ(buff->Def().index, buff->Index()) << buff->Key();
        // Damage or healing over time needs a positive frequency. Damage 5 with frequency 0 fails,
        // while damage 0 passes with any frequency.
        EXPECT_TRUE(buff->CurrentDamagePerSecond() == 0 || buff->CurrentDamageFrequency() > 0) << buff->Key();
        EXPECT_TRUE(buff->CurrentHealPerSecond() == 0 || buff->CurrentHealFrequency() > 0) << buff->Key();
    }
    // Having the row isn't enough for the vampire buff: it must also carry the Vampire feature and
    // heal by more than 0.
    EXPECT_EQ(buffs->Get("Zombie_Vampire").BuffFeature(), "Vampire");
    EXPECT_GT(buffs->Get("Zombie_Vampire").CurrentVampireHeal(), 0);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Units
