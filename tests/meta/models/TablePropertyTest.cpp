// Tables and table models as assets that name each other, read through one asset set.
#include "meta/models/TableProperty.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/engine/assets/AssetException.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "meta/models/MetaModels.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/support/MemoryAssets.h"

namespace BWK::Hollowmere::ECS::Code::Models {
namespace {

using nlohmann::json;
using Units::UnitsModel;

// Fixture whose assets come from JSON documents held in memory. The global variable and meta model
// types are registered before a test loads anything, and the module registry is reset in TearDown
// before the base fixture goes, so registrations don't carry over to the next test.
class TableAssets : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Skerrow::Globals::RegisterScriptableGlobalVariables();
        RegisterMetaModels();
    }
    void TearDown() override {
        Velloran::Install::ModuleRegistry::ResetForTests();
        ModelTest::TearDown();
    }
    // Builds an asset set over the given documents plus the two globals the tables refer to.
    // emplace leaves an existing key alone, so a test can supply its own "globals/AbVariant" or
    // "globals/Season". The documents live in documents_, and a second call replaces them, so
    // finish loading from the earlier set first.
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> Assets(std::map<std::string, json> documents) {
        // The customKey becomes the tail of the saved-game key: the first test writes
        // "SKERROW__GLOBALS_VARIABLES_ab_variant" to choose a variant.
        documents.emplace("globals/AbVariant", json{{"type", "GlobalVariableString"}, {"customKey", "ab_variant"}, {"autoSave", true}});
        documents.emplace("globals/Season", json{{"type", "GlobalVariableString"}, {"defaultValue", "Night"}});
        documents_ = hm::test::MemoryAssets(std::move(documents));
        return Velloran::Install::ScriptableAssetSet::Create(*documents_);
    }
    std::unique_ptr<hm::engine::Assets> documents_;  // what the last Assets() serves
    // The unit model over "tables/Units", or "tables/Units B" for the A/B variant "B".
    static json UnitsWithVariantB() {
        // The property names a default table, the global that decides, and a list from variant
        // names to tables. A value with no entry in the list leaves the default in place.
        return {{"type", "UnitsModel"},
                {"dataTable",
                 {{"defaultValue", "tables/Units"},
                  {"variant", "globals/AbVariant"},
                  {"variants", {{{"name", "B"}, {"value", "tables/Units B"}}}}}}};
    }
    // Makes a table document whose rows hold nothing but a key. Other table fields come in through
    // extra; "type" and "items" are written last, so values for them in extra are overwritten.
    static json Table(std::vector<std::string> keys, json extra = json::object()) {
        json items = json::array();
        for (const std::string& key : keys) items.push_back({{"key", key}});
        extra["type"] = "UnitDataTable";
        extra["items"] = items;
        return extra;
    }
};

// Two choices follow one another. With nothing saved for ab_variant the model takes
// "tables/Units"; that table then asks the Season global, whose default "Night" leads to "Night
// [Units]". The night sheet names "tables/Units" as its baseTable while being listed as its
// variant, so loading also has to cope with a circle of references.
TEST_F(TableAssets, AModelPicksItsTableByTheAbVariantAndTheTableItsSheetVariant) {
    auto assets = Assets({
        {"models/Units", UnitsWithVariantB()},
        {"tables/Units", Table({"Zombie"}, {{"variantName", "globals/Season"},
                                            {"variants", {{{"variant", "tables/Night [Units]"},
                                                           {"IsCustomSheetVariant", false}}}}})},
        {"tables/Night [Units]", Table({"Zombie", "Sniper"}, {{"baseTable", "tables/Units"}})},
        {"tables/Units B", Table({"Army"})},
    });
    auto units = assets->TryLoad<UnitsModel>("models/Units");
    ASSERT_NE(units, nullptr);
    // The model's name is the last part of its asset path, without "models/".
    EXPECT_EQ(units->Name(), "Units");
    units->Initialize();
    EXPECT_EQ(units->Keys(), (std::vector<std::string>{"Zombie", "Sniper"})) << "the season global names the sheet";

    // The choice is saved before the second asset set exists, so the global already finds "B" when
    // it is loaded. "tables/Units" has no sheet variants this time, which leaves the A/B property
    // as the only reason for the keys to change from Zombie to Army.
    Brindlewick::Modules::SaveGame::GameSaver::SetString("SKERROW__GLOBALS_VARIABLES_ab_variant", "B");
    auto other = Assets({
        {"models/Units", UnitsWithVariantB()},
        {"tables/Units", Table({"Zombie"})},
        {"tables/Units B", Table({"Army"})},
    });
    auto variantB = other->TryLoad<UnitsModel>("models/Units");
    variantB->Initialize();
    EXPECT_EQ(variantB->Keys(), (std::vector<std::string>{"Army"}));
}

// No case calls Initialize: a broken reference or row has to be reported while the model loads,
// not when it is first used.
TEST_F(TableAssets, BrokenReferencesAndRowsNameTheAssetAndField) {
    struct Case {
        const char* name;
        std::map<std::string, json> documents;
        // Part of the expected message; it must name the asset or field at fault, while the words
        // around it are free to change.
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"a missing table",
         {{"models/Units", {{"type", "UnitsModel"},
                            {"dataTable", {{"defaultValue", "tables/Nope"}, {"variant", "globals/AbVariant"}}}}}},
         "no asset 'tables/Nope'"},
        {"no variant global",
         {{"models/Units", {{"type", "UnitsModel"}, {"dataTable", {{"defaultValue", "tables/Units"}}}}},
          {"tables/Units", Table({"Zombie"})}},
         "variant"},
        {"a table of another row type",
         {{"models/Units", {{"type", "UnitsModel"},
                            {"dataTable", {{"defaultValue", "tables/Buffs"}, {"variant", "globals/AbVariant"}}}}},
          {"tables/Buffs", {{"type", "UnitBuffDataTable"}, {"items", json::array()}}}},
         "asset 'Buffs' is a 'UnitBuffDataTable' table, not a 'UnitDataTable' table"},
        {"a missing sheet variant",
         {{"models/Units", {{"type", "UnitsModel"},
                            {"dataTable", {{"defaultValue", "tables/Units"}, {"variant", "globals/AbVariant"}}}}},
          {"tables/Units", Table({"Zombie"}, {{"variants", {{{"variant", "tables/Gone [Units]"}}}}})}},
         "no asset 'tables/Gone [Units]'"},
        {"a bad row",
         {{"models/Units", {{"type", "UnitsModel"},
                            {"dataTable", {{"defaultValue", "tables/Units"}, {"variant", "globals/AbVariant"}}}}},
          {"tables/Units", {{"type", "UnitDataTable"}, {"items", {{{"key", "Zombie"}, {"baseHealth", "lots"}}}}}}},
         "Table 'Units', row 'Zombie', field 'baseHealth': expected a number within float range, got \"lots\""},
    };
    for (const Case& c : cases) {
        // The asset set is a temporary that lives to the end of the TryLoad statement. An
        // exception of another type is not caught here and fails the test.
        try {
            (void)Assets(c.documents)->TryLoad<UnitsModel>("models/Units");
            // ADD_FAILURE records the problem and goes on, so one accepted case doesn't hide the
            // results of the later ones.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const hm::engine::AssetException& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Models
