// Row fields that name other assets or hold formulas: global variables by asset name,
// expressions with their context, inline formula lists, and lists of booleans.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/formulas/TabrelFormulaList.h"
#include "data/global_expressions/TabrelExpression.h"
#include "data/tabrel/TabrelGlobalReference.h"
#include "data/tabrel/TabrelJson.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "tests/support/MemoryAssets.h"

namespace Skerrow::TabrelEditorV2 {
namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;

// Each member has a default because rows may leave fields out: row "b" below gives no "expression"
// and still loads.
struct FlagRow {
    std::string key{};
    // Not owned: it points at the variable inside the global's asset, so a row must not be used
    // after the asset set is gone.
    GlobalVariableInt* level = nullptr;
    Code::Expression expression{};
    std::shared_ptr<Brindlewick::QVF::FormulaFloatList> health{};
    std::vector<bool> bosses{};
    static constexpr auto TabrelFields() {
        return std::tuple{TabrelField("key", &FlagRow::key), TabrelField("level", &FlagRow::level),
                          TabrelField("expression", &FlagRow::expression), TabrelField("health", &FlagRow::health),
                          TabrelField("bosses", &FlagRow::bosses)};
    }
};

class FlagTable final : public TabrelTable<FlagRow> {
public:
    FlagTable() { SetName("Flags"); }
    const std::string& SelectKey(const FlagRow& row) const override { return row.key; }

protected:
    std::unique_ptr<TabrelTableBase> CopyAsset() const override { return std::make_unique<FlagTable>(*this); }
};

// Answers names from an asset set, as the installer's table assets do.
class SetResolver final : public ITabrelAssetResolver {
public:
    // Keeps only a reference, so the asset set must outlive the resolver.
    explicit SetResolver(Velloran::Install::ScriptableAssetSet& assets) : assets_(assets) {}
    TabrelTableBase* FindTable(std::string_view) const override { return nullptr; }
    const IVariantNameSource* FindVariantGlobal(std::string_view) const override { return nullptr; }
    bool ResolvesAssets() const override { return true; }
    // Throws instead of returning null. The reader puts table, row and field in front of this
    // text, which gives messages such as "Table 'Flags', row 'a', field 'level': no asset
    // 'globals/Missing'".
    Velloran::Install::ScriptableAsset& FindAsset(std::string_view name) const override {
        Velloran::Install::ScriptableAsset* asset = assets_.Resolve(std::string(name));
        if (asset == nullptr) throw std::runtime_error("no asset '" + std::string(name) + "'");
        return *asset;
    }

private:
    Velloran::Install::ScriptableAssetSet& assets_;
};

// Serves two globals and one expression context from memory. The context maps the expression name
// "level" to the asset "globals/Level", so an expression and a row's level field reach the same
// variable.
class TabrelReferenceFields : public ::testing::Test {
protected:
    TabrelReferenceFields() {
        Skerrow::Globals::RegisterScriptableGlobalVariables();
        Code::RegisterScriptableExpressionContexts();
        documents = hm::test::MemoryAssets({
            {"globals/Level", {{"type", "GlobalVariableInt"}, {"defaultValue", 2}}},
            {"globals/Seen", {{"type", "GlobalVariableBool"}}},
            {"contexts/Flags",
             {{"type", "GlobalsExpressionContext"}, {"integers", {{{"name", "level"}, {"value", "globals/Level"}}}}}},
        });
        assets = Velloran::Install::ScriptableAssetSet::Create(*documents);
    }
    // The registry is shared by the whole process, so the registrations are undone here. This body
    // runs before the members are destroyed, so the asset set is still alive at this point.
    ~TabrelReferenceFields() override { Velloran::Install::ModuleRegistry::ResetForTests(); }

    // Takes the inside of the "items" array, so several rows are passed as JSON objects joined by
    // commas. A load error leaves as an exception and no table is returned.
    FlagTable Read(const std::string& items, const ITabrelAssetResolver& resolver) {
        FlagTable table;
        ReadTabrelTableText(table, R"({"type": "FlagTable", "items": [)" + items + "]}", resolver);
        return table;
    }
    // Gives the variable itself, not a copy, so setting it changes what loaded rows see. The cast
    // to a reference throws std::bad_cast if the asset has another type.
    GlobalVariableInt& Level() {
        return dynamic_cast<Skerrow::Globals::ScriptableGlobal<GlobalVariableInt>&>(*assets->Resolve("globals/Level"))
            .Global();
    }

