#pragma once
// The text form of every global and saved variable kind: what `Serialize` writes into the saved
// game and `Deserialize` reads back. These strings are the format of all saved progress, so
// they are culture-neutral and never change with the device's settings.
//
//   bool            "True" / "False"; reads either in any letter case, white space around
//   int             "-7"; reads optional white space, one leading sign, digits
//   float           7 significant digits, "0.5", "1E-05", "1.234568E+07", "NaN", "Infinity";
//                   reads also "," thousands separators and an exponent ("1,000.5")
//   std::string     the text itself
//   BigDouble       its storage form ("0", "1500", "1.5E+20", "1.5E+31")
//   DateTime        "2024-03-01T08:15:00.0000000Z": seven fraction digits, then "Z" (UTC), the
//                   device's offset "+02:00" (local) or nothing (unspecified); a text with a
//                   zone reads as the same instant in local time
//   lists           {"list":[3,5,8]}; big numbers as {"numerator":1.5,"exponent":3}, floats
//                   that are no JSON number as the strings "NaN", "Infinity", "-Infinity"
//   Color           {"value":{"r":1,"g":0.5,"b":0,"a":1}}
//
// `Deserialize` throws `hm::core::FormatException` for text not in the form (including empty
// text) and `hm::core::OverflowException` for an int or float out of its range.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/numeric/BigDouble.h"
#include "platform/core/Color.h"
#include "platform/core/DateTime.h"

namespace Skerrow::Globals {

template <typename T>
struct VariableTextForm;

#define HM_VARIABLE_TEXT_FORM(Type)                          \
    template <>                                              \
    struct VariableTextForm<Type> {                          \
        static std::string Serialize(const Type& value);     \
        static Type Deserialize(std::string_view text);      \
    }

HM_VARIABLE_TEXT_FORM(bool);
HM_VARIABLE_TEXT_FORM(std::int32_t);
HM_VARIABLE_TEXT_FORM(float);
HM_VARIABLE_TEXT_FORM(std::string);
HM_VARIABLE_TEXT_FORM(Skerrow::Numeric::BigDouble);
HM_VARIABLE_TEXT_FORM(hm::core::DateTime);
HM_VARIABLE_TEXT_FORM(hm::core::Color);
HM_VARIABLE_TEXT_FORM(std::vector<bool>);
HM_VARIABLE_TEXT_FORM(std::vector<std::int32_t>);
HM_VARIABLE_TEXT_FORM(std::vector<float>);
HM_VARIABLE_TEXT_FORM(std::vector<std::string>);
HM_VARIABLE_TEXT_FORM(std::vector<Skerrow::Numeric::BigDouble>);

#undef HM_VARIABLE_TEXT_FORM

}  // namespace Skerrow::Globals
