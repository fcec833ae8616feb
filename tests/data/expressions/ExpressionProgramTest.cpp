// The expression language: precedence, functions, laziness, failures, nesting limits and the
// parser's text cache, run through the float parser.
#include "data/expressions/ExpressionProgram.h"

#include <gtest/gtest.h>

#include <string>

#include "data/expressions/ExpressionException.h"
#include "data/expressions/FloatExpressionParser.h"

namespace Velloran::ExpressionParser {
namespace {

// Shared setup for the language tests. The variables are callbacks over the fixture's own fields,
// so a test can change n_ between evaluations or count how often x is read. GoogleTest builds a
// new fixture object per test, so the parser cache and the read counter start fresh.
class ExpressionLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        context_.RegisterVariable("n", [this] { return n_; });
        context_.RegisterVariable("_a1", [] { return 2.0f; });
        // Counts its reads, so a test can tell an operand that was skipped from one that was
        // evaluated and then had no effect on the result.
        context_.RegisterVariable("x", [this] {
            ++xReads_;
            return 1.0f;
        });
    }

    float Run(const std::string& text) { return parser_.Compile(text, context_).Evaluate(); }

    // Compiles without evaluating, so the messages it returns arise at compile time. A text that
    // unexpectedly compiles gives "(compiled)", which matches none of the expected messages and so
    // fails the comparison.
    std::string FailureOf(const std::string& text) {
        try {
            (void)parser_.Compile(text, context_);
        } catch (const ExpressionException& error) {
            return error.what();
        }
        return "(compiled)";
    }

    // A parser of the fixture's own, not the shared instance, so that CacheSize() counts the texts
    // of the running test and nothing else.
    FloatExpressionParser parser_;
    ExpressionContext<float> context_;
    float n_ = 3.0f;
    int xReads_ = 0;
};

TEST_F(ExpressionLanguage, PrecedenceAndAssociativity) {
    // Operands are chosen so that a wrong grouping changes the number. 7 % 4 * 2 is 6 from the
    // left but 7 as 7 % (4 * 2); 2 ^ 3 ^ 2 is 2 ^ 9 = 512 but would be 64 from the left; 1 < 2 = 1
    // is (1 < 2) = 1, so 1, while 1 < (2 = 1) would give 0.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"10 - 4 - 3", 3},
        {"8 / 4 / 2", 1},
        {"7 % 4 * 2", 6},
        {"2 ^ 3 ^ 2", 512},  // right-associative
        {"-2 ^ 2", -4},      // power before unary minus
        {"2 ^ -1", 0.5f},
        {"--3", 3},
        {"2 * -n", -6},
        {"1 + 1 = 2", 1},    // comparisons below arithmetic
        {"1 < 2 = 1", 1},    // and left-associative among themselves
        {"1 OR 0 AND 0", 1},  // AND before OR
        {"(1 OR 0) AND 0", 0},
        {"n >= 3 AND n < 4", 1},
        {"100 * 1.15 ^ n + 5 * n", 100 * 1.520875f + 15},
        {"\t1\n+\r2 ", 3},
    };
    // EXPECT_FLOAT_EQ allows four units in the last place, which leaves room for rounding in the
    // row with 1.15 ^ n. The streamed text tells which row failed.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Run(c.text), c.value) << c.text;
}

TEST_F(ExpressionLanguage, NumbersAndNames) {
    EXPECT_FLOAT_EQ(Run(".5 + 5."), 5.5f);
    EXPECT_FLOAT_EQ(Run("1e3 + 2.5E-1"), 1000.25f);
    // The number ends before an e that has no digits after it, so 2 is read alone and the e is
    // left over as an unexpected name. Positions count from zero.
    EXPECT_EQ(FailureOf("2e"), "Unexpected 'e' at position 1") << "an exponent needs digits";
    EXPECT_FLOAT_EQ(Run("_a1 + n"), 5) << "names may hold digits and underscores";
}

TEST_F(ExpressionLanguage, Functions) {
    // IF takes pairs of condition and value, then one default. IF(0, 10, 1, 20, 30) skips 10
    // because its condition is 0, takes 20 because the next is 1, and would reach 30 only if both
    // conditions were false.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"NOT(0)", 1},
        {"NOT(5)", 0},
        {"MIN(3, 1, 2)", 1},
        {"MAX(3, 1, 2)", 3},
        {"MIN(4)", 4},
        {"MAX(-1, n)", 3},
        {"IF(0, 10, 1, 20, 30)", 20},
        {"IF(0, 10, 0, 20, 30)", 30},
        {"IF(n > 2, 10, 20)", 10},
        {"TRUE + TRUE", 2},
        {"FALSE", 0},
        {"IF(TRUE, MIN(MAX(1, 2), 5), 0) * 2", 4},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Run(c.text), c.value) << c.text;
}

TEST_F(ExpressionLanguage, LogicAndConditionsEvaluateOnlyWhatDecides) {
    EXPECT_EQ(Run("0 AND x"), 0);
    EXPECT_EQ(Run("1 OR x"), 1);
    EXPECT_EQ(Run("IF(1, 5, x, x, x)"), 5);
    // Still zero after three expressions that mention x: the left operand, or the first condition
    // of IF, had already settled the result.
    EXPECT_EQ(xReads_, 0);
    EXPECT_EQ(Run("1 AND x"), 1);
    EXPECT_EQ(Run("0 OR x"), 1);
    EXPECT_EQ(Run("IF(0, 5, x, 7, 9)"), 7);
    // One read for each of the three expressions above. In the IF, x is the second condition and
    // reads as 1, so 7 is chosen and the default 9 is not.
    EXPECT_EQ(xReads_, 3);
    EXPECT_EQ(Run("5 AND 7"), 1) << "logic gives True or False, not an operand";
}

TEST_F(ExpressionLanguage, VariablesAreReadAtEveryEvaluation) {
    // Compiling binds the callback of n, not its current value. The same compiled object therefore
    // gives 3 * 2 = 6 now and 10 * 2 = 20 once n_ has changed.
    const auto compiled = parser_.Compile("n * 2", context_);
    EXPECT_EQ(compiled.Evaluate(), 6);
    n_ = 10;
    EXPECT_EQ(compiled.Evaluate(), 20);
}

TEST_F(ExpressionLanguage, FailuresCarryThePackageMessages) {
    // A name followed by a parenthesis is looked up as a function, otherwise as a variable. That
    // is why MIN alone is an undefined variable while n(2) is an unknown name. IF needs an odd
    // number of arguments, at least three, since the default has no condition.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"y + 1", "Variable 'y' not defined"},
        {"true", "Variable 'true' not defined"},  // names match exactly, upper case
        {"MIN", "Variable 'MIN' not defined"},
        {"FOO(1)", "Unknown name"},
        {"if(1, 2, 3)", "Unknown name"},
        {"n(2)", "Unknown name"},
        {"NOT(1, 2)", "Wrong parameters count"},
        {"NOT()", "Wrong parameters count"},
        {"MIN()", "Wrong parameters count"},
        {"IF(1, 2)", "Wrong parameters count"},
        {"IF(1, 2, 3, 4)", "Wrong parameters count"},
        {"", "Unexpected end of expression"},
        {"1 +", "Unexpected end of expression"},
        {"(1", "Unexpected end of expression"},
        {"1)", "Unexpected ')' at position 1"},
        {"1 2", "Unexpected '2' at position 2"},
        {"MIN(1,)", "Unexpected ')' at position 6"},
        {"1 # 2", "Unexpected character '#' at position 2"},
        {"1 ! 2", "Unexpected character '!' at position 2"},
        {"AND 1", "Unexpected 'AND' at position 0"},
        {"1e400", "Cannot read the number '1e400': Value was either too large or too small for a Single."},
    };
    for (const auto& c : cases) EXPECT_EQ(FailureOf(c.text), c.message) << c.text;
}

