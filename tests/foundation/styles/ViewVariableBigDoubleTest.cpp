/*
 * Checks how a big number held as a view variable is written: three leading digits and a suffix,
 * with a decimal point in any culture. It also checks that a changed value raises the version of
 * the context that owns the variable, and that an adapter turns the value into a float.
 */
#include "foundation/styles/ViewVariableBigDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/numeric/BigString.h"
#include "foundation/styles/BigDoubleToFloatAdapter.h"
#include "platform/core/Culture.h"

namespace {

using Skerrow::Numeric::BigDouble;

std::string Text(const BigDouble& value) { return ViewVariableBigDouble("amount", value).Text(); }

TEST(ViewVariableBigDouble, WritesCompactTextsWithSuffixes) {
    struct Case {
        BigDouble value;
        std::string expected;
    };
    // 1.125 and 1.375 are exact in binary, so both are true ties at two decimals: the first goes
    // down to the even 1.12, the second up to the even 1.38. A negative value is cut towards zero,
    // -42.75 to -42.7.
    const std::vector<Case> cases = {
        {BigDouble(1500), "1.50K"},
        {BigDouble(12300), "12.3K"},
        {BigDouble(123000), "123K"},
        {BigDouble(99.5), "99.5"},
        {BigDouble(1.239), "1.23"},  // cut, not rounded
        {BigDouble::Zero, "0"},
        {BigDouble(100), "100"},
        {BigDouble(10.5), "10.5"},
        {BigDouble(0.001), "0"},
        {BigDouble(-42.75), "-42.7"},
        {BigDouble(1234567), "1.23M"},
        {BigDouble(1.5e15), "1.50aa"},
        {BigDouble::Create(1.0, 93), "1.00AA"},  // past "zz": generated capitals
        {BigDouble::Create(1.125, 3), "1.12K"},  // rounds half to even before writing
        {BigDouble::Create(1.375, 3), "1.38K"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.value), c.expected) << c.value.numerator << "e" << c.value.exponent;
}

TEST(ViewVariableBigDouble, CutsWhereTheDisplayFormRounds) {
    EXPECT_EQ(Text(BigDouble(1.239)), "1.23");
    // The same number through BigString is rounded, so the two writers cannot stand in for each
    // other.
    EXPECT_EQ(Skerrow::Numeric::BigString::ToString(BigDouble(1.239)), "1.24");
}

TEST(ViewVariableBigDouble, AlwaysWritesAPointWhateverTheCulture) {
    hm::core::ScopedCulture comma(hm::core::Culture{.name = "de-DE", .numberDecimalSeparator = ","});
    EXPECT_EQ(Text(BigDouble(12300)), "12.3K");
    EXPECT_EQ(Skerrow::Numeric::BigString::ToString(BigDouble(12300)), "12,3K");
}

TEST(ViewVariableBigDouble, ChangingTheValueMarksItsContextChanged) {
    hm::ui::ViewContext context;
    // The context owns the variable after Register, so this reference is good only while the
    // context lives.
    auto& variable = static_cast<ViewVariableBigDouble&>(
        context.Register(std::make_unique<ViewVariableBigDouble>("gold", BigDouble(5))));
    const auto before = context.Version();
    // Setting an equal value must leave the version alone; only a real change raises it.
    variable.SetValue(BigDouble(5));
    EXPECT_EQ(context.Version(), before);
    variable.SetValue(BigDouble(2500));
    EXPECT_GT(context.Version(), before);
    EXPECT_EQ(hm::ui::FillVariables("{gold} gold", {&context}), "2.50K gold");
}

TEST(BigDoubleToFloatAdapter, ConvertsWithoutRangeCheck) {
    ViewVariableBigDouble variable("fill", BigDouble(0.75));
    BigDoubleToFloatAdapter adapter;
    // Without a source the adapter gives zero instead of failing.
    EXPECT_EQ(adapter.Adapt(), 0.0f);
    adapter.source = &variable;
    EXPECT_FLOAT_EQ(adapter.Adapt(), 0.75f);
    // 1e60 lies beyond the largest float, about 3.4e38, so the result is infinity and not a
    // clamped value.
    variable.SetValue(BigDouble::Create(1.0, 60));
    EXPECT_TRUE(std::isinf(adapter.Adapt()));
}

}  // namespace
