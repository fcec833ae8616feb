/*
 * Fixes the number rules of the float parser: division by zero gives an infinity or NaN instead of
 * an error, and equality has a tolerance that ordering lacks. Evaluate compiles through the shared
 * parser with an empty context, so the texts use literals only.
 */
#include "data/expressions/FloatExpressionParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Velloran::ExpressionParser {
namespace {

float Evaluate(const char* text) {
    ExpressionContext<float> context;
    return FloatExpressionParser::Instance().Compile(text, context).Evaluate();
}

TEST(FloatExpressionParser, IeeeArithmetic) {
    EXPECT_EQ(Evaluate("1 / 0"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Evaluate("-1 / 0"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(Evaluate("0 / 0")));
    EXPECT_EQ(Evaluate("7 % -2"), 1.0f);
    // The remainder takes the sign of the left operand, as with std::fmod.
    EXPECT_EQ(Evaluate("-7.5 % 2"), -1.5f);
    EXPECT_EQ(Evaluate("2 ^ 0.5"), std::pow(2.0f, 0.5f));
    EXPECT_EQ(Evaluate("0.1 + 0.2"), 0.1f + 0.2f);
    EXPECT_EQ(Evaluate("2.5E+3 * 2"), 5000.0f);
}

TEST(FloatExpressionParser, ApproximateEqualityExactOrdering) {
    // The tolerance scales with the operands: 0.5 is less than a millionth of 1000000, while
    // 0.00001 is ten times a millionth of 1.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"0.1 + 0.2 = 0.3", 1},
        {"0.1 + 0.2 != 0.3", 0},
        {"1000000 = 1000000.5", 1},  // within a millionth
        {"1 = 1.00001", 0},
        {"1000000 < 1000000.5", 1},  // while ordering is exact
        {"(0 / 0) = (0 / 0)", 0},
        {"(0 / 0) != (0 / 0)", 1},
        {"(0 / 0) < 1", 0},
        {"(0 / 0) >= 1", 0},
        {"NOT(0.0000001)", 0},       // only (nearly) 0 is false
        {"IF(0 / 0, 1, 2)", 1},      // NaN is not approximately 0
    };
    for (const auto& c : cases) EXPECT_EQ(Evaluate(c.text), c.value) << c.text;
    const auto& parser = FloatExpressionParser::Instance();
    EXPECT_FALSE(parser.IsTrue(0.0f));
    // Close to zero the tolerance shrinks to a few of the smallest denormals: four of them still
    // count as 0, eight do not.
    EXPECT_FALSE(parser.IsTrue(std::numeric_limits<float>::denorm_min() * 4));
    EXPECT_TRUE(parser.IsTrue(std::numeric_limits<float>::denorm_min() * 8));
}

}  // namespace
}  // namespace Velloran::ExpressionParser
