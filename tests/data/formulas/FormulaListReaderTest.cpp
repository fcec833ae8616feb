/*
 * Reads formula lists and single formulas from JSON objects and from files, and checks that bad
 * data is reported with the asset's name and the field at fault. Tests that need files write them
 * to a temporary directory first.
 */
#include "data/formulas/FormulaListReader.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::QVF {
namespace {

using nlohmann::json;

TEST(FormulaListReader, ReadsListsAndFormulasFromJson) {
    const auto list = ReadFormulaList<FormulaIntList>(json::parse(R"({"expressions": ["n", "n * 2"]})"), "Ranks");
    EXPECT_EQ(list->Name(), "Ranks");
    EXPECT_EQ(list->Expressions(), (std::vector<std::string>{"n", "n * 2"}));
    // Index 6 lies past the two texts, so the last one is used with n = 6, giving 12.
    EXPECT_EQ((*list)[6], 12);
    const auto formula = ReadSimpleFormulaFloat(json::parse(R"({"expression": "n + 0.5"})"), "Half");
    EXPECT_EQ((*formula)[1.0f], 1.5f);
    EXPECT_EQ(formula->Name(), "Half");
    // An empty array is accepted by the reader; the result is a list that reports itself as not
    // valid.
    EXPECT_FALSE(ReadFormulaList<FormulaFloatList>(json::parse(R"({"expressions": []})"), "Empty")->IsValid());
}

TEST(FormulaListReader, LoadsAssetFilesByName) {
    hm::test::TempDir dir;
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // it is loaded.
    std::ofstream(dir / "BuildTime.json") << R"({"expressions": ["60 * 1.5^n"]})";
    const auto list = LoadFormulaList<FormulaFloatList>(dir / "BuildTime.json");
    EXPECT_EQ(list->Name(), "BuildTime");
    // 60 * 1.5 ^ 2 = 60 * 2.25 = 135. The name checked above is the file name without its
    // extension.
    EXPECT_EQ((*list)[2], 135.0f);
    std::ofstream(dir / "Bonus.json") << R"({"expression": "n * n"})";
    EXPECT_EQ((*LoadSimpleFormulaFloat(dir / "Bonus.json"))[3.0f], 9.0f);
}

TEST(FormulaListReader, DataErrorsNameTheAssetAndField) {
    const struct {
        const char* asset;
        const char* message;
    } cases[] = {
        {R"([1, 2])", "Formula asset 'Prices': must be a JSON object"},
        {R"({})", "Formula asset 'Prices': field 'expressions' is missing"},
        {R"({"expressions": "n"})", "Formula asset 'Prices': field 'expressions' must be an array of strings"},
        {R"({"expressions": ["n", 5]})", "Formula asset 'Prices': field 'expressions' must be an array of strings"},
    };
    for (const auto& c : cases) {
        try {
            (void)ReadFormulaList<FormulaIntList>(json::parse(c.asset), "Prices");
            // ADD_FAILURE does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << c.asset;
        } catch (const hm::core::FormatException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_THROW((void)ReadSimpleFormulaFloat(json::parse(R"({"expression": 1})"), "One"), hm::core::FormatException);
    hm::test::TempDir dir;
    // A missing file and JSON that is cut off both surface as FormatException, so a caller can
    // handle them like a wrong field.
    EXPECT_THROW((void)LoadFormulaList<FormulaIntList>(dir / "Missing.json"), hm::core::FormatException);
    std::ofstream(dir / "Broken.json") << R"({"expressions": [)";
    EXPECT_THROW((void)LoadFormulaList<FormulaIntList>(dir / "Broken.json"), hm::core::FormatException);
}

}  // namespace
}  // namespace Brindlewick::QVF
