/*
 * Checks reading tables from JSON at two levels: a set that loads several assets and links them by
 * name, and the reader of a single table. The fixture registers the table types and supplies the
 * variant global that assets may name. Malformed input must raise a TabrelLoadException that tells
 * the table, the row, the field and the problem. After a failed load or read, the tests also check
 * that the set or table still holds what it held before.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/DataTableTypes.h"
#include "data/purchasing/ProductDataTable.h"
#include "data/tabrel/TabrelJson.h"
#include "data/tabrel/TabrelTableSet.h"
#include "platform/core/Log.h"
#include "tests/data/tabrel/TestTables.h"

namespace Skerrow::TabrelEditorV2 {
namespace {

using Brindlewick::Modules::Purchasing::ProductDataTable;
using Brindlewick::Modules::Purchasing::ProductType;
using test::Reward;
using test::TestVariantGlobal;
using test::UnitRow;
using test::UnitTable;

// HM_TEST_DATA_DIR has to be defined by the build as a string, because these tests read real files
// below it.
const std::filesystem::path kTables = std::filesystem::path(HM_TEST_DATA_DIR) / "tables";

struct TableSetFixture : ::testing::Test {
    TableSetFixture() {
        // UnitTable belongs to the tests and is registered by hand. ProductDataTable, which the
        // "Products" asset needs, comes with the call below.
        types.Add<UnitTable>("UnitTable");
        BWK::Hollowmere::ECS::Code::Data::AddDataTableTypes(types);
    }
    // The resolver captures the fixture and returns a pointer to its member, so a set must not be
    // used after the fixture is gone. Any name but "abVariant" gives null.
    TabrelTableSet MakeSet() {
        return TabrelTableSet(types, [this](std::string_view name) -> const IVariantNameSource* {
            return name == "abVariant" ? &abVariant : nullptr;
        });
    }
    TabrelTableTypes types;
    // Starts as "B", so a freshly loaded "Units" table answers with its "B [Units]" variant until
    // a test sets another value.
    TestVariantGlobal abVariant{"B"};
};

using TableSet = TableSetFixture;

TEST_F(TableSet, LoadsAFolderOfAssetsAndResolvesReferencesByName) {
    hm::core::ScopedLogCapture log;
    TabrelTableSet set = MakeSet();
    set.LoadDirectory(kTables / "set");
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"B [Units]", "Products", "Units"}));

    const UnitTable& units = set.Get<UnitTable>("Units");
    const UnitTable& b = set.Get<UnitTable>("B [Units]");
    ASSERT_EQ(units.Items().size(), 3u);
    // Compares whole rows, so fields not named here must hold their defaults: `flying` in this
    // row, and `speed` and `rewards` in the bat's.
    EXPECT_EQ(units.Items()[0], (UnitRow{.key = "walker", .cost = 10, .speed = 1.5f, .rewards = {{"bones", 2}}}));
    EXPECT_EQ(units.Items()[2], (UnitRow{.key = "bat", .cost = 40, .flying = true}));
    EXPECT_EQ(units.GlobalsClassName(), "UnitGlobals");
    EXPECT_EQ(units.VariantGlobal(), &abVariant);

    // Variants: the two that do not resolve stay as missing entries, and are reported.
    ASSERT_EQ(units.Variants().size(), 3u);
    // The entry points to the table object inside the set and not to a copy, so references between
    // assets are resolved to addresses.
    EXPECT_EQ(units.Variants()[0].variant, &b);
    EXPECT_EQ(units.Variants()[1].variant, nullptr);
    EXPECT_EQ(units.Variants()[2].variant, nullptr);
    EXPECT_TRUE(units.HasInvalidVariants());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[TabrelTable] Table 'Units': variant 'Gone [Units]' not found; the entry is skipped"));

    EXPECT_EQ(&units.VariantApi().Table(), &b);
    // The choice is made at each call, so the loaded table follows the global without a reload. No
    // variant is found for "A", and the base table answers for itself.
    abVariant.Set("A");
    EXPECT_EQ(&units.VariantApi().Table(), &units);

    // The link also runs backwards: the variant knows the table it varies.
    EXPECT_EQ(b.BaseTable(), &units);
    EXPECT_TRUE(b.IsCustomSheetVariant());
    ASSERT_EQ(b.EnumerateOverrides().size(), 1u);
    // Override values are kept as texts, so this is "12" and not the number.
    EXPECT_EQ(b.EnumerateOverrides()[0].value, (std::vector<std::string>{"12"}));

    const ProductDataTable& products = set.Get<ProductDataTable>("Products");
    ASSERT_EQ(products.Items().size(), 2u);
    EXPECT_EQ(products.Items()[1].type, ProductType::NonConsumable);
    EXPECT_EQ(products.Items()[1].androidID, "") << "a field left out keeps its default";
    EXPECT_EQ(set.Find<UnitTable>("Products"), nullptr) << "asked for the wrong type";
}

TEST_F(TableSet, AMissingVariantGlobalMeansNoVariant) {
    hm::core::ScopedLogCapture log;
    TabrelTableSet set(types);  // resolves no globals
    set.LoadDirectory(kTables / "set");
    const UnitTable& units = set.Get<UnitTable>("Units");
    EXPECT_EQ(units.VariantGlobal(), nullptr);
    // Without a global there is nothing to choose by, so the base table is used even though its
    // variants were loaded.
    EXPECT_EQ(&units.VariantApi().Table(), &units);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[TabrelTable] Table 'Units': variant global 'abVariant' not found; "
                              "the table uses no variant"));
}

TEST_F(TableSet, AFailedLoadKeepsTheSetAsItWasAndNamesTheAsset) {
    TabrelTableSet set = MakeSet();
    // Gives the set one table in advance, both for the first case to clash with and to show that
    // later failures leave it in place.
    set.Load({{"Names", nlohmann::json::parse(R"({"type": "UnitTable", "items": [{"key": "a"}]})")}});

    struct Case {
        const char* name;
        std::vector<std::pair<std::string, nlohmann::json>> assets;
        std::string message;
    };
    // An asset with a type and no items is valid, so cases built from it fail only for their names
    // or for the asset next to it.
    const auto good = nlohmann::json::parse(R"({"type": "UnitTable"})");
    const std::vector<Case> cases = {
        {"name taken",
         {{"Fresh", good}, {"Names", good}},
         "Table 'Names': a table asset of this name is already loaded"},
        {"twice in the list",
         {{"Twice", good}, {"Twice", good}},
         "Table 'Twice': a table asset of this name is already loaded"},
        {"unknown type",
         {{"Odd", nlohmann::json::parse(R"({"type": "Nope"})")}},
         "Table 'Odd', field 'type': no table type 'Nope' is registered"},
        {"no type",
         {{"Untyped", nlohmann::json::parse(R"({"items": []})")}},
         "Table 'Untyped', field 'type': expected the name of a table type"},
        {"bad row after a good asset",
         {{"Fresh", good},
          {"Bad", nlohmann::json::parse(R"({"type": "UnitTable", "items": [{"key": "x", "cost": "1"}]})")}},
         "Table 'Bad', row 'x', field 'cost': expected a 32-bit integer, got \"1\""},
    };
    for (const Case& c : cases) {
        try {
            // The same set serves all cases, so anything left behind by one would also show in the
            // next.
            set.Load(c.assets);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TabrelLoadException& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
        // Two cases put the valid "Fresh" before the asset that fails. A load that stored assets
        // one by one would leave "Fresh" in this list, so a load must take in either all of them
        // or none.
        EXPECT_EQ(set.Names(), (std::vector<std::string>{"Names"})) << c.name;
    }
}

TEST_F(TableSet, UnreadableOrMalformedFilesNameTheAsset) {
    TabrelTableSet set = MakeSet();
    try {
        set.LoadDirectory(kTables / "broken");
        ADD_FAILURE() << "no error";
    } catch (const TabrelLoadException& error) {
        EXPECT_EQ(error.Table(), "Broken");
        // Checks only the start, since the rest describes what is wrong in the particular file.
        EXPECT_TRUE(error.Problem().starts_with("not valid JSON: ")) << error.what();
    }
    // The failure leaves the set empty.
    EXPECT_EQ(set.Count(), 0u);
    // A missing file and a missing folder fail differently: the file gives a TabrelLoadException,
    // as bad content does, and the folder an ArgumentException.
    EXPECT_THROW((void)LoadTabrelTable<UnitTable>(kTables / "broken" / "Absent.json", set), TabrelLoadException);
    EXPECT_THROW(set.LoadDirectory(kTables / "absent"), hm::core::ArgumentException);
}

// One malformed asset and the parts of the error it must raise. `row` is the row's key, "#" and
// its zero-based index if it has none, or empty if the problem lies outside the rows. `field` is a
// path such as rewards[1].currency. `name` becomes part of the test's name, so it must be unique
// and hold only letters and digits.
struct ErrorCase {
    const char* name;
    const char* asset;
    std::string row;
    std::string field;
    std::string problem;
};

// GoogleTest finds this overload by the argument's namespace and prints the asset when a case
// fails, where it would otherwise print the struct's raw bytes. It has to stay in the same
// namespace as ErrorCase.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.asset; }

class TabrelRowErrors : public ::testing::TestWithParam<ErrorCase> {};

// Read from text (as files are) and from a JSON value: the same error either way.
TEST_P(TabrelRowErrors, NameTheTableTheRowAndTheField) {
    const ErrorCase& c = GetParam();
    for (const bool fromText : {true, false}) {
        // The table starts with one row, so a read that cleared or partly filled it before failing
        // would be noticed below.
        UnitTable table("Units", {test::Unit("kept", 1)});
        try {
            if (fromText) {
                ReadTabrelTableText(table, c.asset, NoTabrelReferences());
            } else {
                ReadTabrelTable(table, nlohmann::json::parse(c.asset), NoTabrelReferences());
            }
            ADD_FAILURE() << "no error, from text: " << fromText;
        } catch (const TabrelLoadException& error) {
            EXPECT_EQ(error.Table(), "Units");
            // In KeyAfterTheBadField the cost is wrong before the key has been seen, yet the row
            // must be named "late", so the reader has to look at the rest of the row before it
            // reports. With no key to find, the second row is named "#1".
            EXPECT_EQ(error.Row(), c.row) << "from text: " << fromText;
            EXPECT_EQ(error.Field(), c.field) << "from text: " << fromText;
            EXPECT_EQ(error.Problem(), c.problem) << "from text: " << fromText;
        }
        // Stops here if the size is wrong, because the next line reads the first item.
        ASSERT_EQ(table.Items().size(), 1u) << "a failed read changes nothing";
        EXPECT_EQ(table.Items()[0].key, "kept");
    }
}

// The range cases sit just outside what the types hold: 2147483648 is one more than the largest
// 32-bit integer, and 1e39 is above the largest float, about 3.4e38. The lambda at the end names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabrelRowErrors,
    ::testing::Values(
        ErrorCase{"UnknownField", R"({"items": [{"key": "a"}, {"key": "b", "costs": 1}]})", "b", "costs",
                  "unknown field"},
        ErrorCase{"TextForAnInteger", R"({"items": [{"key": "a", "cost": "12"}]})", "a", "cost",
                  "expected a 32-bit integer, got \"12\""},
        ErrorCase{"FractionForAnInteger", R"({"items": [{"key": "a", "cost": 1.5}]})", "a", "cost",
                  "expected a 32-bit integer, got 1.5"},
        ErrorCase{"IntegerOutOfRange", R"({"items": [{"key": "a", "cost": 2147483648}]})", "a", "cost",
                  "expected a 32-bit integer, got 2147483648"},
        ErrorCase{"NumberForABool", R"({"items": [{"key": "a", "flying": 1}]})", "a", "flying",
                  "expected true or false, got 1"},
        ErrorCase{"FloatOutOfRange", R"({"items": [{"key": "a", "speed": 1e39}]})", "a", "speed",
                  "expected a number within float range, got 1e+39"},
        ErrorCase{"NestedField", R"({"items": [{"key": "a", "rewards": [{"amount": 1}, {"currency": 5}]}]})", "a",
                  "rewards[1].currency", "expected a string, got 5"},
        ErrorCase{"NestedUnknownField", R"({"items": [{"key": "a", "rewards": [{"amounts": 1}]}]})", "a",
                  "rewards[0].amounts", "unknown field"},
        ErrorCase{"RowWithoutKeyIsNamedByIndex", R"({"items": [{"key": "a"}, {"cost": true}]})", "#1", "cost",
                  "expected a 32-bit integer, got true"},
        ErrorCase{"RowNotAnObject", R"({"items": [{"key": "a"}, 3]})", "#1", "", "expected an object, got 3"},
        ErrorCase{"ItemsNotAList", R"({"items": {"key": "a"}})", "", "items", "expected a list, got an object"},
        ErrorCase{"KeyAfterTheBadField", R"({"items": [{"cost": "x", "key": "late"}]})", "late", "cost",
                  "expected a 32-bit integer, got \"x\""},
        ErrorCase{"KeyAfterANestedBadField",
                  R"({"items": [{"rewards": [{"currency": {"a": [1]}}, {}], "flying": true, "key": "late"}]})", "late",
                  "rewards[0].currency", "expected a string, got an object"},
        ErrorCase{"NoKeyAfterTheBadField", R"({"items": [{"key": "a"}, {"rewards": 1, "cost": 2}]})", "#1", "rewards",
                  "expected a list, got 1"},
        ErrorCase{"UnknownTableField", R"({"item": []})", "", "item", "unknown field"},
        ErrorCase{"VariantEntryField", R"({"variants": [{"variant": null, "custom": true}]})", "", "variants[0].custom",
                  "unknown field"},
        ErrorCase{"OverrideValue", R"({"overrides": [{"key": "a", "value": ["1", 2]}]})", "", "overrides[0].value[1]",
                  "expected a string, got 2"},
        ErrorCase{"AssetNotAnObject", R"([1, 2])", "", "", "expected an object, got a list"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabrelEnumField, IsReadByMemberName) {
    ProductDataTable table;
    // The reader takes the table's name from here, as this JSON has none, and the message below
    // starts with it.
    table.SetName("Products");
    ReadTabrelTable(table, nlohmann::json::parse(R"({"items": [{"key": "p", "type": "Subscription", "price": 499}]})"),
                    NoTabrelReferences());
    EXPECT_EQ(table.Items()[0].type, ProductType::Subscription);
    try {
        // Only names are accepted for an enum. The number 2 is refused even though the list in the
        // message has a third member, and that list tells the author of the asset what may be
        // written.
        ReadTabrelTable(table, nlohmann::json::parse(R"({"items": [{"key": "p", "type": 2}]})"), NoTabrelReferences());
        ADD_FAILURE() << "no error";
    } catch (const TabrelLoadException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Table 'Products', row 'p', field 'type': expected one of Consumable NonConsumable Subscription, "
                  "got 2");
    }
}

}  // namespace
}  // namespace Skerrow::TabrelEditorV2
