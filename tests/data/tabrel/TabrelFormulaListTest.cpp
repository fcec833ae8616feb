// Row fields holding per-level formula lists, written inline as their texts.
#include "data/tabrel/TabrelFormulaList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/formulas/FormulaLists.h"
#include "data/tabrel/TabrelJson.h"
#include "data/tabrel/TabrelLoadException.h"

namespace Skerrow::TabrelEditorV2 {
namespace {

using Brindlewick::QVF::FormulaFloatList;
using Brindlewick::QVF::FormulaProtectedIntList;

// Both lists start as empty objects and not as null, so a row that leaves a field out of its JSON
// still has a list to call. TabrelFields pairs each JSON name with the member it fills.
struct RarityRow {
    std::string key{};
    std::shared_ptr<FormulaProtectedIntList> points = std::make_shared<FormulaProtectedIntList>();
    std::shared_ptr<FormulaFloatList> boost = std::make_shared<FormulaFloatList>();
    static constexpr auto TabrelFields() {
        return std::tuple{TabrelField("key", &RarityRow::key), TabrelField("points", &RarityRow::points),
                          TabrelField("boost", &RarityRow::boost)};
    }
};

class RarityTable final : public TabrelTable<RarityRow> {
public:
    // The name shows up in error messages and in the names of the lists, as in
    // "Rarities/Common.points".
    RarityTable() { SetName("Rarities"); }
    const std::string& SelectKey(const RarityRow& row) const override { return row.key; }

protected:
    std::unique_ptr<TabrelTableBase> CopyAsset() const override { return std::make_unique<RarityTable>(*this); }
};

// Wraps the rows in a table asset, so the caller passes just the JSON objects, separated by
// commas. A bad row leaves as a TabrelLoadException.
RarityTable Read(const std::string& items) {
    RarityTable table;
    ReadTabrelTableText(table, R"({"type": "RarityTable", "items": [)" + items + "]}", NoTabrelReferences());
    return table;
}

TEST(TabrelFormulaList, TextsReadInlineOneListPerField) {
    const RarityTable table = Read(R"(
        {"key": "Common", "points": ["10 + 10 * n", "100"], "boost": ["2 * n"]},
        {"key": "Rare", "points": [], "boost": null},
        {"key": "Epic"})");
    const RarityRow& common = table.Items()[0];
    // The first text is evaluated with n = 0: 10 + 10 * 0 = 10.
    EXPECT_EQ((*common.points)[0], 10);
    EXPECT_EQ((*common.points)[1], 100);
    EXPECT_EQ((*common.points)[5], 100) << "the last text repeats";
    // The only text also serves index 3, and n is the index asked for: 2 * 3 = 6.
    EXPECT_FLOAT_EQ((*common.boost)[3], 6.0f);
    EXPECT_EQ(common.points->Name(), "Rarities/Common.points");
    // Between them, these rows have an empty list, a null and two fields left out. The result is
    // the same each time: a list that exists but is not valid.
    for (const RarityRow& row : {table.Items()[1], table.Items()[2]}) {
        ASSERT_TRUE(row.points && row.boost) << row.key << ": never a null list";
        EXPECT_FALSE(row.points->IsValid()) << row.key;
        EXPECT_FALSE(row.boost->IsValid()) << row.key;
    }
    RarityRow copy = common;
    // Compares the pointers, not the formulas, so both rows must hold the very same list object.
    EXPECT_EQ(copy.points, common.points) << "copies of a row share one list";
}

TEST(TabrelFormulaList, BadTextsNameRowAndField) {
    struct Case {
        std::string items;
        std::string message;
    };
    // A wrong value for the whole field is reported under the field's name, and a wrong element
    // adds its zero-based position. In the second case "n" is accepted at position 0, so the error
    // names points[1]. A single text is not taken as a list of one.
    const std::vector<Case> cases = {
        {R"({"key": "a", "points": "10 * n"})",
         "Table 'Rarities', row 'a', field 'points': expected a list of formula texts, got \"10 * n\""},
        {R"({"key": "a", "points": ["n", 5]})",
         "Table 'Rarities', row 'a', field 'points[1]': expected a formula text, got 5"},
        {R"({"key": "a", "boost": [""]})", "Table 'Rarities', row 'a', field 'boost[0]': expected a formula text, got \"\""},
    };
    for (const Case& c : cases) {
        try {
            Read(c.items);
            ADD_FAILURE() << c.items;
        } catch (const TabrelLoadException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace Skerrow::TabrelEditorV2
