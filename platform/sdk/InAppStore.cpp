/*
 * Builds the data that stores hand to the game: products made from a catalogue, receipts for
 * purchases, and names for the failure reasons. The functions keep no state between calls.
 * MakeStoreProducts comes first in the flow, since MakeReceipt takes one of its product records
 * and writes that record's storeSpecificId into the receipt.
 */
#include "platform/sdk/InAppStore.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace hm::sdk {

std::string_view ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "PurchasingUnavailable";
}

std::string_view ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// Products keep the catalogue's order. A bad entry throws and the list built so far is discarded,
// so a caller gets the whole catalogue or nothing. Receipt fields stay at their empty defaults.
std::vector<StoreProduct> MakeStoreProducts(const std::vector<CatalogueProduct>& catalogue) {
    std::vector<StoreProduct> products;
    std::set<std::string> ids;
    for (const auto& entry : catalogue) {
        if (entry.id.empty()) throw core::ArgumentException("A catalogue product needs an id");
        if (!ids.insert(entry.id).second)
            throw core::ArgumentException("Catalogue product '" + entry.id + "' is listed twice");
        StoreProduct product;
        product.id = entry.id;
        // The fallback means storeSpecificId is never empty in the result, which MakeReceipt
        // relies on for productId.
        product.storeSpecificId = entry.storeSpecificId.empty() ? entry.id : entry.storeSpecificId;
        product.type = entry.type;
        product.availableToPurchase = entry.availableToPurchase;
        product.metadata.localizedTitle = entry.localizedTitle;
        product.metadata.localizedDescription = entry.localizedDescription;
        product.metadata.isoCurrencyCode = entry.isoCurrencyCode;
        product.metadata.localizedPrice = entry.price;
        product.metadata.localizedPriceString = entry.localizedPriceString;
        // A price text from the catalogue wins. Otherwise, for an amount that prints as 4.99, USD
        // gives "$4.99" and EUR gives "4.99 EUR".
        if (product.metadata.localizedPriceString.empty()) {
            std::string& text = product.metadata.localizedPriceString;
            if (entry.isoCurrencyCode == "USD") text.push_back('$');
            text += entry.price.ToString();
            if (entry.isoCurrencyCode != "USD") text.append(" ").append(entry.isoCurrencyCode);
        }
        products.push_back(std::move(product));
    }
    return products;
}

std::string MakeReceipt(std::string_view storeName, const std::string& transactionId, const StoreProduct& product,
                        long long unixMillis) {
    // ordered_json writes keys in the order they are assigned here, where the plain json type
    // would sort them.
    nlohmann::ordered_json data;
    data["orderId"] = transactionId;
    data["productId"] = product.storeSpecificId;
    data["purchaseTime"] = unixMillis;
    data["purchaseToken"] = transactionId;
    nlohmann::ordered_json payload;
    // The purchase data goes in as text, not as an object, and so does the payload below. A reader
    // therefore parses three times: the receipt, then Payload, then json.
    payload["json"] = data.dump();
    payload["signature"] = "";
    nlohmann::ordered_json receipt;
    receipt["Store"] = storeName;
    receipt["TransactionID"] = transactionId;
    receipt["Payload"] = payload.dump();
    // The -1 keeps the receipt on one line. The replace handler substitutes invalid UTF-8 in
    // storeName where the default would throw.
    return receipt.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hm::sdk
