#pragma once
// A row field holding one formula over `n`, written as its text:
//
//   "boostUnitMegaKnightDamage": "5 * n"
//
// The field is a `std::shared_ptr`, so copies of the row share the compiled formula. null or an
// empty text leaves a formula without text (`IsValid` false: a boost registers nothing). The
// formula is named "<table>/<row>.<field>"; its text compiles when first evaluated.

#include <memory>
#include <string>

#include "data/formulas/SimpleFormulaFloat.h"
#include "data/tabrel/TabrelValueReader.h"

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelValueReader<std::shared_ptr<Brindlewick::QVF::SimpleFormulaFloat>> {
    static const std::string& Expected() {
        static const std::string what = "a formula text or null";
        return what;
    }
    static void Read(TabrelScalar& value, std::shared_ptr<Brindlewick::QVF::SimpleFormulaFloat>& field,
                     TabrelReadContext& context) {
        auto formula = std::make_shared<Brindlewick::QVF::SimpleFormulaFloat>();
        formula->SetName(context.Table() + "/" + context.Row() + "." + context.Path());
        if (value.kind == TabrelScalar::Kind::String) formula->SetExpression(*value.text);
        else if (value.kind != TabrelScalar::Kind::Null) context.FailExpected(Expected(), value);
        field = std::move(formula);
    }
};

}  // namespace Skerrow::TabrelEditorV2
