#pragma once
// One row of the product table: an in-app product's game id, its store ids, kind, list price and
// the title the store lists it under.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "data/tabrel/TabrelField.h"

namespace Brindlewick::Modules::Purchasing {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct ProductDef {
    std::string key{};  // the product id everywhere in the game; the store's reference id
    std::string androidID{};
    std::string iosID{};
    ProductType type = ProductType::Consumable;
    int32_t price = 0;  // list price, US cents
    std::string title{};  // the store catalogue's title (English); empty: the store shows the id

    // The list price in US dollars: 499 gives 4.99.
    double PriceUsd() const { return static_cast<double>(price) / 100.0; }

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        return std::tuple{TabrelField("key", &ProductDef::key), TabrelField("androidID", &ProductDef::androidID),
                          TabrelField("iosID", &ProductDef::iosID), TabrelField("type", &ProductDef::type),
                          TabrelField("price", &ProductDef::price), TabrelField("title", &ProductDef::title)};
    }
};

}  // namespace Brindlewick::Modules::Purchasing

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelEnumNames<Brindlewick::Modules::Purchasing::ProductType> {
    using ProductType = Brindlewick::Modules::Purchasing::ProductType;
    static constexpr std::array<std::pair<std::string_view, ProductType>, 3> values{{
        {"Consumable", ProductType::Consumable},
        {"NonConsumable", ProductType::NonConsumable},
        {"Subscription", ProductType::Subscription},
    }};
};

}  // namespace Skerrow::TabrelEditorV2
