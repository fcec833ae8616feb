#pragma once
// A view variable holding a big number, written compactly for labels: below 1000 with at most
// two decimals cut (not rounded) and trailing zeros dropped ("99.5", "1.23" for 1.239), from
// 1000 on three significant digits rounded half to even with the power-of-a-thousand suffix of
// BigString ("1.50K", "12.3K", "123K", "4.00aa", generated capitals past "zz"). Always "." as
// the decimal point, whatever the culture; zero writes "0". (BigString::ToString, the display
// form, rounds instead and follows the culture.) Editor type name: "Big Double".

#include <array>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "platform/ui/views/ViewContext.h"

class ViewVariableBigDouble final : public hm::ui::ViewVariable {
public:
    static constexpr const char* kTypeName = "Big Double";
    static constexpr std::array<int, 3> Exponents{1, 10, 100};

    explicit ViewVariableBigDouble(std::string name, Skerrow::Numeric::BigDouble value = {})
        : ViewVariable(std::move(name)), value_(value) {}

    const Skerrow::Numeric::BigDouble& Value() const { return value_; }
    // Labels showing the variable are written again when the value changes.
    void SetValue(const Skerrow::Numeric::BigDouble& value);

    void AppendValueTo(hm::ui::TextBuilder& builder) const override;

private:
    Skerrow::Numeric::BigDouble value_;
};
