// Tables as the installer's scriptable assets: other tables and the variant global are named by
// asset name, and the string global a table names chooses the variant its readers see.
#include "data/tabrel/TabrelTableAsset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "platform/engine/assets/AssetException.h"
#include "platform/reactive/Runtime.h"
#include "tests/data/tabrel/TestTables.h"
#include "tests/support/MemoryAssets.h"

namespace Skerrow::TabrelEditorV2 {
namespace {

using nlohmann::json;
using test::UnitRow;
using test::UnitTable;
using UnitsAsset = TabrelTableAsset<UnitTable>;

// Binds the document type "UnitTable" to the table asset class, so the documents in these tests
// can declare tables next to globals.
class TableAssets : public ::testing::Test {
protected:
    TableAssets() {
        Skerrow::Globals::RegisterScriptableGlobalVariables();
        Velloran::Install::ModuleRegistry::Register<UnitsAsset>("UnitTable");
    }
    // Undoes state shared by the whole process, so the next test starts without these
    // registrations. Asset sets held by a test body are already destroyed by now, while the member
    // below still exists.
    ~TableAssets() override {
        Velloran::Install::ModuleRegistry::ResetForTests();
        Skerrow::Globals::GlobalsUpdater::Reset();
        hm::reactive::ResetForTests();
    }

    // The fixture owns the documents that the returned set was created from. A second call
    // replaces them, so a set from an earlier call must be gone by then; the loop further down
    // creates its set inside the body for that reason.
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> Serve(std::map<std::string, json> documents) {
        assets = hm::test::MemoryAssets(std::move(documents));
        return Velloran::Install::ScriptableAssetSet::Create(*assets);
    }

    // Reads through the variant view, so the cost depends on the global's current value.
    // ASSERT_TRUE cannot be used in a function that returns a value; after a failed lookup the
    // default row gives cost 0.
    static int32_t WalkerCost(const UnitTable& table) {
        UnitRow row;
        EXPECT_TRUE(table.VariantApi().TryGetValue("walker", row));
        return row.cost;
    }

    std::unique_ptr<hm::engine::Assets> assets;
};

// The base costs 10 and its only variant 12, so the cost alone tells which table was read.
TEST_F(TableAssets, TheStringGlobalTheTableNamesSwitchesItsVariant) {
    auto set = Serve({
        {"tables/Units",
         {{"type", "UnitTable"},
          {"variantName", "globals/AbVariant"},
          {"variants", {{{"variant", "tables/B [Units]"}}}},
          {"items", {{{"key", "walker"}, {"cost", 10}}}}}},
        {"tables/B [Units]",
         {{"type", "UnitTable"}, {"baseTable", "tables/Units"}, {"items", {{{"key", "walker"}, {"cost", 12}}}}}},
        {"globals/AbVariant", {{"type", "GlobalVariableString"}, {"defaultValue", ""}}},
    });
    auto units = set->TryLoad<UnitsAsset>("tables/Units");
    auto variant = set->TryLoad<Skerrow::Globals::ScriptableGlobalVariableString>("globals/AbVariant");
    auto b = set->TryLoad<UnitsAsset>("tables/B [Units]");
    ASSERT_TRUE(units && variant && b);
    // Compares addresses: the table has to hold the loaded asset's own global, or the values set
    // below would not reach it.
    EXPECT_EQ(units->Table().VariantGlobal(), &variant->Global()) << "the global is the table's variant source";
    // The table's name is the last part of the asset path, without "tables/". The variant name "B"
    // is derived from it.
    EXPECT_EQ(b->Table().name(), "B [Units]");
    EXPECT_EQ(b->Table().BaseTable(), &units->Table());

    struct Step {
        const char* value;
        int32_t cost;
    };
    // An empty value and "b" match no variant, the second because case counts, so both give the
    // base's 10. The last step returns to "B" to show that an earlier miss does not stick.
    for (const Step& step : {Step{"", 10}, Step{"B", 12}, Step{"b", 10}, Step{"B", 12}}) {
        variant->Global().SetValue(step.value);
        EXPECT_EQ(WalkerCost(units->Table()), step.cost) << "variant '" << step.value << "'";
        EXPECT_EQ(WalkerCost(b->Table()), 12) << "a variant has no variants of its own";
    }
}

// The first two cases name an asset that exists but has the wrong kind; the third names one that
// is absent. For a list entry the field is given with its index, as in "variants[0].variant".
TEST_F(TableAssets, AReferenceToNoTableOrNoStringGlobalIsAnErrorNamingTheField) {
    struct Case {
        json units;
        std::string message;
    };
    const Case cases[] = {
        {{{"type", "UnitTable"}, {"variantName", "globals/Level"}},
         "Asset 'tables/Units', field 'variantName': asset 'Level' is a 'ScriptableGlobal', not a 'ScriptableGlobal'"},
        {{{"type", "UnitTable"}, {"variants", {{{"variant", "globals/Level"}}}}},
         "Asset 'tables/Units', field 'variants[0].variant': asset 'Level' is no table"},
        {{{"type", "UnitTable"}, {"baseTable", "tables/Gone"}},
         "Asset 'tables/Units', field 'baseTable': no asset 'tables/Gone'"},
    };
    for (const Case& c : cases) {
        // Every case gets its own set, so no case sees assets loaded by another. The integer
        // global is served each time, although the last case does not refer to it.
        auto set = Serve({{"tables/Units", c.units}, {"globals/Level", {{"type", "GlobalVariableInt"}}}});
        try {
            set->TryLoad("tables/Units");
            ADD_FAILURE() << "loaded; expected " << c.message;
        } catch (const hm::engine::AssetException& e) {
            // The whole message is compared, not just its beginning, so any change in wording has
            // to be made here as well.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The field "cots" is misspelled on purpose. The base itself is well formed, so the failure can
// come only from the table it refers to, and the message nests that table's error inside the
// base's.
TEST_F(TableAssets, AReferencedTableThatCannotLoadFailsTheLoadNamingBoth) {
    auto set = Serve({
        {"tables/Units", {{"type", "UnitTable"}, {"variants", {{{"variant", "tables/B [Units]"}}}}}},
        {"tables/B [Units]", {{"type", "UnitTable"}, {"items", {{{"key", "walker"}, {"cots", 12}}}}}},
    });
    try {
        set->TryLoad("tables/Units");
        FAIL() << "loaded";
    } catch (const hm::engine::AssetException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Asset 'tables/Units', field 'variants[0].variant': cannot load the referenced asset: Asset "
                  "'tables/B [Units]': Table 'B [Units]', row 'walker', field 'cots': unknown field");
    }
    EXPECT_EQ(set->Count(), 0u) << "nothing of the failed load is kept";
}

}  // namespace
}  // namespace Skerrow::TabrelEditorV2
