/*
 * Compiles short expressions over BigDouble and compares the results with values worked out by
 * hand. The cases fix the rounding remainder, tolerant equality, numbers beyond the range of
 * double, division by zero, truth values and literals that must be refused.
 */
#include "data/expressions/BigDoubleExpressionParser.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace Velloran::ExpressionParser {
namespace {

using Skerrow::Numeric::BigDouble;

// Each call gets a new context in which n is 4, supplied by a callback.
BigDouble Evaluate(const char* text) {
    ExpressionContext<BigDouble> context;
    context.RegisterVariable("n", [] { return BigDouble(4); });
    return BigDoubleExpressionParser::Instance().Compile(text, context).Evaluate();
}

TEST(BigDoubleExpressionParser, Arithmetic) {
    // The remainder can be negative: 7 % 4 is 7 - 2*4 = -1, and -7 % 4 is -7 + 2*4 = 1. 9 ^ 1000
    // is about 10^954.24, hence just above 1E954.
    const struct {
        const char* text;
        BigDouble value;
    } cases[] = {
        {"7 % 4", BigDouble(-1)},  // against the nearest whole quotient: 1.75 rounds to 2
        {"6 % 4", BigDouble(-2)},  // 1.5 rounds to 2
        {"5 % 4", BigDouble(1)},
        {"8 % 4", BigDouble(0)},
        {"1 % 4", BigDouble(1)},   // 0.25 rounds to 0
        {"-7 % 4", BigDouble(1)},
        {"1E30 % 7", BigDouble::Zero},  // beyond 10^16 a quotient is whole
        {"1 = 1", BigDouble(1)},
        {"1 = 1.0000001", BigDouble(1)},  // tolerant
        {"1 != 2", BigDouble(1)},
        {"2 ^ 10", BigDouble(1024)},
        {"9 ^ 1000 > 1E954", BigDouble(1)},
        {"1.5E+20 * 2", BigDouble(3, 20)},
        {"2.5E+100 / 2.5E+98", BigDouble(100)},
        {"10 * n - 1", BigDouble(39)},
        {"IF(n > 3, 1E300 * 1E300, 0)", BigDouble(1, 600)},
        {"MAX(1, n, 2)", BigDouble(4)},
        {"TRUE + TRUE", BigDouble(2)},
    };
    for (const auto& c : cases) EXPECT_TRUE(Evaluate(c.text) == c.value) << c.text << " gave " << Evaluate(c.text);
}

TEST(BigDoubleExpressionParser, DivisionByZero) {
    hm::core::ScopedLogCapture log;
    EXPECT_TRUE(Evaluate("5 / 0") == BigDouble::Zero);
    EXPECT_TRUE(Evaluate("5 % 0") == BigDouble(5)) << "x % 0 is x";
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Trying to create BigDouble from Infinity"));
}

TEST(BigDoubleExpressionParser, TruthIsInequalityWithZero) {
    const auto& parser = BigDoubleExpressionParser::Instance();
    EXPECT_FALSE(parser.IsTrue(BigDouble::Zero));
    // Truth is exact, unlike the tolerant "=": even 1E-300 counts as true.
    EXPECT_TRUE(parser.IsTrue(BigDouble(1, -300)));
    EXPECT_TRUE(parser.IsTrue(BigDouble(-2)));
    EXPECT_TRUE(parser.False() == BigDouble::Zero);
    EXPECT_TRUE(parser.True() == BigDouble(1));
    EXPECT_TRUE(Evaluate("0 OR 0") == BigDouble::Zero);
    EXPECT_TRUE(Evaluate("NOT(0)") == BigDouble(1));
}

TEST(BigDoubleExpressionParser, BadLiteralsFailToCompile) {
    ExpressionContext<BigDouble> context;
    // 1e400 is too large for a double literal, although computed values may go further, as 1E300 *
    // 1E300 does above.
    EXPECT_THROW((void)BigDoubleExpressionParser::Instance().Compile("1e400", context), ExpressionException);
}

}  // namespace
}  // namespace Velloran::ExpressionParser
