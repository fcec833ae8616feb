/*
 * Checks how an initializer turns the rows of a data table into entities and publishes a lookup
 * from key to entity. UnitInitializer records each call of its hooks, and the fixture runs it by
 * adding it to a systems group and updating the world once. The tests then compare those records
 * with the world, the table and the captured log. The rows come from the variant that the table's
 * global selects, and a duplicate key ends the run before a lookup is published.
 */
#include <gtest/gtest.h>

#include "data/tabrel/TabrelInitializer.h"
#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/ecs/LookupExtensions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "tests/data/tabrel/TestTables.h"

namespace Skerrow {
namespace {

using TabrelEditorV2::test::TestVariantGlobal;
using TabrelEditorV2::test::Unit;
using TabrelEditorV2::test::UnitRow;
using TabrelEditorV2::test::UnitTable;

// Records what the hooks saw and publishes the lookup, or keeps the default (a warning).
class UnitInitializer final : public TabrelInitializer<UnitRow> {
public:
    // The table is held by plain pointer and not owned, so it must outlive the run. With
    // `publishes` false, SetupLookup falls through to the base class.
    explicit UnitInitializer(const UnitTable* table, bool publishes = true) : table_(table), publishes_(publishes) {}

    std::vector<std::pair<hm::ecs::Entity, int>> rows;
    std::shared_ptr<const KeyToEntityDictionary> lookup;
    // Counts calls even when nothing is published, which tells a hook that kept the default from
    // one that was not reached.
    int lookups = 0;

protected:
    const TabrelEditorV2::TabrelTable<UnitRow>* DataTable() const override { return table_; }
    // The component is a reference to the entity's own data, so the raised cost can be read back
    // through the lookup.
    void SetupDataComponent(hm::ecs::Entity entity, UnitRow& component, int index) override {
        rows.emplace_back(entity, index);
        component.cost += 1000;  // the hook may change the component, never the table
    }
    void SetupLookup(std::shared_ptr<const KeyToEntityDictionary> keyToEntityLookup) override {
        ++lookups;
        // Leaves before `lookup` is set, so that field stays null in this mode.
        if (!publishes_) return TabrelInitializer::SetupLookup(std::move(keyToEntityLookup));
        // Takes a share before the next line moves the pointer away, as the parameter is empty
        // after that.
        lookup = keyToEntityLookup;
        TabrelTableExtensions::CreateLookup<UnitRow>(*this, std::move(keyToEntityLookup));
    }

private:
    const UnitTable* table_;
    bool publishes_;
};

struct Initializers : ::testing::Test {
    // Starts the systems group that holds the initializer, as a scene start does.
    std::shared_ptr<UnitInitializer> Run(const UnitTable& table, bool publishes = true) {
        auto initializer = std::make_shared<UnitInitializer>(&table, publishes);
        world.AddSystemsGroup(0).Add(initializer);
        // A single update is enough to run the initializer, so the tests can read its records as
        // soon as Run returns.
        world.Update(1.0f / 60);
        return initializer;
    }
    // Counts through a query on UnitRow, because the world's own count also includes the lookup
    // entity and entities that never got a row.
    size_t EntitiesWithRows() {
        size_t count = 0;
        for (hm::ecs::Entity entity : world.With<UnitRow>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }

    // Declared before the world, so it is created first and destroyed last, and also captures what
    // the world logs while it is torn down.
    hm::core::ScopedLogCapture log;
    hm::ecs::World world;
};

TEST_F(Initializers, EveryRowOfTheVariantBecomesAnEntityWithItsIndexAndALookup) {
    TestVariantGlobal global("B");
    UnitTable base("Units", {Unit("a", 1), Unit("b", 2)});
    UnitTable variant("B [Units]", {Unit("x", 10), Unit("y", 20), Unit("z", 30)});
    // The variant is used only because the base table has both: the global, whose value is "B",
    // and the list that holds "B [Units]".
    base.SetVariantGlobal(&global);
    base.MutableVariants() = {{&variant, false}};

    auto initializer = Run(base);
    ASSERT_EQ(initializer->rows.size(), 3u);
    ASSERT_EQ(initializer->lookups, 1);
    ASSERT_EQ(initializer->lookup->Count(), 3u);
    const std::vector<std::string> keys = {"x", "y", "z"};
    const LookupFilter<UnitRow> lookup = LookupExtensions::FilterLookup<UnitRow>(world);
    for (int i = 0; i < 3; ++i) {
        const auto& [entity, index] = initializer->rows[static_cast<size_t>(i)];
        const std::string& key = keys[static_cast<size_t>(i)];
        EXPECT_EQ(index, i) << "the position in the variant table";
        EXPECT_EQ(lookup.GetEntity(key), entity) << "published for the lookup filters";
        EXPECT_EQ(lookup.GetData(key).key, key);
        // For "y", i is 1: 20 from the variant's row plus 1000 from the hook gives 1020.
        EXPECT_EQ(lookup.GetData(key).cost, (i + 1) * 10 + 1000) << "the hook's change is on the entity";
    }
    EXPECT_EQ(variant.Items()[0].cost, 10) << "not on the table";
    EXPECT_EQ(world.EntityCount(), 4u) << "three rows and the lookup entity";
    EXPECT_EQ(log->Records().size(), 0u);
}

TEST_F(Initializers, AnEmptyTableStillGetsItsEmptyLookup) {
    UnitTable empty("Units");
    auto initializer = Run(empty);
    EXPECT_EQ(world.EntityCount(), 1u) << "only the lookup entity";
    ASSERT_EQ(initializer->lookups, 1);
    // Reading the lookup through the filter shows that an empty dictionary was published, and not
    // that the step was skipped.
    EXPECT_EQ(LookupExtensions::FilterLookup<UnitRow>(world).KeyToEntity().Count(), 0u);
}

TEST_F(Initializers, TheDefaultLookupPublishesNothingAndWarns) {
    UnitTable table("TREVariables", {Unit("a", 1)});
    auto initializer = Run(table, /*publishes=*/false);
    EXPECT_EQ(initializer->lookups, 1);
    EXPECT_EQ(initializer->lookup, nullptr);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning, "Data table \"TREVariables\" hasn't lookup dictionary"));
}

TEST_F(Initializers, ADuplicateKeyStopsAtThatRowWithoutPublishing) {
    // Rows 2 and 5 share a key.
    UnitTable table("Units", {Unit("r0", 0), Unit("r1", 1), Unit("dup", 2), Unit("r3", 3), Unit("r4", 4),
                              Unit("dup", 5), Unit("r6", 6)});
    auto initializer = Run(table);
    EXPECT_EQ(world.EntityCount(), 6u) << "rows 0 to 4, and the bare entity made for row 5";
    world.Refresh();
    EXPECT_EQ(EntitiesWithRows(), 5u);
    // The hook ran for rows 0 to 4 only. Row 6 has a key of its own but is not reached, since the
    // run ends at row 5.
    ASSERT_EQ(initializer->rows.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(initializer->rows[static_cast<size_t>(i)].second, i);
    EXPECT_EQ(initializer->lookups, 0) << "no lookup is published";
    EXPECT_FALSE(LookupExtensions::FilterLookup<UnitRow>(world).IsValid());
    // The dictionary's error ends up in the log and does not escape from the world's update, which
    // is why Run returned normally above.
    EXPECT_TRUE(log->ContainsFragment("An item with the same key has already been added. Key: dup"));
}

}  // namespace
}  // namespace Skerrow
