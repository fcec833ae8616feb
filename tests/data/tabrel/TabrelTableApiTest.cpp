/*
 * Checks which table a variant view reads and how rows are found through a view. The parameterized
 * test builds a base table with a list of variants, sets the global's value and compares the name
 * of the table chosen. The other tests cover a base without a global, a value that changes between
 * calls, a variant with another row type, and lookup by key. Tables hold plain pointers to their
 * variants and to the global, so each test keeps those objects alive for as long as it uses the
 * base.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "tests/data/tabrel/TestTables.h"

namespace Skerrow::TabrelEditorV2 {
namespace {

using test::NameTable;
using test::TestVariantGlobal;
using test::Unit;
using test::UnitRow;
using test::UnitTable;

struct SelectionCase {
    const char* name;
    // No value and an empty value differ. An empty string picks "Units Hard", whose variant name
    // is empty because it has no brackets, while no value gives the base even when "[Units]" is in
    // the list.
    std::optional<std::string> globalValue;
    std::vector<std::string> variantAssets;  // "" for a missing reference
    std::string expected;                    // asset name of the viewed table
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class VariantSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(VariantSelection, PicksTheFirstVariantWhoseNameEqualsTheGlobalExactly) {
    const SelectionCase& c = GetParam();
    TestVariantGlobal global(c.globalValue);
    UnitTable base("Units");
    std::vector<std::unique_ptr<UnitTable>> variants;
    for (const std::string& asset : c.variantAssets) {
        if (asset.empty()) {
            base.MutableVariants().push_back({nullptr, false});
            continue;
        }
        // The base stores raw pointers to the variants. Holding each table in a unique_ptr keeps
        // its address fixed when this vector grows.
        variants.push_back(std::make_unique<UnitTable>(asset));
        base.MutableVariants().push_back({variants.back().get(), false});
    }
    base.SetVariantGlobal(&global);
    EXPECT_EQ(base.VariantApi().Table().name(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VariantSelection,
    ::testing::Values(SelectionCase{"FirstMatchWins", "B", {"B [Units]", "B [Units2]"}, "B [Units]"},
                      SelectionCase{"CaseMatters", "b", {"B [Units]"}, "Units"},
                      SelectionCase{
                          "EmptyValueMatchesABracketlessAsset", "", {"B [Units]", "Units Hard"}, "Units Hard"},
                      SelectionCase{"AbsentValueGivesTheBase", std::nullopt, {"[Units]", "B [Units]"}, "Units"},
                      SelectionCase{"NoMatchGivesTheBase", "C", {"A [Units]", "B [Units]"}, "Units"},
                      SelectionCase{"MissingReferencesAreSkipped", "B", {"", "B [Units]"}, "B [Units]"},
                      SelectionCase{"BlanksAroundTheVariantNameDoNotCount", "B", {"  B  [Units]"}, "  B  [Units]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VariantApi, WithoutAGlobalTheTableViewsItself) {
    UnitTable base("Units");
    UnitTable variant("B [Units]");
    base.MutableVariants() = {{&variant, false}};
    EXPECT_EQ(&base.VariantApi().Table(), &base);
    EXPECT_EQ(&base.SelfApi().Table(), &base);
}

// Table b has the same global and a matching variant of its own with cost 3. Getting cost 2 shows
// that the choice is made once, on the base, and not again on the table chosen.
TEST(VariantApi, FollowsTheGlobalOnEveryCallAndOnlyOneLevelDeep) {
    TestVariantGlobal global("B");
    UnitTable base("Units", {Unit("a", 1)});
    UnitTable b("B [Units]", {Unit("a", 2)});
    UnitTable deeper("B [Units deeper]", {Unit("a", 3)});
    base.SetVariantGlobal(&global);
    base.MutableVariants() = {{&b, false}};
    b.SetVariantGlobal(&global);
    b.MutableVariants() = {{&deeper, false}};

    UnitRow row;
    ASSERT_TRUE(base.VariantApi().TryGetValue("a", row));
    EXPECT_EQ(row.cost, 2);
    // No variant is named "C", so the next call falls back to the base row with cost 1. The view
    // is requested anew each time, which is what picks up the change.
    global.Set("C");
    ASSERT_TRUE(base.VariantApi().TryGetValue("a", row));
    EXPECT_EQ(row.cost, 1);
    ASSERT_TRUE(base.SelfApi().TryGetValue("a", row));
    EXPECT_EQ(row.cost, 1);
}

// The names table stands first in the list but is passed over while the value is "A". Its row type
// matters only once the value "B" selects it, and then the call throws instead of falling back to
// the base.
TEST(VariantApi, AMatchingVariantOfAnotherRowTypeFailsButEarlierMismatchesAreHarmless) {
    TestVariantGlobal global("A");
    UnitTable base("Units");
    NameTable names("B [Names]");
    UnitTable a("A [Units]");
    base.SetVariantGlobal(&global);
    base.MutableVariants() = {{&names, false}, {&a, false}};
    EXPECT_EQ(&base.VariantApi().Table(), &a);
    global.Set("B");
    EXPECT_THROW((void)base.VariantApi(), hm::core::InvalidOperationException);
}

TEST(TableApi, TryGetValueFindsTheFirstRowAsACopyOrGivesTheDefaultRow) {
    UnitTable table("Units", {Unit("a", 1), Unit("b", 2), Unit("a", 3)});
    const auto api = table.SelfApi();
    UnitRow row;
    ASSERT_TRUE(api.TryGetValue("a", row));
    EXPECT_EQ(row.cost, 1) << "the first of two rows that share a key";
    row.cost = 50;
    EXPECT_EQ(table.Items()[0].cost, 1) << "a copy";

    // Filled with other values first, so that the check below proves a failed lookup overwrites
    // the caller's row and does not leave it alone.
    row = Unit("stale", 7);
    EXPECT_FALSE(api.TryGetValue("c", row));
    EXPECT_EQ(row, UnitRow{}) << "the default row";
    EXPECT_FALSE(api.TryGetValue("A", row)) << "ordinal comparison";

    EXPECT_EQ(&api.Items(), &table.Items()) << "the live list";
    EXPECT_EQ(api.SelectKey(api.Items()[1]), "b");
}

}  // namespace
}  // namespace Skerrow::TabrelEditorV2
