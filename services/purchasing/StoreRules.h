#pragma once
// The rules shared by the purchasing providers that sit on a real store (the platform-store
// provider and the publisher layer's): product lookup, ownership, price text and the checks
// before a purchase. Each provider adds its own wiring, texts and order of steps.
//
// Lookups, ownership answers and price texts never throw: an unknown product gives false or
// "...", and an exception while reading a subscription's store state is logged and counts as not
// owned.

#include <functional>
#include <optional>
#include <string>

#include "data/purchasing/ProductDataTable.h"
#include "platform/sdk/InAppStore.h"
#include "services/purchasing/PurchaseResult.h"
#include "services/purchasing/PurchasingInitializationState.h"

namespace Brindlewick::Modules::Purchasing {

struct StoreRules {
    // A provider's extra test of a subscription's receipt before the store is asked; false means
    // not owned. It may throw (logged, not owned).
    using ReceiptCheck = std::function<bool(const std::string& receipt)>;

    // The store product with that reference id, only while `Initialized`; null otherwise.
    static const hm::sdk::StoreProduct* TryGetProduct(PurchasingInitializationState state,
                                                      const hm::sdk::IInAppStore& store, const std::string& productId);

    // No product: false. A non-consumable is owned with a receipt; a subscription with a receipt
    // that passes `receiptCheck` and a store state of subscribed now; a consumable never.
    static bool HasProduct(const hm::sdk::IInAppStore& store, const hm::sdk::StoreProduct* product,
                           const ReceiptCheck& receiptCheck);

    // "..." while loading or for an unknown product; an empty text without a currency code;
    // in US dollars the store's own text when it has one; otherwise the decimal price in the
    // current culture, a blank and the upper-case code ("4.99 EUR").
    static std::string LocalizedPriceString(PurchasingInitializationState state, const hm::sdk::StoreProduct* product);

    // The checks before a purchase, in order: "Store not initialized", "Product not found",
    // "Product not available", then a pending purchase of the same id gives Cancelled. None when
    // the purchase may go ahead.
    static std::optional<PurchaseResultPtr> CheckPurchase(PurchasingInitializationState state,
                                                          const hm::sdk::StoreProduct* product, bool alreadyPending);

    // How many of the store's products the ownership rule holds for.
    static int RestoreCount(const hm::sdk::IInAppStore& store, const ReceiptCheck& receiptCheck);

    // The row of the product table itself (not a variant) for `productId`; an all-empty row when
    // it has none.
    static ProductDef RowOf(const ProductDataTable& table, const std::string& productId);
};

}  // namespace Brindlewick::Modules::Purchasing
