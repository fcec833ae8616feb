#include "data/global_expressions/Expression.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/global_expressions/GlobalsExpressionContext.h"

namespace Code {
namespace {

using Velloran::ExpressionParser::ExpressionException;
using Velloran::ExpressionParser::FloatExpressionParser;

// Stand-in for a global variable: what the context needs of one is a `Value()` reader.
template <typename T>
struct TestVariable {
    T value{};
    T Value() { return value; }
};

// Counts builds and otherwise leaves the work to the base class, so tests can tell a cached
// context from a rebuilt one.
class CountingContext final
    : public BasicGlobalsExpressionContext<TestVariable<bool>, TestVariable<int>, TestVariable<float>> {
public:
    // Mutable because CreateContext is const.
    mutable int created = 0;

protected:
    std::unique_ptr<FloatContext> CreateContext() const override {
        // Counted before the base class runs, so a build that throws is included.
        ++created;
        return BasicGlobalsExpressionContext::CreateContext();
    }
};

class GlobalExpression : public ::testing::Test {
protected:
    void SetUp() override {
        context_->booleans = {{"b", &flag_}};
        context_->integers = {{"level", &level_}};
        context_->floats = {{"rate", &rate_}};
    }

    Expression Make(const std::string& text) { return Expression(text, context_); }

    // The context stores plain pointers to these three variables. They are declared before it, so
    // they are destroyed after it.
    TestVariable<bool> flag_{true};
    TestVariable<int> level_{4};
    TestVariable<float> rate_{2.9f};
    std::shared_ptr<CountingContext> context_ = std::make_shared<CountingContext>();
};

TEST_F(GlobalExpression, FollowsItsGlobalsWithoutRecompiling) {
    Expression unlocked = Make("level >= 3");
    EXPECT_TRUE(unlocked.BoolValue());
    EXPECT_EQ(unlocked.FloatValue(), 1.0f);
    // The parser is shared with other tests, so the size is compared with this starting point and
    // not with a fixed number.
    const size_t cached = FloatExpressionParser::Instance().CacheSize();
    level_.value = 2;
    EXPECT_FALSE(unlocked.BoolValue());
    EXPECT_EQ(unlocked.FloatValue(), 0.0f);
    EXPECT_EQ(FloatExpressionParser::Instance().CacheSize(), cached);
    EXPECT_EQ(context_->created, 1);
}

TEST_F(GlobalExpression, BooleansCountAsOneOrZero) {
    EXPECT_EQ(Make("b + b").FloatValue(), 2.0f);
    flag_.value = false;
    EXPECT_EQ(Make("b + b + level").FloatValue(), 4.0f);
}

TEST_F(GlobalExpression, IntValueTruncatesAndClamps) {
    // The float result is cut towards zero and clamped, so 1E10 gives the largest int. Both
    // infinities give the smallest int and NaN gives 0, the same rules as
    // IntExpressionParser::FromDouble.
    const struct {
        const char* text;
        float rate;
        std::int32_t value;
    } cases[] = {
        {"rate", 2.9f, 2},
        {"rate", -2.9f, -2},
        {"1 / 0", 0, std::numeric_limits<std::int32_t>::min()},
        {"-1 / 0", 0, std::numeric_limits<std::int32_t>::min()},
        {"0 / 0", 0, 0},
        {"rate * 1E10", 1, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        rate_.value = c.rate;
        EXPECT_EQ(Make(c.text).IntValue(), c.value) << c.text << " at " << c.rate;
    }
}

TEST_F(GlobalExpression, ABadTextFailsAtConstructionAndOnEveryRead) {
    // The constructor compiles the text, so an unknown name is reported there and not at the first
    // read.
    EXPECT_THROW(Make("missing > 1"), ExpressionException);
    // Constructed but not yet read, so no compiled form has been kept. Its first read comes after
    // the change and has to compile again, against a context that no longer has the name.
    Expression fromData("level > 1", context_);
    context_->integers.clear();  // the data changes under it: the name is gone
    // Drops the context that was built while the entry still existed; without this the old one
    // would still supply level.
    context_->OnValidate();
    EXPECT_THROW(fromData.FloatValue(), ExpressionException);
    EXPECT_THROW(fromData.FloatValue(), ExpressionException) << "nothing was kept";
    EXPECT_THROW(fromData.BoolValue(), ExpressionException);
}

TEST_F(GlobalExpression, ConstructorNamesWhatIsAbsent) {
    try {
        Expression(std::nullopt, context_);
        FAIL();
    } catch (const hm::core::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "Value cannot be null. (Parameter 'expr')");
    }
    try {
        Expression("1", std::weak_ptr<ExpressionContext>());
        FAIL();
    } catch (const hm::core::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "Value cannot be null. (Parameter 'context')");
    }
    std::weak_ptr<ExpressionContext> destroyed;
    {
        // asset is the sole owner, so the weak pointer has expired when the block ends. An expired
        // context is treated like one that was never given.
        auto asset = std::make_shared<CountingContext>();
        destroyed = asset;
    }
    EXPECT_THROW(Expression("1", destroyed), hm::core::ArgumentNullException);
}

TEST_F(GlobalExpression, DuplicateNamesFailTheContextUntilFixed) {
    // Names must be unique across the three kinds of entry, because they all end up in one
    // FloatContext.
    context_->floats = {{"level", &rate_}};  // also an integer entry's name
    try {
        (void)context_->Context();
        FAIL();
    } catch (const ExpressionException& error) {
        EXPECT_STREQ(error.what(), "Variable level already registered");
    }
    // No OnValidate is needed here: the failed build left nothing cached, so the next read starts
    // again. The failed attempt and the good one make the two builds counted below.
    context_->floats = {{"rate", &rate_}};
    EXPECT_EQ(Make("level + rate").FloatValue(), 4 + 2.9f) << "the next read builds it again";
    EXPECT_EQ(context_->created, 2);
}

TEST_F(GlobalExpression, AnEntryWithoutItsGlobalIsNamed) {
    context_->booleans = {{"ghost", nullptr}};
    // The null entry is refused while the context is built, before any expression can read it.
    EXPECT_THROW((void)context_->Context(), hm::core::InvalidOperationException);
}

TEST_F(GlobalExpression, CompiledExpressionsKeepTheContextTheyWereCompiledAgainst) {
    Expression rich = Make("rate * 10");
    // This read makes the expression keep its compiled form, which is why it survives the
    // OnValidate below.
    EXPECT_FLOAT_EQ(rich.FloatValue(), 29.0f);
    context_->OnValidate();  // an edit drops the context asset's cache
    rate_.value = 1.0f;
    EXPECT_FLOAT_EQ(rich.FloatValue(), 10.0f);
    // The copy carries the compiled form along, so it does not need the context either.
    Expression copy = rich;
    EXPECT_FLOAT_EQ(copy.FloatValue(), 10.0f);
    EXPECT_EQ(context_->created, 1) << "neither read needed the context again";
}

}  // namespace
}  // namespace Code
