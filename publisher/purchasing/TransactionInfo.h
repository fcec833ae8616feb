#pragma once
// One transaction the store listener has processed, as the purchase cache keeps it: what was
// bought at which price, with which offer and economy change, whether it counts as a
// restoration and whether it has been consumed. An empty entry (no texts, every flag false, no
// economy change) stands for a transaction the cache does not hold.
//
// JSON form, fields in this order: {"PriceSku", "OfferSku", "TransactionID", "Receipt",
// "CurrencyCode": text or null, "Price": number, "Featured", "IsTest", "IsPromo", "Restored":
// bool, "EconomyChange": object or null, "Time": integer milliseconds since 1970, "IsConsumed":
// bool}. Reading is as lenient as the engine's serializer of public fields: a missing or
// mistyped field keeps its default; only text that is no JSON object (or longer than
// kMaxTextBytes) is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "publisher/core/events/EconomyChange.h"

namespace Quenmark {

struct TransactionInfo {
    static constexpr size_t kMaxTextBytes = 1 << 20;

    std::optional<std::string> PriceSku;
    std::optional<std::string> OfferSku;
    std::optional<std::string> TransactionID;
    std::optional<std::string> Receipt;
    std::optional<std::string> CurrencyCode;
    double Price = 0;
    bool Featured = false;
    bool IsTest = false;
    bool IsPromo = false;
    bool Restored = false;
    std::optional<Quenmark::EconomyChange> EconomyChange;
    std::int64_t Time = 0;  // milliseconds since 1970, UTC
    bool IsConsumed = false;

    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;
    static std::optional<TransactionInfo> FromJson(const nlohmann::ordered_json& json);
    static std::optional<TransactionInfo> FromJsonText(std::string_view text);

    bool operator==(const TransactionInfo&) const = default;
};

}  // namespace Quenmark
