#pragma once
// What a purchase or reward changed in the player's economy: an optional offer id and item
// changes keyed by item name. Travels inside purchase events and is flattened by the trackers.
//
//   EconomyChange change({"starter", "Currency", "Gems", std::int64_t{100}});   // offer, then triples
//   change.Add(EconomyItem("item", "sword", 1, {{"Source", "shop"}}));
//
// JSON form (fields in this order): {"_offerId": "...", "_itemChangesDictionary": {"_keys":
// [names], "_values": [{"Type", "Name", "Value", "customData": {"_keys", "_values"}}]}}; reading
// it is lenient as the engine's serializer is: a missing or mistyped field keeps its default,
// and the item pairs are read up to the shorter list. Items are kept in name order.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quenmark {

struct EconomyItem {
    std::string Type;
    std::string Name;
    std::int64_t Value = 0;
    std::map<std::string, std::string> customData;

    EconomyItem() = default;
    EconomyItem(std::string type, std::string name, std::int64_t value)
        : Type(std::move(type)), Name(std::move(name)), Value(value) {}
    EconomyItem(std::string type, std::string name, std::int64_t value, std::map<std::string, std::string> custom)
        : Type(std::move(type)), Name(std::move(name)), Value(value), customData(std::move(custom)) {}

    const std::map<std::string, std::string>& CustomData() const { return customData; }
    bool operator==(const EconomyItem&) const = default;
};

// One parameter of the parameter-list constructor: text, or a number for a value.
using EconomyParam = std::variant<std::string, const char*, std::int64_t, int, double>;

class EconomyChange {
public:
    static constexpr const char* kParameterCountMessage =
        "event attributes must contain the correct number of parameters (optional OfferId) + (type/name/val)";

    EconomyChange() = default;
    // An optional offer id, then (type, name, value) triples: types and names in lower case,
    // values converted to 64-bit integers. Throws hm::core::ArgumentException with
    // kParameterCountMessage when the count leaves two over, and for a value that is no integer.
    explicit EconomyChange(const std::vector<EconomyParam>& economyParams);

    // Adds the item under its name. An item whose value is 0 is refused (logged as the error
    // "[EconomyChange] EconomyItem Value cannot be 0"); a name already present throws
    // hm::core::ArgumentException and the first item stays.
    void Add(const EconomyItem& item);

    const std::string& OfferId() const { return _offerId; }
    const std::map<std::string, EconomyItem>& ItemChanges() const { return _itemChangesDictionary; }
    bool operator==(const EconomyChange&) const = default;

    nlohmann::ordered_json ToJson() const;
    // None when `json` is not an object.
    static std::optional<EconomyChange> FromJson(const nlohmann::ordered_json& json);

private:
    std::string _offerId;
    std::map<std::string, EconomyItem> _itemChangesDictionary;
};

}  // namespace Quenmark
