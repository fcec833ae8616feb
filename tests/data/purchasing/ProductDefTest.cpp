/*
 * Checks that a price stored in cents is given in dollars, and what a default product holds.
 */
#include <gtest/gtest.h>

#include "data/purchasing/ProductDef.h"

namespace Brindlewick::Modules::Purchasing {
namespace {

TEST(ProductDef, PriceUsdIsTheListPriceInDollars) {
    // 499 cents give 4.99, compared with a small rounding tolerance.
    EXPECT_DOUBLE_EQ(ProductDef{.price = 499}.PriceUsd(), 4.99);
    EXPECT_EQ(ProductDef{}.PriceUsd(), 0.0);
    const ProductDef empty;
    EXPECT_EQ(empty.type, ProductType::Consumable);
    EXPECT_TRUE(empty.key.empty() && empty.androidID.empty() && empty.iosID.empty());
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing
