#pragma once
// Reading a big-number field of a row: a JSON number (`"baseBrains": 2`) or the storage text of
// a big number (`"baseBrains": "1.5E+40"`, for values beyond a double's exponent).
//
// A number must be finite; a text must parse (BigDouble::Parse). Anything else is a load error
// naming the table, row and field.

#include <cmath>
#include <exception>
#include <string>

#include "data/tabrel/TabrelValueReader.h"
#include "foundation/numeric/BigDouble.h"

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelValueReader<Skerrow::Numeric::BigDouble> {
    static const std::string& Expected() {
        static const std::string what = "a finite number or a big number's text";
        return what;
    }
    static void Read(TabrelScalar& value, Skerrow::Numeric::BigDouble& field, TabrelReadContext& context) {
        using Skerrow::Numeric::BigDouble;
        switch (value.kind) {
            case TabrelScalar::Kind::Integer:
                field = BigDouble(static_cast<double>(value.integer));
                return;
            case TabrelScalar::Kind::Unsigned:
                field = BigDouble(static_cast<double>(value.unsignedInteger));
                return;
            case TabrelScalar::Kind::Float:
                if (!std::isfinite(value.number)) context.FailExpected(Expected(), value);
                field = BigDouble(value.number);
                return;
            case TabrelScalar::Kind::String:
                try {
                    field = BigDouble::Parse(*value.text);
                } catch (const std::exception&) {
                    context.FailExpected(Expected(), value);
                }
                return;
            default:
                context.FailExpected(Expected(), value);
        }
    }
};

}  // namespace Skerrow::TabrelEditorV2
