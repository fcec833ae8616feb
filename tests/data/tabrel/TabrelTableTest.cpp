/*
 * Checks the table operations that work without knowing the row type, and the rules for variants.
 * Rows travel as std::any, keys and variants come from enumerators, and the two helpers below
 * collect those into vectors for comparison. The variant tests cover which entries are listed,
 * when a variant global is required, and what a new variant takes over from its base. Variants are
 * linked by plain pointers to tables on the test's stack.
 */
#include <gtest/gtest.h>

#include <any>

#include "tests/data/tabrel/TestTables.h"

namespace Skerrow::TabrelEditorV2 {
namespace {

using test::TestVariantGlobal;
using test::Unit;
using test::UnitRow;
using test::UnitTable;

// Copies each key, so the result stays valid when the table changes later.
std::vector<std::string> Keys(const TabrelTableBase& table) {
    std::vector<std::string> keys;
    for (const std::string& key : table.EnumerateKeys()) keys.push_back(key);
    return keys;
}

std::vector<std::string> VariantNames(const TabrelTableBase& table) {
    std::vector<std::string> names;
    for (TabrelTableBase* variant : table.EnumerateVariants()) names.push_back(variant->name());
    return names;
}

// The row to replace is found by the key argument, not by the key inside the new row: setting "a"
// to a row whose own key is "c" turns a, b, a into c, b, a.
TEST(TabrelTableRows, SetBoxedItemReplacesTheFirstMatchOrAppends) {
    struct Case {
        const char* name;
        std::string key;
        std::vector<UnitRow> expected;
    };
    const std::vector<Case> cases = {
        {"key no row has: appended last", "c", {Unit("a", 1), Unit("b", 2), Unit("a", 3), Unit("c", 9)}},
        {"key two rows share: only the first replaced", "a", {Unit("c", 9), Unit("b", 2), Unit("a", 3)}},
    };
    for (const Case& c : cases) {
        UnitTable table("Units", {Unit("a", 1), Unit("b", 2), Unit("a", 3)});
        table.SetBoxedItem(c.key, std::any(Unit("c", 9)));
        EXPECT_EQ(table.Items(), c.expected) << c.name;
    }
}

TEST(TabrelTableRows, BoxedReadsAreCopiesAndKeysComeInRowOrder) {
    UnitTable table("Units", {Unit("a", 1), Unit("b", 2), Unit("a", 3)});
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"a", "b", "a"}));

    std::any found = table.GetBoxedItem("a");
    ASSERT_TRUE(found.has_value());
    // The cast to a reference changes the row inside this std::any. The table's own row keeps cost
    // 1, as the next read shows.
    std::any_cast<UnitRow&>(found).cost = 100;
    EXPECT_EQ(std::any_cast<UnitRow>(table.GetBoxedItem("a")).cost, 1) << "first row, and a copy";
    EXPECT_FALSE(table.GetBoxedItem("z").has_value());
    EXPECT_EQ(std::any_cast<UnitRow>(table.CreateBoxedItem()), UnitRow{});
    // The box must hold exactly the table's row type. An int is refused with an exception, not
    // converted.
    EXPECT_THROW(table.SetBoxedItem("a", std::any(42)), std::bad_any_cast);

    // A new enumeration starts over; the keys are read as it goes.
    auto keys = table.EnumerateKeys();
    ASSERT_TRUE(keys.MoveNext());
    // The enumerator stands on the first row here. Renaming the second row before it is reached
    // shows up in the next key, so the keys were not gathered in advance.
    table.MutableItems()[1].key = "B";
    ASSERT_TRUE(keys.MoveNext());
    EXPECT_EQ(keys.Current(), "B");

    table.Clear();
    EXPECT_TRUE(table.Items().empty());
    EXPECT_TRUE(Keys(table).empty());
}

TEST(TabrelTableVariants, AVariantYieldsNoVariantsAndMissingEntriesAreSkippedAndReported) {
    UnitTable base("Units");
    UnitTable b("B [Units]");
    UnitTable c("C [Units]");
    // The null entry is left out of the names but makes HasInvalidVariants true. The flag on the
    // last entry does not keep that table from being listed.
    base.MutableVariants() = {{&b, false}, {nullptr, false}, {&c, true}};
    EXPECT_EQ(VariantNames(base), (std::vector<std::string>{"B [Units]", "C [Units]"}));
    EXPECT_EQ(VariantNames(base), VariantNames(base)) << "can be enumerated again";
    EXPECT_TRUE(base.HasInvalidVariants());

    b.MutableVariants() = {{&c, false}};
    EXPECT_TRUE(VariantNames(b).empty()) << "a variant's own list is never enumerated";
    // This list has an entry but no null one, so it counts as valid even though it is never
    // enumerated.
    EXPECT_FALSE(b.HasInvalidVariants());
}

TEST(TabrelTableVariants, VariantNameIsRequiredOnlyForABaseTableWithVariants) {
    TestVariantGlobal global("B");
    UnitTable base("Units");
    UnitTable variant("B [Units]");
    // Starts with old text to show that a successful check clears the message.
    std::string error = "stale";
    EXPECT_TRUE(base.ValidateVariantName(nullptr, error)) << "no variants";
    EXPECT_EQ(error, "");

    base.MutableVariants() = {{&variant, false}};
    EXPECT_FALSE(base.ValidateVariantName(nullptr, error));
    EXPECT_EQ(error, "Variant Value is required");
    // The global to judge is passed as an argument; the base itself has none set in this test.
    EXPECT_TRUE(base.ValidateVariantName(&global, error));

    // The name "B [Units]" makes this table a variant, so even a non-empty list of its own does
    // not make the global required.
    variant.MutableVariants() = {{&base, false}};
    EXPECT_TRUE(variant.ValidateVariantName(nullptr, error)) << "a variant needs none";
}

// The base is filled with both kinds of state, so that what is copied and what is cleared can be
// told apart in one result.
TEST(TabrelTableVariants, CreateVariantCopiesTheSettingsButNotRowsVariantsGlobalOrOverrides) {
    TestVariantGlobal global("B");
    UnitTable base("Units", {Unit("a", 1)});
    UnitTable other("B [Units]");
    base.SetVariantGlobal(&global);
    base.MutableVariants() = {{&other, false}};
    base.SetGlobalsClassName("UnitGlobals");
    base.SetCustomSheetName(true, "Soldiers");
    base.MutableOverrides().push_back({.key = "a", .name = "cost", .type = "int", .value = {"5"}});

    std::unique_ptr<TabrelTableBase> copy = base.CreateVariant();
    auto* table = dynamic_cast<UnitTable*>(copy.get());
    ASSERT_NE(table, nullptr) << "same concrete table class";
    // The new variant points back at its base without owning it, so the base has to live longer.
    EXPECT_EQ(table->BaseTable(), &base);
    EXPECT_TRUE(table->EnumerateOverrides().empty());
    EXPECT_EQ(table->VariantGlobal(), nullptr);
    EXPECT_TRUE(table->Variants().empty());
    EXPECT_TRUE(table->Items().empty());
    EXPECT_EQ(table->GlobalsClassName(), "UnitGlobals");
    // The derived sheet name would not be "Soldiers", so this proves that the custom name and its
    // switch were both copied.
    EXPECT_EQ(table->SheetName(), "Soldiers");
    // The original is untouched.
    EXPECT_EQ(base.Items().size(), 1u);
    EXPECT_EQ(base.EnumerateOverrides().size(), 1u);
    EXPECT_EQ(base.VariantGlobal(), &global);
}

}  // namespace
}  // namespace Skerrow::TabrelEditorV2
