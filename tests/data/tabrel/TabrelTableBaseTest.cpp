/*
 * Checks how a table derives its variant and sheet names from its asset name, and how its tool
 * operations pass through replaceable hooks. The naming tests run a list of asset names through
 * the same three queries, then add a custom sheet name and an odd bracket order. The hook test
 * installs functions that record their calls. Hooks are static and outlive a test, so it clears
 * them before and after use.
 */
#include <gtest/gtest.h>

#include "data/tabrel/TabrelEditorHooks.h"
#include "platform/core/Exceptions.h"
#include "tests/data/tabrel/TestTables.h"

namespace Skerrow::TabrelEditorV2 {
namespace {

using test::UnitTable;

// For "B [Units]" the variant name is the text before the bracket and the sheet name the text
// inside it; without both brackets the whole asset name is the sheet.
struct NamingCase {
    std::string assetName;
    bool isVariant;
    std::string variantName;
    std::string sheetName;
};

void PrintTo(const NamingCase& c, std::ostream* out) { *out << '"' << c.assetName << '"'; }

class VariantNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(VariantNaming, DerivesVariantAndSheetFromTheAssetName) {
    const NamingCase& c = GetParam();
    UnitTable table(c.assetName);
    EXPECT_EQ(table.IsVariant(), c.isVariant);
    EXPECT_EQ(table.VariantName(), c.variantName);
    EXPECT_EQ(table.SheetName(), c.sheetName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VariantNaming,
    ::testing::Values(NamingCase{"B [Units]", true, "B", "Units"},      //
                      NamingCase{"Units", false, "", "Units"},          //
                      NamingCase{"  B  [Units]", true, "B", "Units"},   // blanks around the name dropped
                      NamingCase{"[Units]", true, "", "Units"},         //
                      NamingCase{"B [Units] [x]", true, "B", "Units"},  // first "[" and the "]" after it
                      NamingCase{"Units]", false, "", "Units]"},        // one bracket is not enough
                      NamingCase{"B [Un[its]", true, "B", "Un[its"},
                      NamingCase{"\tHard B\t[Units]", true, "Hard B", "Units"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(VariantNaming, CustomSheetNameWinsForBaseAndVariant) {
    for (const std::string name : {"Units", "B [Units]"}) {
        UnitTable table(name);
        table.SetCustomSheetName(true, "Soldiers");
        EXPECT_EQ(table.SheetName(), "Soldiers") << name;
        // Passing false switches back to the derived name even though a custom text is still
        // given.
        table.SetCustomSheetName(false, "Soldiers");
        EXPECT_EQ(table.SheetName(), "Units") << name;
    }
}

// Having both brackets in any order makes a table a variant. The name is the trimmed text before
// "[", here "x] B", but no "]" follows the "[", so there is no sheet name to cut out and asking
// for one throws.
TEST(VariantNaming, ClosingBracketOnlyBeforeTheOpeningOneIsAVariantWithoutSheet) {
    UnitTable table("x] B [");
    EXPECT_TRUE(table.IsVariant());
    EXPECT_EQ(table.VariantName(), "x] B");
    EXPECT_THROW((void)table.SheetName(), hm::core::ArgumentOutOfRangeException);
}

TEST(EditorHooks, TableOperationsCallTheToolOnlyWhenItIsInstalled) {
    TabrelEditorHooks::Reset();
    UnitTable table;
    table.LoadTable();  // no tool: nothing happens
    std::vector<std::string> calls;
    TabrelEditorHooks::LoadTable = [&](TabrelTableBase& t) { calls.push_back("load " + t.name()); };
    TabrelEditorHooks::UploadTable = [&](TabrelTableBase& t) { calls.push_back("upload " + t.name()); };
    TabrelEditorHooks::ApplyOverrides = [&](TabrelTableBase& t) { calls.push_back("apply " + t.name()); };
    table.LoadTable();
    table.UploadTable();
    table.ApplyOverrides();
    // The hooks capture a local vector by reference, so they must be removed before the test ends.
    // The upload after this adds nothing, which is why only one "upload" is expected.
    TabrelEditorHooks::Reset();
    table.UploadTable();
    EXPECT_EQ(calls, (std::vector<std::string>{"load Units", "upload Units", "apply Units"}));
    EXPECT_FALSE(TabrelTableBase::IsTableUploadAllowed());
}

}  // namespace
}  // namespace Skerrow::TabrelEditorV2
