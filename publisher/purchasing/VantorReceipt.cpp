/*
 * Turns a receipt's JSON text into its three text fields through the shared receipt reader; each
 * field is looked up on its own, so one that is absent leaves the others intact.
 */
#include "publisher/purchasing/VantorReceipt.h"

#include "services/purchasing/StoreReceipt.h"

namespace Quenmark {

VantorReceipt VantorReceipt::FromJson(const std::string& receipt) {
    using Brindlewick::Modules::Purchasing::StoreReceipt;
    VantorReceipt envelope;
    const auto object = StoreReceipt::ReadObject(receipt);
    if (!object) return envelope;
    envelope.Store = StoreReceipt::StringField(*object, "Store").value_or("");
    envelope.TransactionID = StoreReceipt::StringField(*object, "TransactionID").value_or("");
    envelope.Payload = StoreReceipt::StringField(*object, "Payload").value_or("");
    return envelope;
}

}  // namespace Quenmark
