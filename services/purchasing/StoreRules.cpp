/*
 * Decides ownership, price text and whether a purchase may start, using only the state and store
 * the caller passes in; nothing is kept between calls. Providers look a product up with
 * TryGetProduct and hand the pointer, null included, to the other rules, which give an unknown
 * product its own answer. RestoreCount applies HasProduct to the whole store, which keeps the
 * restored number in step with the ownership answers.
 */
#include "services/purchasing/StoreRules.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/core/Culture.h"
#include "platform/core/Log.h"

namespace Brindlewick::Modules::Purchasing {

namespace sdk = hm::sdk;
using hm::sdk::StoreProduct;

const StoreProduct* StoreRules::TryGetProduct(PurchasingInitializationState state, const hm::sdk::IInAppStore& store,
                                              const std::string& productId) {
    if (state != PurchasingInitializationState::Initialized) return nullptr;
    return store.WithId(productId);
}

bool StoreRules::HasProduct(const hm::sdk::IInAppStore& store, const StoreProduct* product,
                            const ReceiptCheck& receiptCheck) {
    if (!product) return false;
    switch (product->type) {
        case sdk::ProductType::Consumable:
            return false;
        case sdk::ProductType::NonConsumable:
            return product->hasReceipt;
        case sdk::ProductType::Subscription:
            break;
    }
    if (!product->hasReceipt) return false;
    try {
        // The receipt check runs first, so the store is asked only about receipts that passed it;
        // an empty check counts as passed.
        if (receiptCheck && !receiptCheck(product->receipt)) return false;
        return store.GetSubscriptionState(product->id) == hm::sdk::SubscriptionState::Subscribed;
    } catch (const std::exception& e) {
        hm::core::Log::Exception(e);
        return false;
    }
}

std::string StoreRules::LocalizedPriceString(PurchasingInitializationState state, const StoreProduct* product) {
    if (state == PurchasingInitializationState::Loading || !product) return "...";
    std::string code = product->metadata.isoCurrencyCode;
    if (code.empty()) return {};
    // Upper-casing comes before the comparison, so "usd" can also take the store's own text. With
    // "eur", a price of 4.99 and a comma as the culture's separator, the result is "4,99 EUR".
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    if (code == "USD" && !product->metadata.localizedPriceString.empty()) return product->metadata.localizedPriceString;
    std::string number = product->metadata.localizedPrice.ToString();
    const std::string& separator = hm::core::Culture::Current().numberDecimalSeparator;
    if (const size_t dot = number.find('.'); dot != std::string::npos) number.replace(dot, 1, separator);
    return number + " " + code;
}

std::optional<PurchaseResultPtr> StoreRules::CheckPurchase(PurchasingInitializationState state,
                                                           const StoreProduct* product, bool alreadyPending) {
    if (state != PurchasingInitializationState::Initialized) return PurchaseResult::Failed("Store not initialized");
    // The null test must stay ahead of the availability test, which dereferences the product.
    if (!product) return PurchaseResult::Failed("Product not found");
    if (!product->availableToPurchase) return PurchaseResult::Failed("Product not available");
    if (alreadyPending) return PurchaseResult::Cancelled();
    return std::nullopt;
}

ProductDef StoreRules::RowOf(const ProductDataTable& table, const std::string& productId) {
    ProductDef row;
    table.SelfApi().TryGetValue(productId, row);
    return row;
}

int StoreRules::RestoreCount(const hm::sdk::IInAppStore& store, const ReceiptCheck& receiptCheck) {
    // With one consumable, one non-consumable that has a receipt and one subscription that has
    // lapsed, the count is 1.
    int count = 0;
    for (const StoreProduct& product : store.All())
        if (HasProduct(store, &product, receiptCheck)) ++count;
    return count;
}

}  // namespace Brindlewick::Modules::Purchasing