    // Declared before the asset set, which was created from it, so that the set is destroyed
    // first.
    std::unique_ptr<hm::engine::Assets> documents;
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets;
};

// Row "a" fills every field. Row "b" gives null or an empty list and leaves its expression out, to
// show that none of these is an error.
TEST_F(TabrelReferenceFields, RowsShareTheNamedGlobalsAndEvaluateTheirExpressionsLive) {
    SetResolver resolver(*assets);
    FlagTable table = Read(R"({"key": "a", "level": "globals/Level",
                               "expression": {"expr": "level >= 3", "context": "contexts/Flags"},
                               "health": ["10", "10 + 2 * n"], "bosses": [false, true, true]},
                              {"key": "b", "level": null, "health": null, "bosses": []})",
                           resolver);
    FlagRow& a = table.MutableItems()[0];
    const FlagRow& b = table.Items()[1];
    EXPECT_EQ(a.level, &Level()) << "the asset's own variable";
    EXPECT_EQ(b.level, nullptr);
    // The asset's default is 2, so "level >= 3" is false until the next line sets 3. The table is
    // not read again in between.
    EXPECT_FALSE(a.expression.BoolValue());
    Level().SetValue(3);
    EXPECT_TRUE(a.expression.BoolValue()) << "reads the global at each evaluation";
    ASSERT_NE(a.health, nullptr);
    // The list is named from table name, row key and field name.
    EXPECT_EQ(a.health->Name(), "Flags/a.health");
    // Index 0 uses the first text, "10". Index 4 is past the two texts, so the last one is
    // evaluated with n = 4: 10 + 2 * 4 = 18.
    EXPECT_FLOAT_EQ((*a.health)[0], 10.0f);
    EXPECT_FLOAT_EQ((*a.health)[4], 18.0f) << "the last text repeats with n";
    EXPECT_EQ(b.health, nullptr);
    EXPECT_EQ(a.bosses, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(b.bosses.empty());
}

// Each case holds one bad row. The two cases whose message stops after the field name, a syntax
// error and a name the context lacks, leave the parser's own wording open.
TEST_F(TabrelReferenceFields, BadReferencesAndTextsNameRowAndField) {
    SetResolver resolver(*assets);
    struct Case {
        std::string items;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"({"key": "a", "level": "globals/Missing"})",
         "Table 'Flags', row 'a', field 'level': no asset 'globals/Missing'"},
        {R"({"key": "a", "level": "globals/Seen"})",
         "Table 'Flags', row 'a', field 'level': asset 'globals/Seen' is not a GlobalVariableInt"},
        {R"({"key": "a", "level": 3})",
         "Table 'Flags', row 'a', field 'level': expected the asset name of a GlobalVariableInt or null, got 3"},
        {R"({"key": "a", "expression": {"expr": "level >=", "context": "contexts/Flags"}})",
         "Table 'Flags', row 'a', field 'expression': "},
        {R"({"key": "a", "expression": {"expr": "depth > 1", "context": "contexts/Flags"}})",
         "Table 'Flags', row 'a', field 'expression': "},
        {R"({"key": "a", "expression": {"expr": "level > 1"}})",
         "Table 'Flags', row 'a', field 'expression': an expression needs its \"context\" asset"},
        {R"({"key": "a", "expression": {"expr": "level > 1", "context": "globals/Seen"}})",
         "Table 'Flags', row 'a', field 'expression': asset 'globals/Seen' is not a GlobalsExpressionContext"},
        {R"({"key": "a", "health": ["5", ""]})", "Table 'Flags', row 'a', field 'health': a formula text is empty"},
        {R"({"key": "a", "bosses": [1]})", "Table 'Flags', row 'a', field 'bosses[0]': expected true or false, got 1"},
    };
    for (const Case& c : cases) {
        try {
            (void)Read(c.items, resolver);
            // Records the failure and goes on, so one case that loads does not hide the results of
            // the rest. An exception of another type is not caught here and ends the test.
            ADD_FAILURE() << "read " << c.items;
        } catch (const TabrelLoadException& e) {
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test: the message may go on after the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// The same fields that resolve in the first test are accepted here without any asset being looked
// up.
TEST_F(TabrelReferenceFields, AStandAloneTableReadsTheShapeAndLeavesReferencesEmpty) {
    FlagTable table = Read(R"({"key": "a", "level": "globals/Level",
                               "expression": {"expr": "level >= 3", "context": "contexts/Flags"}})",
                           NoTabrelReferences());
    FlagRow& a = table.MutableItems()[0];
    // The document does name a global, yet the pointer stays null, so code that reads tables this
    // way must check before using it.
    EXPECT_EQ(a.level, nullptr);
    // The expression text was not kept as something that can be evaluated: asking for its value
    // throws instead of giving false.
    EXPECT_THROW((void)a.expression.BoolValue(), hm::core::InvalidOperationException) << "an empty expression";
}

}  // namespace
}  // namespace Skerrow::TabrelEditorV2
