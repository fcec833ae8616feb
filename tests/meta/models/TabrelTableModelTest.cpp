/*
 * Checks how a table model turns the rows of its chosen table into models, and what callers see
 * before, after and instead of a successful Initialize. Most tests build tables in memory, wrap
 * them in a model and call Initialize directly; the last one lets a module do it during
 * installation. Models don't own their tables, so each table is a local declared before the model
 * that reads it. Until Initialize has succeeded the accessors throw, and a failure halfway leaves
 * the model in that same state.
 */
#include "meta/models/TabrelTableModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/scriptablemodels/ScriptableModelModule.h"
#include "tests/data/tabrel/TestTables.h"
#include "tests/foundation/install/InstallerFixture.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Models {
namespace {

using Units::UnitDataTable;
using Units::UnitDef;
using Units::UnitsModel;
using testing::TableOf;

// Rows with nothing but a key, in the given order. Duplicates and keys that differ only in case
// are kept, since some tests depend on them.
std::vector<UnitDef> Rows(std::vector<std::string> keys) {
    std::vector<UnitDef> rows;
    for (std::string& key : keys) rows.push_back(UnitDef{.key = std::move(key)});
    return rows;
}

class TableModel : public testing::ModelTest {};

TEST_F(TableModel, EveryAccessorThrowsUntilInitialized) {
    auto table = TableOf<UnitDataTable>("Units", Rows({"Zombie"}));
    // ModelOf leaves the model uninitialized, which is the state under test; BuildUnits in the
    // tests below returns one that is ready.
    auto units = ModelOf<UnitsModel>(*table, "Units");
    const std::string message = "TabrelTableModel 'Units' not initialized";
    const std::vector<std::pair<const char*, std::function<void()>>> accessors = {
        {"Keys", [&] { (void)units->Keys(); }},
        {"Values", [&] { (void)units->Values(); }},
        {"Has", [&] { (void)units->Has("Zombie"); }},
        {"Get", [&] { (void)units->Get("Zombie"); }},
        {"TryGet", [&] {
             // Even TryGet throws here: false means that the key is missing, which can't be known
             // before the table has been read.
             Units::UnitModel* model = nullptr;
             (void)units->TryGet("Zombie", model);
         }},
    };
    for (const auto& [name, call] : accessors) {
        try {
            call();
            ADD_FAILURE() << name << " answered before Initialize";
        } catch (const hm::core::InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()), message) << name;
        }
    }
}

