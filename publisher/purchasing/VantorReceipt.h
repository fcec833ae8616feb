#pragma once
// The store's receipt envelope: {"Store": ..., "TransactionID": ..., "Payload": ...}. The store
// listener passes the payload on to the purchase events. A receipt that is no such object, or
// a field that is no text, reads as empty text.

#include <string>

namespace Quenmark {

struct VantorReceipt {
    std::string Store;
    std::string TransactionID;
    std::string Payload;

    static VantorReceipt FromJson(const std::string& receipt);
};

}  // namespace Quenmark