TEST_F(ExpressionLanguage, NestingIsBoundedButLongChainsAreFine) {
    // The limit lies between the 150 parentheses accepted below and the 300 rejected here.
    // Repeated unary minus counts as nesting too.
    const std::string deep = std::string(300, '(') + "1" + std::string(300, ')');
    EXPECT_EQ(FailureOf(deep), "Expression too deeply nested");
    EXPECT_EQ(FailureOf(std::string(500, '-') + "1"), "Expression too deeply nested");
    std::string longSum = "1";
    // A flat chain also has a limit, though a higher one than parentheses: 1500 additions are
    // rejected, while the 500 further down compile and give 500 * 3 = 1500.
    for (int i = 0; i < 1500; ++i) longSum += "+1";
    EXPECT_EQ(FailureOf(longSum), "Expression too deeply nested");

    const std::string nested = std::string(150, '(') + "2" + std::string(150, ')');
    EXPECT_EQ(Run(nested), 2);
    std::string sum = "0";
    for (int i = 0; i < 500; ++i) sum += " + n";
    EXPECT_EQ(Run(sum), 1500);
    // A right-leaning power chain needs more stack than the inline buffer.
    std::string tower = "1";
    // Power groups to the right, so the left operands have to wait on the stack until the
    // innermost power is done, and the needed stack grows with the height of the tower.
    for (int i = 0; i < 100; ++i) tower += "^1";
    EXPECT_GT(BuildProgram(tower)->maxStack, 32u);
    EXPECT_EQ(Run(tower), 1);
}

TEST_F(ExpressionLanguage, TheTextCacheKeepsParsedTextsOnly) {
    (void)parser_.Compile("n + 1", context_);
    (void)parser_.Compile("n + 1", context_);
    // The second compile of the same text found the first one's entry, so the cache did not grow.
    EXPECT_EQ(parser_.CacheSize(), 1u);
    (void)parser_.Compile("n + 2", context_, false);
    EXPECT_EQ(parser_.CacheSize(), 1u) << "compiling without the cache leaves it alone";
    EXPECT_THROW((void)parser_.Compile("n +", context_), ExpressionException);
    EXPECT_THROW((void)parser_.Compile("1e400", context_), ExpressionException);
    EXPECT_EQ(parser_.CacheSize(), 1u) << "failed texts are not kept";

    // One cached text binds each context's own variables.
    ExpressionContext<float> other;
    other.RegisterVariable("n", [] { return 100.0f; });
    // The cached parse holds names, not values or callbacks: the same text gives 100 + 1 here and
    // 3 + 1 against the fixture's context.
    EXPECT_EQ(parser_.Compile("n + 1", other).Evaluate(), 101);
    EXPECT_EQ(parser_.Compile("n + 1", context_).Evaluate(), 4);
    parser_.ClearCache();
    EXPECT_EQ(parser_.CacheSize(), 0u);
}

TEST(ExpressionContext, RegistrationAndParents) {
    ExpressionContext<float> parent;
    parent.RegisterVariable("a", [] { return 1.0f; });
    parent.RegisterVariable("b", [] { return 2.0f; });
    // The child refers to the parent object itself, as Parent() shows below, so the parent is
    // declared first and is destroyed last.
    ExpressionContext<float> child(&parent);
    child.RegisterVariable("b", [] { return 20.0f; });  // a child may shadow its parent
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ((*child.FindVariable("a"))(), 1.0f);
    EXPECT_EQ((*child.FindVariable("b"))(), 20.0f);
    // An unknown name gives a null pointer and no exception, so a caller has to test the result
    // before calling through it.
    EXPECT_EQ(child.FindVariable("c"), nullptr);
    FloatExpressionParser parser;
    // a comes from the parent as 1 and b from the child as 20; the parent's b = 2 stays hidden.
    EXPECT_EQ(parser.Compile("a + b", child).Evaluate(), 21.0f);
    try {
        // Shadowing a parent's name is allowed, but registering a name twice in the same context
        // throws.
        child.RegisterVariable("b", [] { return 0.0f; });
        FAIL() << "registered twice";
    } catch (const ExpressionException& error) {
        EXPECT_STREQ(error.what(), "Variable b already registered");
    }
}

TEST(ExpressionContext, CompiledExpressionsOutliveTheirContext) {
    FloatExpressionParser parser;
    float source = 4.0f;
    auto context = std::make_unique<ExpressionContext<float>>();
    context->RegisterVariable("v", [&source] { return source; });
    const auto compiled = parser.Compile("v * v", *context);
    // The compiled expression must hold on to the callbacks by itself, because the context is gone
    // before it is evaluated. The callback still refers to source, which therefore has to stay
    // alive.
    context.reset();
    EXPECT_EQ(compiled.Evaluate(), 16.0f);
}

}  // namespace
}  // namespace Velloran::ExpressionParser
