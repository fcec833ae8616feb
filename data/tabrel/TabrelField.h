#pragma once
// How a row type (or any record read from a table asset) names its fields, once:
//
//   struct ProductDef {
//       std::string key;
//       int32_t price = 0;  // US cents
//       static constexpr auto TabrelFields() {
//           return std::tuple{TabrelField("key", &ProductDef::key), TabrelField("price", &ProductDef::price)};
//       }
//   };
//
// The asset loader (TabrelJson.h) reads a JSON object's members into these fields by name; a
// member that is not listed is an error, a listed field that the object leaves out keeps its
// default value. Light on purpose: row headers include this, not the JSON library.

#include <concepts>
#include <string_view>

namespace Skerrow::TabrelEditorV2 {

template <typename TOwner, typename TMember>
struct TabrelField {
    std::string_view name;
    TMember TOwner::*member;

    constexpr TabrelField(std::string_view fieldName, TMember TOwner::*fieldMember)
        : name(fieldName), member(fieldMember) {}
};

// An enumeration read by its member names declares them once, next to the enumeration:
//   template <> struct TabrelEnumNames<ProductType> {
//       static constexpr std::array<std::pair<std::string_view, ProductType>, 3> values{{...}};
//   };
template <typename E>
struct TabrelEnumNames;

// A record whose fields the loader can read.
template <typename T>
concept TabrelRecord = requires {
    T::TabrelFields();
};

}  // namespace Skerrow::TabrelEditorV2
