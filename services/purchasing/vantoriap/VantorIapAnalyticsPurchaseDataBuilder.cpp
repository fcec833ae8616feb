/*
 * Fills the purchase record in layers: first from the product, then from its receipt, then from
 * the payload inside the receipt. A layer that cannot be read ends the work there, and the caller
 * still gets the fields filled so far.
 */
#include "services/purchasing/vantoriap/VantorIapAnalyticsPurchaseDataBuilder.h"

#include "platform/core/Log.h"
#include "services/purchasing/StoreReceipt.h"

namespace Brindlewick::Modules::Purchasing::VantorIAP {

Analytics::AnalyticsPurchaseEvent VantorIapAnalyticsPurchaseDataBuilder::Build(const hm::sdk::StoreProduct& product) {
    Analytics::AnalyticsPurchaseEvent event;
    event.ProductId = product.id;
    event.IsoCurrencyCode = product.metadata.isoCurrencyCode;
    event.LocalizedPrice = product.metadata.localizedPrice;
    if (!product.hasReceipt) {
        hm::core::Log::Error("Failed to fetch receipt for product " + product.id);
        return event;
    }
    const auto receipt = StoreReceipt::ReadObject(product.receipt);
    if (!receipt) {
        hm::core::Log::Warning("VantorIAP", "The receipt of " + product.id + " is not a JSON object");
        return event;
    }
    event.TransactionID = StoreReceipt::StringField(*receipt, "TransactionID").value_or("");
    // The payload is JSON text held inside a string field, so it needs a second parse. A receipt
    // with TransactionID "t1" and the payload {"signature":"s"} gives transaction id t1, signature
    // s and empty Google data.
    event.Payload = StoreReceipt::StringField(*receipt, "Payload").value_or("");
    // Only Google Play payloads are JSON; other stores' payloads leave the Google fields empty.
    if (const auto payload = StoreReceipt::ReadObject(event.Payload)) {
        event.GoogleSignature = StoreReceipt::StringField(*payload, "signature").value_or("");
        event.GoogleJsonData = StoreReceipt::StringField(*payload, "json").value_or("");
    }
    return event;
}

}  // namespace Brindlewick::Modules::Purchasing::VantorIAP
