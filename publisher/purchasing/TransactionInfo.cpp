/*
 * Turns a transaction entry into JSON and back, as a value or as text. Writing puts out the full
 * set of keys, with null for absent parts. Reading starts from a default entry and overwrites a
 * field when its key holds a fitting type, so a partial entry still loads. The text functions wrap
 * the value functions and add the size limit and the handling of malformed text.
 */
#include "publisher/purchasing/TransactionInfo.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Quenmark {
namespace {

using Json = nlohmann::ordered_json;

// An absent text becomes null while an empty one stays "", so the two remain distinct after
// reading back.
Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

void Read(const Json& json, const char* key, std::optional<std::string>& field) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_string()) field = it->get<std::string>();
}

// Numbers are not taken as flags: a stored 1 leaves the field as it was.
void Read(const Json& json, const char* key, bool& field) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_boolean()) field = it->get<bool>();
}

}  // namespace

nlohmann::ordered_json TransactionInfo::ToJson() const {
    Json json = Json::object();
    json["PriceSku"] = Text(PriceSku);
    json["OfferSku"] = Text(OfferSku);
    json["TransactionID"] = Text(TransactionID);
    json["Receipt"] = Text(Receipt);
    json["CurrencyCode"] = Text(CurrencyCode);
    // JSON has no NaN or infinity; a price that is none of the numbers is written as 0.
    json["Price"] = std::isfinite(Price) ? Price : 0.0;
    json["Featured"] = Featured;
    json["IsTest"] = IsTest;
    json["IsPromo"] = IsPromo;
    json["Restored"] = Restored;
    json["EconomyChange"] = EconomyChange ? EconomyChange->ToJson() : Json(nullptr);
    json["Time"] = Time;
    json["IsConsumed"] = IsConsumed;
    return json;
}

std::string TransactionInfo::ToJsonText() const {
    // Receipts are the store's text: bytes that are no UTF-8 are replaced, never thrown on.
    return ToJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<TransactionInfo> TransactionInfo::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) return std::nullopt;
    TransactionInfo info;
    Read(json, "PriceSku", info.PriceSku);
    Read(json, "OfferSku", info.OfferSku);
    Read(json, "TransactionID", info.TransactionID);
    Read(json, "Receipt", info.Receipt);
    Read(json, "CurrencyCode", info.CurrencyCode);
    if (const auto it = json.find("Price"); it != json.end() && it->is_number()) info.Price = it->get<double>();
    Read(json, "Featured", info.Featured);
    Read(json, "IsTest", info.IsTest);
    Read(json, "IsPromo", info.IsPromo);
    Read(json, "Restored", info.Restored);
    if (const auto it = json.find("EconomyChange"); it != json.end()) info.EconomyChange = EconomyChange::FromJson(*it);
    if (const auto it = json.find("Time"); it != json.end() && it->is_number_integer()) {
        // An unsigned value past the signed range reads as the latest time there is.
        constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
        // The parser holds non-negative integers as unsigned, so 9223372036854775808 would not fit
        // the signed field; it becomes 9223372036854775807. A negative value is signed and is read
        // as it stands.
        info.Time = it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(kLatest)
                        ? kLatest
                        : it->get<std::int64_t>();
    }
    Read(json, "IsConsumed", info.IsConsumed);
    return info;
}

// The limit is checked before parsing, so an oversized text costs no parse; exactly 1048576 bytes
// still pass. Parsing runs with exceptions off, and bad syntax shows as a discarded value.
std::optional<TransactionInfo> TransactionInfo::FromJsonText(std::string_view text) {
    if (text.size() > kMaxTextBytes) return std::nullopt;
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return FromJson(json);
}

}  // namespace Quenmark
