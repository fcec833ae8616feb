/*
 * Runs one table of texts and results through both integer parsers, so the plain and the protected
 * one must agree on wrapping, division, powers and literals. The tests after it cover the literals
 * that are refused, the conversion from double, and the separate shared instances with their
 * caches.
 */
#include "data/expressions/IntExpressionParser.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "data/expressions/ProtectedIntExpressionParser.h"

namespace Velloran::ExpressionParser {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct IntCase {
    const char* text;
    std::int32_t value;
};

// The integer rules, with `lo` = INT_MIN and `hi` = INT_MAX as variables (-2147483648 is not a
// literal: 2147483648 does not fit).
const IntCase kIntCases[] = {
    {"7 / 2", 3},        {"-7 / 2", -3},      {"7 / -2", -3},      {"7 % -2", 1},       {"-7 % 2", -1},
    {"5 / 0", 0},        {"5 % 0", 5},        {"lo / -1", kMin},   {"lo % -1", 0},      {"7 % -1", 0},
    {"-lo", kMin},       {"hi + 1", kMin},    {"lo - 1", kMax},    {"hi * 2", -2},      {"lo * -1", kMin},
    {"2 ^ 10", 1024},    {"2 ^ 31", kMax},    {"-2 ^ 31", -kMax},  {"(-2) ^ 31", kMin}, {"0 ^ -1", kMin},
    {"2 ^ -1", 0},       {"(-2) ^ 33", kMin}, {"3 = 3", 1},        {"3 != 3", 0},       {"2 < 3", 1},
    {"3 <= 2", 0},       {"IF(0, 1, 2)", 2},  {"MIN(lo, hi)", kMin}, {"NOT(0)", 1},     {"TRUE + TRUE", 2},
    {"2147483647", kMax}, {"1E3", 1000},      {"1.0 + 1", 2},
};

// A template because the two parsers are separate types; both compile against the same kind of
// context, with lo and hi supplied as variables.
template <typename TParser>
void ExpectIntRules(TParser& parser) {
    ExpressionContext<std::int32_t> context;
    context.RegisterVariable("lo", [] { return kMin; });
    context.RegisterVariable("hi", [] { return kMax; });
    // Addition, subtraction and multiplication wrap: hi * 2 is 4294967294, which wraps to -2.
    // Powers clamp instead: 2 ^ 31 stops at kMax, and -2 ^ 31 negates that to -kMax.
    for (const IntCase& c : kIntCases) EXPECT_EQ(parser.Compile(c.text, context).Evaluate(), c.value) << c.text;
}

// In plain C++ signed overflow, division by zero and INT_MIN / -1 are undefined, so the parser
// needs its own answer for them: 5 / 0 is 0, 5 % 0 is 5 and lo / -1 stays lo.
TEST(IntExpressionParser, WrapsDividesAndRaisesWithoutUndefinedBehaviour) {
    ExpectIntRules(IntExpressionParser::Instance());
}

TEST(ProtectedIntExpressionParser, GivesTheSameResults) { ExpectIntRules(ProtectedIntExpressionParser::Instance()); }

TEST(IntExpressionParser, LiteralsMustBeWholeNumbersInRange) {
    ExpressionContext<std::int32_t> context;
    // A fraction, one more than kMax, and a whole number that is far too large. The form does not
    // matter: 1E3 and 1.0 are accepted in the table above.
    for (const char* text : {"1.5", "2147483648", "1e10"})
        EXPECT_THROW((void)IntExpressionParser::Instance().Compile(text, context), ExpressionException) << text;
}

TEST(IntExpressionParser, FromDouble) {
    // Finite values are cut towards zero and then clamped, but both infinities give kMin and NaN
    // gives 0. So 1e300 and infinity end at opposite ends of the range.
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483648.0, kMax},
        {-2147483649.0, kMin},
        {1e300, kMax},
        {std::numeric_limits<double>::infinity(), kMin},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IntExpressionParser::FromDouble(c.value), c.expected) << c.value;
}

TEST(IntExpressionParser, EachParserHasItsOwnSharedInstanceAndCache) {
    // The instances are shared by the whole process, so texts compiled by earlier tests would
    // otherwise be counted here.
    IntExpressionParser::ResetInstance();
    ProtectedIntExpressionParser::ResetInstance();
    ExpressionContext<std::int32_t> context;
    (void)IntExpressionParser::Instance().Compile("1 + 2", context);
    EXPECT_EQ(&IntExpressionParser::Instance(), &IntExpressionParser::Instance());
    EXPECT_EQ(IntExpressionParser::Instance().CacheSize(), 1u);
    EXPECT_EQ(ProtectedIntExpressionParser::Instance().CacheSize(), 0u);
    IntExpressionParser::ResetInstance();
    EXPECT_EQ(IntExpressionParser::Instance().CacheSize(), 0u);
}

}  // namespace
}  // namespace Velloran::ExpressionParser
