#pragma once
// Reading an inline-variable field of a row (a value the row's systems recompute, never saved):
// the JSON value is the variable's starting value, in the form of the value type.
//
//   "currentVisible": false, "currentPrice": "0"

#include <string>
#include <type_traits>
#include <utility>

#include "data/tabrel/TabrelValueReader.h"
#include "foundation/globals/InlineVariable.h"

namespace Skerrow::TabrelEditorV2 {

template <typename T>
struct TabrelValueReader<Skerrow::InlineVariable<T>, std::enable_if_t<TabrelScalarReader<T>>> {
    static const std::string& Expected() { return TabrelValueReader<T>::Expected(); }
    static void Read(TabrelScalar& value, Skerrow::InlineVariable<T>& field, TabrelReadContext& context) {
        T data{};
        TabrelValueReader<T>::Read(value, data, context);
        field = Skerrow::InlineVariable<T>(std::move(data));
    }
};

}  // namespace Skerrow::TabrelEditorV2
