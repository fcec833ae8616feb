#pragma once
// Strict reading of store receipts, which are outside input: JSON objects only (no comments, no
// trailing text), bounded in size, and string fields taken only when they are strings.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Brindlewick::Modules::Purchasing {

struct StoreReceipt {
    static constexpr size_t kMaxReceiptBytes = 1 << 20;

    // The text as a JSON object; none for anything else (bad JSON, another value, too long).
    static std::optional<nlohmann::json> ReadObject(std::string_view text);
    // The field's text; none when missing, null or not a string.
    static std::optional<std::string> StringField(const nlohmann::json& object, const char* key);
};

}  // namespace Brindlewick::Modules::Purchasing
