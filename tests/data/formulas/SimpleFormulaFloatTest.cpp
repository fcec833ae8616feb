/*
 * Checks a formula with a single text that is evaluated at a float key. Unlike the lists, it keeps
 * no values, so a repeated key is computed again. A bad or absent text shows up when the formula
 * is read.
 */
#include "data/formulas/SimpleFormulaFloat.h"

#include <gtest/gtest.h>

#include "data/expressions/BigDoubleExpressionParser.h"
#include "platform/core/Log.h"

namespace Brindlewick::QVF {
namespace {

using Skerrow::Numeric::BigDouble;

TEST(SimpleFormulaFloat, EvaluatesAtTheGivenKey) {
    SimpleFormulaFloat formula("5 + 2 * n");
    EXPECT_TRUE(formula.IsValid());
    // 5 + 2 * 1.5 = 8. The same key is asked again after 2.5, so a value left from the previous
    // key would show.
    EXPECT_EQ(formula[1.5f], 8.0f);
    EXPECT_EQ(formula[2.5f], 10.0f);
    EXPECT_EQ(formula[1.5f], 8.0f);
}

TEST(SimpleFormulaFloat, EmptyOrBadTextsFail) {
    SimpleFormulaFloat empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW((void)empty[1.0f], hm::core::InvalidOperationException);
    // The constructor does not compile the text, so the name set afterwards still appears in the
    // error.
    SimpleFormulaFloat bad("n + k");
    bad.SetName("Boost");
    try {
        (void)bad[1.0f];
        FAIL();
    } catch (const Velloran::ExpressionParser::ExpressionException& error) {
        EXPECT_STREQ(error.what(), "Formula 'Boost' cannot compile \"n + k\": Variable 'k' not defined");
    }
    // A failed read leaves the formula usable: the new text is compiled on the next read.
    bad.SetExpression("n + 1");
    EXPECT_EQ(bad[1.0f], 2.0f);
}

// The same single-formula rules over big numbers, where each evaluation can be seen in the log.
class BigSimpleFormula final
    : public SimpleFormulaBase<BigDouble, Velloran::ExpressionParser::BigDoubleExpressionParser> {
public:
    explicit BigSimpleFormula(std::string text)
        : SimpleFormulaBase(Velloran::ExpressionParser::BigDoubleExpressionParser::Instance(), std::move(text)) {}
};

TEST(SimpleFormulaFloat, ValuesAreNotCached) {
    hm::core::ScopedLogCapture log;
    // Dividing by zero logs one error per evaluation, which makes a repeated evaluation visible.
    BigSimpleFormula formula("n / 0");
    (void)formula[BigDouble(2)];
    (void)formula[BigDouble(2)];
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 2u) << "asking twice evaluates twice";
}

}  // namespace
}  // namespace Brindlewick::QVF