TEST_F(TableModel, ModelsFollowRowOrderAndKeysAreCaseSensitive) {
    UnitsModel& units = BuildUnits(Rows({"Zombie", "zombie", "Police"}));
    // ASSERT stops the test on a wrong size, because the loop below indexes three entries.
    ASSERT_EQ(units.Keys(), (std::vector<std::string>{"Zombie", "zombie", "Police"}));
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(units.Values()[i]->Index(), i);
        EXPECT_EQ(units.Values()[i]->Key(), units.Keys()[i]);
        // Get and Values hand out the same object, so a pointer taken from one can be compared
        // with the other.
        EXPECT_EQ(&units.Get(units.Keys()[i]), units.Values()[i]);
    }
    EXPECT_NE(&units.Get("Zombie"), &units.Get("zombie"));
    EXPECT_FALSE(units.Has("ZOMBIE"));
    // Starts out non-null so that the failed lookup below proves TryGet clears the pointer instead
    // of leaving the old model in it.
    Units::UnitModel* found = &units.Get("Zombie");
    EXPECT_FALSE(units.TryGet("POLICE", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(units.TryGet("Police", found));
    EXPECT_EQ(found, units.Values()[2]);
    EXPECT_EQ(units.Lifetime(), hm::reactive::Lifetime::Eternal());
}

TEST_F(TableModel, MissingKeyNamesKeyAndModel) {
    // An empty table is valid input: the model initializes, its lists are empty and Has answers
    // false. Only Get, which must return a reference, has to throw.
    UnitsModel& units = BuildUnits({});
    EXPECT_TRUE(units.Keys().empty());
    EXPECT_TRUE(units.Values().empty());
    EXPECT_FALSE(units.Has("Zombie"));
    try {
        (void)units.Get("Zombie");
        FAIL() << "an empty table has no models";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Key 'Zombie' not exist in TabrelTableModel 'Units'");
    }
}

TEST_F(TableModel, TwoVariantLevelsPickTheRows) {
    // The A/B property picks the table asset; the table's own variant global picks its variant.
    auto base = TableOf<UnitDataTable>("Units", Rows({"Zombie", "Police"}));
    auto propertyB = TableOf<UnitDataTable>("Units B", Rows({"Army"}));
    auto sheetVariant = TableOf<UnitDataTable>("Night [Units]", Rows({"Sniper", "Zombie"}));
    Skerrow::TabrelEditorV2::test::TestVariantGlobal sheet;
    // The table stores plain pointers to the global and to the variant table, so both locals have
    // to outlive its use.
    base->SetVariantGlobal(&sheet);
    base->MutableVariants() = {{sheetVariant.get(), false}};

    // "B" has an entry in the property's list, so the "Units B" table is read and the base table's
    // own variants play no part.
    abVariant.SetValue("B");
    auto byProperty = ModelOf<UnitsModel>(*base, "Units", {{"B", propertyB.get()}});
    byProperty->Initialize();
    EXPECT_EQ(byProperty->Keys(), (std::vector<std::string>{"Army"}));

    // "A" has no entry, so the property falls back to the base table. Only then does the sheet
    // global count, and "Night" picks "Night [Units]".
    abVariant.SetValue("A");
    sheet.Set("Night");
    auto bySheet = ModelOf<UnitsModel>(*base, "Units", {{"B", propertyB.get()}});
    bySheet->Initialize();
    // The variant's rows replace the base rows and are not merged with them: Police is gone and
    // the order is the variant's.
    EXPECT_EQ(bySheet->Keys(), (std::vector<std::string>{"Sniper", "Zombie"}));
    // Zombie is row 0 in the base table but row 1 in the variant, so the index follows the table
    // that was picked.
    EXPECT_EQ(bySheet->Get("Zombie").Index(), 1);
}

// Counts the models a unit table model builds.
class CountingUnits final : public TabrelTableModel<UnitDef, Units::UnitModel> {
public:
    // Keeps a reference only, so the table must outlive this model.
    explicit CountingUnits(const UnitDataTable& table) : table_(table) {}
    // Returns the given table directly, without an A/B property in between.
    const Skerrow::TabrelEditorV2::TabrelTable<UnitDef>& DataTable() const override { return table_; }
    std::unique_ptr<Units::UnitModel> CreateModel(const UnitDef& row, std::int32_t index) override {
        // Recorded as soon as the base class asks for a model, so a row that is rejected
        // afterwards still shows up here.
        built.push_back(row.key);
        return std::make_unique<Units::UnitModel>(Lifetime(), row, index);
    }
    std::vector<std::string> built;

private:
    const UnitDataTable& table_;
};

// Runs table models under the installer. The saved game is backed by the prefs member, which
// outlives TearDown, and it is reset only after the installer fixture has been torn down.
class TableModelInstall : public Velloran::Install::testing::InstallerFixture {
protected:
    void SetUp() override {
        InstallerFixture::SetUp();
        Brindlewick::Modules::SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
        Brindlewick::Modules::SaveGame::GameSaver::Load();
    }
    void TearDown() override {
        InstallerFixture::TearDown();
        Brindlewick::Modules::SaveGame::GameSaver::Reset();
    }
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
};

TEST_F(TableModelInstall, DuplicateKeyLeavesTheModelUninitializedAndSkipsTheLaterModels) {
    hm::core::ScopedLogCapture log;
    // The second "Zombie" is row 2 counting from 0, and "Army" comes after it to show where
    // building stops.
    auto units = testing::TableOf<UnitDataTable>("Units", Rows({"Zombie", "Police", "Zombie", "Army"}));
    auto buffs = testing::TableOf<UnitDataTable>("Buffs", Rows({"Fire"}));
    CountingUnits first(*units), second(*buffs);
    first.SetName("Units");
    second.SetName("UnitBuffs");
    auto& abTesting = Add("AbTesting");
    // The module gets plain pointers and initializes the models in list order, so first fails
    // before second has its turn.
    Brindlewick::Modules::ScriptableModels::ScriptableModelModule module(&abTesting, {&first, &second});
    module.SetName("ScriptableModels");
    Start({&module, &abTesting});
    RunUntilInitialized();

    // The duplicate's model is created before its key is found to be taken, hence three entries;
    // Army is never reached.
    EXPECT_EQ(first.built, (std::vector<std::string>{"Zombie", "Police", "Zombie"}));
    EXPECT_FALSE(first.IsInitialized());
    // The models built before the failure are not exposed: Values throws as if Initialize had
    // never been called.
    EXPECT_THROW((void)first.Values(), hm::core::InvalidOperationException);
    EXPECT_TRUE(second.built.empty()) << "the models after the failing one are not built";
    EXPECT_THROW((void)second.Has("Fire"), hm::core::InvalidOperationException);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "An item with the same key has already been added. Key: Zombie (row 2 of table 'Units', "
                              "TabrelTableModel 'Units')"));
    // The exception doesn't leave RunUntilInitialized. It ends up in the log under the module's
    // name and the failing step.
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Module 'ScriptableModels' failed on AfterAllInitialized()"));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Models
