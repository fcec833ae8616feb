/*
 * Checks lists that map a level to the value of a formula text: which text serves a level, how
 * results are cached and how failures are worded. Texts given through SetExpressions are compiled
 * when a level is read, while the constructor that takes texts evaluates them at once.
 */
#include "data/formulas/FormulaLists.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace Brindlewick::QVF {
namespace {

using Skerrow::Numeric::BigDouble;
using Velloran::ExpressionParser::ExpressionException;

// Catches std::exception, so it serves the argument, state and expression errors alike. The text
// returned for a normal finish differs from the messages expected below.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no failure)";
}

TEST(FormulaLists, LevelsPastTheEndRepeatTheLastTextWithTheirOwnN) {
    FormulaFloatList list;
    list.SetExpressions({"n", "n * 10", "n * 100"});
    EXPECT_TRUE(list.IsValid());
    // The text index stops at the last entry but n does not: level 5 uses "n * 100" with n = 5,
    // not the 200 of level 2.
    EXPECT_EQ(list[5], 500.0f) << "the text of level 2 with n = 5";
    EXPECT_EQ(list[0], 0.0f);
    EXPECT_EQ(list[1], 10.0f);
    EXPECT_EQ(list[2], 200.0f);
    EXPECT_EQ(list[9], 900.0f);
}

TEST(FormulaLists, OneTextServesEveryLevel) {
    FormulaIntList list;
    list.SetExpressions({"10 * n"});
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 10);
    EXPECT_EQ(list[7], 70);
}

TEST(FormulaLists, EveryValueKind) {
    EXPECT_EQ(FormulaIntList({"n / 2"})[7], 3);
    // 7 % -2 is 1, and 1 + 700 = 701.
    EXPECT_EQ(FormulaProtectedIntList({"n % -2 + 100 * n"})[7], 701);
    EXPECT_EQ(FormulaFloatList({"n * 1.5"})[3], 4.5f);
    // The product 1E600 is far beyond the range of a double, so the result is compared by mantissa
    // 4 and exponent 600.
    FormulaBigDoubleList big({"1E300 * 1E300 * n"});
    EXPECT_TRUE(big[4] == BigDouble(4, 600));
}

TEST(FormulaLists, EachLevelIsEvaluatedOnceAndCached) {
    hm::core::ScopedLogCapture log;
    FormulaBigDoubleList list;
    // The log serves as a counter of evaluations: three reads of level 3 leave one error, and the
    // first read of level 1 adds another.
    list.SetExpressions({"n / 0"});  // every evaluation logs the infinite mantissa
    EXPECT_TRUE(list[3] == BigDouble::Zero);
    EXPECT_TRUE(list[3] == BigDouble::Zero);
    EXPECT_TRUE(list[3] == BigDouble::Zero);
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    (void)list[1];
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 2u);
}

TEST(FormulaLists, NegativeIndexAndEmptyListFail) {
    FormulaFloatList empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW((void)empty[3], hm::core::InvalidOperationException);
    EXPECT_EQ(FailureOf([&] { (void)empty[3]; }), "Has no formula or formula invalid");
    FormulaFloatList list({"n"});
    EXPECT_THROW((void)list[-1], hm::core::ArgumentOutOfRangeException);
    EXPECT_EQ(FailureOf([&] { (void)list[-1]; }), "index must be positive");
    EXPECT_EQ(list[0], 0.0f) << "nothing went wrong with the list";
}

TEST(FormulaLists, ATextThatDoesNotCompileNamesListAndTextAndCachesNothing) {
    FormulaIntList list;
    list.SetName("Prices");
    list.SetExpressions({"n", "10 * m"});
    // Level 0 works although the second text is bad, because a read compiles the text of its own
    // level only.
    EXPECT_EQ(list[0], 0);
    const std::string failure = FailureOf([&] { (void)list[4]; });
    EXPECT_EQ(failure, "Formula list 'Prices' cannot compile \"10 * m\": Variable 'm' not defined");
    EXPECT_THROW((void)list[4], ExpressionException) << "the next read tries again";
    list.SetExpressions({"n", "10 * n"});
    EXPECT_EQ(list[4], 40) << "once the data is fixed";
}

TEST(FormulaLists, TheConstructorWithTextsEvaluatesEveryLevel) {
    // Here the second text fails inside the constructor, before any level has been read.
    EXPECT_THROW(FormulaFloatList({"n", "n +"}), ExpressionException);
    // No name has been set, so the message goes straight from "Formula list" to the text.
    EXPECT_EQ(FailureOf([] { FormulaIntList({"1.5"}); }),
              "Formula list cannot compile \"1.5\": Cannot read the number '1.5': Value was either too large or too "
              "small for an Int32.");
}

}  // namespace
}  // namespace Brindlewick::QVF
