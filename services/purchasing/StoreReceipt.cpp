/*
 * Turns receipt text into JSON and picks text fields from it, reporting bad content as an empty
 * optional rather than an exception.
 */
#include "services/purchasing/StoreReceipt.h"

namespace Brindlewick::Modules::Purchasing {

std::optional<nlohmann::json> StoreReceipt::ReadObject(std::string_view text) {
    // The length is tested before parsing, so an oversized text costs no parse; exactly 1048576
    // bytes still passes.
    if (text.size() > kMaxReceiptBytes) return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!value.is_object()) return std::nullopt;  // also the "discarded" value of a parse error
    return value;
}

std::optional<std::string> StoreReceipt::StringField(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace Brindlewick::Modules::Purchasing
