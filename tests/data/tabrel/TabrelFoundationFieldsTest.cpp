// Row fields of the foundation's types: big numbers and saved variables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelJson.h"
#include "data/tabrel/TabrelSavedVariable.h"
#include "foundation/globals/SavedVariables.h"

namespace Skerrow::TabrelEditorV2 {
namespace {

using Skerrow::Numeric::BigDouble;

// The saved variables start as null, so a row can go without one, while the price starts at zero.
// Code that reads a row has to check these pointers before using them.
struct CryptRow {
    std::string key{};
    BigDouble price = BigDouble::Zero;
    std::shared_ptr<Skerrow::SavedVariableInt> rank{};
    std::shared_ptr<Skerrow::SavedVariableBool> revealed{};
    std::shared_ptr<Skerrow::SavedVariableDateTime> started{};
    static constexpr auto TabrelFields() {
        return std::tuple{TabrelField("key", &CryptRow::key), TabrelField("price", &CryptRow::price),
                          TabrelField("rank", &CryptRow::rank), TabrelField("revealed", &CryptRow::revealed),
                          TabrelField("started", &CryptRow::started)};
    }
};

class CryptTable final : public TabrelTable<CryptRow> {
public:
    CryptTable() { SetName("Crypts"); }
    const std::string& SelectKey(const CryptRow& row) const override { return row.key; }

protected:
    std::unique_ptr<TabrelTableBase> CopyAsset() const override { return std::make_unique<CryptTable>(*this); }
};

// Wraps the rows in a table asset and reads them into a fresh table. Errors are not caught here,
// so the tests below can look at the exception.
CryptTable Read(const std::string& items) {
    CryptTable table;
    ReadTabrelTableText(table, R"({"type": "CryptTable", "items": [)" + items + "]}", NoTabrelReferences());
    return table;
}

TEST(TabrelFoundationFields, BigNumbersAndSavedVariablesRead) {
    // The rows show the forms a saved variable can take: a text that is just the key, an object
    // with key and default value, and null. Row b also leaves `started` out.
    const CryptTable table = Read(R"(
        {"key": "a", "price": 1500, "rank": "Crypts.a.rank", "revealed": {"key": "Crypts.a.seen", "defaultValue": true},
         "started": {"key": "Crypts.a.started", "defaultValue": "2024-03-01T08:15:00.0000000Z"}},
        {"key": "b", "price": "1.5E+40", "rank": {"key": "Crypts.b.rank", "defaultValue": 2}, "revealed": null})");
    const CryptRow& a = table.Items()[0];
    const CryptRow& b = table.Items()[1];
    // A price can be a JSON number, as here, or a text, as in row b.
    EXPECT_EQ(a.price, BigDouble(1500.0));
    // The expected value comes from BigDouble's own parser, so this checks that the reader hands
    // over the text correctly, not the parser's arithmetic.
    EXPECT_EQ(b.price, BigDouble::Parse("1.5E+40"));
    // Stops the test here if a variable is absent, since the lines below go through these
    // pointers.
    ASSERT_TRUE(a.rank && b.rank && a.revealed && a.started);
    EXPECT_EQ(a.rank->Key(), "Crypts.a.rank");
    EXPECT_EQ(a.rank->DefaultText(), "0") << "a key alone takes the type's default";
    EXPECT_EQ(b.rank->DefaultText(), "2");
    // Defaults are compared in their text form, where the JSON value true becomes "True" with a
    // capital letter.
    EXPECT_EQ(a.revealed->DefaultText(), "True");
    // The date comes back exactly as written, with its seven fraction digits and the Z.
    EXPECT_EQ(a.started->DefaultText(), "2024-03-01T08:15:00.0000000Z");
    EXPECT_EQ(b.revealed, nullptr) << "null is no variable";

    CryptRow copy = a;
    // Equal pointers mean one shared variable, so a change made through the copy is also seen
    // through the table's row.
    EXPECT_EQ(copy.rank, a.rank) << "copies of a row share one saved value";
}

TEST(TabrelFoundationFields, BadValuesNameRowAndField) {
    struct Case {
        std::string items;
        std::string message;
    };
    // A missing key and an empty key give the same error, reported on the variable's field.
    // Problems inside the object add the inner name to the path, as in rank.defaultValue. A
    // fractional default such as 1.5 is refused and not rounded.
    const std::vector<Case> cases = {
        {R"({"key": "a", "price": "lots"})",
         "Table 'Crypts', row 'a', field 'price': expected a finite number or a big number's text, got \"lots\""},
        {R"({"key": "a", "price": true})",
         "Table 'Crypts', row 'a', field 'price': expected a finite number or a big number's text, got true"},
        {R"({"key": "a", "rank": ""})",
         "Table 'Crypts', row 'a', field 'rank': a saved variable needs a non-empty key"},
        {R"({"key": "a", "rank": {"defaultValue": 3}})",
         "Table 'Crypts', row 'a', field 'rank': a saved variable needs a non-empty key"},
        {R"({"key": "a", "rank": {"key": "r", "defaultValue": 1.5}})",
         "Table 'Crypts', row 'a', field 'rank.defaultValue': expected a 32-bit integer, got 1.5"},
        {R"({"key": "a", "rank": {"key": "r", "value": 1}})", "Table 'Crypts', row 'a', field 'rank.value': unknown field"},
        {R"({"key": "a", "started": {"key": "s", "defaultValue": "yesterday"}})",
         "Table 'Crypts', row 'a', field 'started.defaultValue': cannot read the default: "},
    };
    for (const Case& c : cases) {
        try {
            (void)Read(c.items);
            ADD_FAILURE() << c.items << " was accepted";
        } catch (const TabrelLoadException& e) {
            // Compares only as many characters as the expected message has, because the last case
            // leaves out the reason that follows "cannot read the default: ". For the other cases,
            // extra text at the end would go unnoticed.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.items;
        }
    }
}

}  // namespace
}  // namespace Skerrow::TabrelEditorV2
