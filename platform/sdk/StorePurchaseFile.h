#pragma once
// The local store's record of purchases, "store_purchases.json" in the data directory:
//   {"version": 1, "transactions": [{"productId": "...", "transactionId": "...",
//                                    "receipt": "...", "state": "pending" | "owned"}, ...]}
// "pending": delivered to the game and not yet confirmed, so delivered again at the next start;
// "owned": a confirmed non-consumable or subscription. Confirmed consumables are not kept.
//
// The file is outside input: parsing is strict and bounded (10 000 transactions, ids of 1 to 200
// bytes, receipts up to 64 KiB); a file that breaks a rule is rejected as a whole.

#include <string>
#include <string_view>
#include <vector>

namespace hm::sdk {

inline constexpr const char* kStorePurchasesFileName = "store_purchases.json";

struct StoreTransaction {
    std::string productId;
    std::string transactionId;
    std::string receipt;
    bool pending = true;

    bool operator==(const StoreTransaction&) const = default;
};

std::string FormatStorePurchases(const std::vector<StoreTransaction>& transactions);

// False with `problem` filled when `text` is not such a file; `transactions` is then unchanged.
bool ParseStorePurchases(std::string_view text, std::vector<StoreTransaction>& transactions, std::string& problem);

}  // namespace hm::sdk
