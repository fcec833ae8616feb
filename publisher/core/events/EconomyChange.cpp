/*
 * Turns a loose parameter list or a JSON object into item changes keyed by name, and writes them
 * back as JSON. The constructor normalizes each triple and passes it through Add, which enforces
 * non-zero values and unique names. FromJson fills the map directly, without those two checks.
 * Dictionaries are stored in JSON as two parallel lists, which ReadPairs joins again.
 */
#include "publisher/core/events/EconomyChange.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "EconomyChange";

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// stay intact.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Text(const EconomyParam& param) {
    if (const auto* text = std::get_if<std::string>(&param)) return *text;
    // A null C string reads as empty text, since building a std::string from null is undefined.
    if (const auto* text = std::get_if<const char*>(&param)) return *text ? *text : "";
    if (const auto* number = std::get_if<std::int64_t>(&param)) return std::to_string(*number);
    if (const auto* number = std::get_if<int>(&param)) return std::to_string(*number);
    return hm::core::FormatShortest(std::get<double>(param));
}

std::int64_t Value(const EconomyParam& param) {
    if (const auto* number = std::get_if<std::int64_t>(&param)) return *number;
    if (const auto* number = std::get_if<int>(&param)) return *number;
    if (const auto* number = std::get_if<double>(&param)) {
        // A whole number, a midpoint to the even neighbour; outside the 64-bit range is an error
        // (C++ would leave the conversion undefined).
        const double rounded = std::nearbyint(*number);
        // The bounds lie slightly inside the 64-bit limits of about 9.223e18, so the cast below
        // stays defined. NaN and infinity fail the first test.
        if (!std::isfinite(rounded) || rounded < -9.2e18 || rounded > 9.2e18)
            throw hm::core::ArgumentException("An economy value is out of range: " + hm::core::FormatShortest(*number));
        return static_cast<std::int64_t>(rounded);
    }
    // Only the two text forms get here; text that does not parse as an integer throws.
    const std::string text = Text(param);
    if (const std::optional<long long> parsed = hm::core::ParseInt64(text)) return *parsed;
    throw hm::core::ArgumentException("An economy value is not a whole number: '" + text + "'");
}

nlohmann::ordered_json ItemToJson(const EconomyItem& item) {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array(), values = nlohmann::ordered_json::array();
    for (const auto& [key, value] : item.customData) {
        keys.push_back(key);
        values.push_back(value);
    }
    // Each inner pair starts with a string, so the JSON library reads these braces as an object,
    // with its keys in the order written.
    return {{"Type", item.Type},
            {"Name", item.Name},
            {"Value", item.Value},
            {"customData", {{"_keys", std::move(keys)}, {"_values", std::move(values)}}}};
}

template <class T>
T FieldOr(const nlohmann::ordered_json& object, const char* name, T fallback) {
    const auto it = object.find(name);
    if (it == object.end()) return fallback;
    // The type is tested before get, which throws on a mismatch. A number with a fraction part,
    // such as 5.0, is not an integer here and gives the fallback.
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) return it->get<std::string>();
    } else {
        if (it->is_number_integer()) return it->get<T>();
    }
    return fallback;
}

// The pairs of a serialized dictionary, up to the shorter list.
template <class Read>
void ReadPairs(const nlohmann::ordered_json& dictionary, Read read) {
    if (!dictionary.is_object()) return;
    const auto keys = dictionary.find("_keys");
    const auto values = dictionary.find("_values");
    if (keys == dictionary.end() || values == dictionary.end() || !keys->is_array() || !values->is_array()) return;
    // Three keys with two values give two pairs. A key that is not text is skipped along with its
    // value, so later pairs keep their positions.
    const size_t count = std::min(keys->size(), values->size());
    for (size_t i = 0; i < count; ++i)
        if ((*keys)[i].is_string()) read((*keys)[i].get<std::string>(), (*values)[i]);
}

EconomyItem ItemFromJson(const nlohmann::ordered_json& json) {
    EconomyItem item;
    // Anything but an object gives a default item: empty type and name, value 0.
    if (!json.is_object()) return item;
    item.Type = FieldOr<std::string>(json, "Type", "");
    item.Name = FieldOr<std::string>(json, "Name", "");
    item.Value = FieldOr<std::int64_t>(json, "Value", 0);
    if (const auto custom = json.find("customData"); custom != json.end())
        ReadPairs(*custom, [&item](const std::string& key, const nlohmann::ordered_json& value) {
            // A custom value that is not text keeps its key and becomes empty text.
            item.customData.insert_or_assign(key, value.is_string() ? value.get<std::string>() : std::string());
        });
    return item;
}

}  // namespace

EconomyChange::EconomyChange(const std::vector<EconomyParam>& economyParams) {
    const size_t count = economyParams.size();
    // Four parameters leave one over, the offer id, followed by one triple; five leave two over
    // and throw. A single parameter is an offer id without items.
    if (count > 0 && count % 3 == 2) throw hm::core::ArgumentException(kParameterCountMessage);
    size_t first = 0;
    if (count % 3 == 1) {
        _offerId = Text(economyParams[0]);
        first = 1;
    }
    // With seven parameters the triples start at 1 and 4. Names are lowered before Add, so "Gems"
    // and "gems" in one list collide and the constructor throws, even when their types differ.
    for (size_t i = first; i + 2 < count; i += 3)
        Add(EconomyItem(Lower(Text(economyParams[i])), Lower(Text(economyParams[i + 1])), Value(economyParams[i + 2])));
}

void EconomyChange::Add(const EconomyItem& item) {
    // Tested before the name, so a zero-valued item with a name already present is logged and does
    // not throw. Add keeps the name's case as given.
    if (item.Value == 0) {
        hm::core::Log::Error(kTag, "EconomyItem Value cannot be 0");
        return;
    }
    if (_itemChangesDictionary.count(item.Name))
        throw hm::core::ArgumentException("An item with the same key has already been added. Key: " + item.Name);
    _itemChangesDictionary.emplace(item.Name, item);
}

nlohmann::ordered_json EconomyChange::ToJson() const {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array(), values = nlohmann::ordered_json::array();
    for (const auto& [name, item] : _itemChangesDictionary) {
        keys.push_back(name);
        values.push_back(ItemToJson(item));
    }
    return {{"_offerId", _offerId},
            {"_itemChangesDictionary", {{"_keys", std::move(keys)}, {"_values", std::move(values)}}}};
}

std::optional<EconomyChange> EconomyChange::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) return std::nullopt;
    EconomyChange change;
    change._offerId = FieldOr<std::string>(json, "_offerId", "");
    if (const auto items = json.find("_itemChangesDictionary"); items != json.end())
        ReadPairs(*items, [&change](const std::string& name, const nlohmann::ordered_json& value) {
            // A repeated name replaces the earlier item. The map key comes from the key list, not
            // from the item's own Name field.
            change._itemChangesDictionary.insert_or_assign(name, ItemFromJson(value));
        });
    return change;
}

}  // namespace Quenmark
