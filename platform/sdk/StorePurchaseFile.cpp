/*
 * Turns a list of store transactions into JSON text and back. The writer takes the list as it is,
 * while the reader checks the version, the list length and each field of each entry before it
 * hands anything over. Entries are gathered in a local list that replaces the caller's after the
 * last one has passed, so a failure halfway leaves the caller's list alone. Both directions must
 * keep the same field names and the same two state words.
 */
#include "platform/sdk/StorePurchaseFile.h"

#include <nlohmann/json.hpp>

namespace hm::sdk {
namespace {

constexpr size_t kMaxTransactions = 10000;
constexpr size_t kMaxIdBytes = 200;
constexpr size_t kMaxReceiptBytes = 64 * 1024;

bool TextField(const nlohmann::json& object, const char* name, size_t minBytes, size_t maxBytes, std::string& out,
               std::string& problem) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        problem = std::string("no text \"") + name + "\"";
        return false;
    }
    // Borrowed by reference, so the length is checked before anything is copied. Lengths are bytes
    // of UTF-8, not characters: "é" counts as 2.
    const auto& text = found->get_ref<const std::string&>();
    if (text.size() < minBytes || text.size() > maxBytes) {
        problem = std::string("\"") + name + "\" must be " + std::to_string(minBytes) + " to " +
                  std::to_string(maxBytes) + " bytes";
        return false;
    }
    out = text;
    return true;
}

}  // namespace

std::string FormatStorePurchases(const std::vector<StoreTransaction>& transactions) {
    nlohmann::ordered_json file;
    file["version"] = 1;
    file["transactions"] = nlohmann::ordered_json::array();
    for (const auto& t : transactions) {
        nlohmann::ordered_json entry;
        entry["productId"] = t.productId;
        entry["transactionId"] = t.transactionId;
        entry["receipt"] = t.receipt;
        entry["state"] = t.pending ? "pending" : "owned";
        file["transactions"].push_back(std::move(entry));
    }
    // Text that is not valid UTF-8 gets replacement characters here, where the default handler
    // would throw; such a text reads back changed.
    return file.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool ParseStorePurchases(std::string_view text, std::vector<StoreTransaction>& transactions, std::string& problem) {
    // With exceptions off, malformed text yields a discarded value, which the next check turns
    // into a problem.
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    const auto version = json.find("version");
    // The type is tested before the value is read, because reading a number from a string would
    // throw. A version written as 1.0 is a float and is refused.
    if (version == json.end() || !version->is_number_integer() || version->get<long long>() != 1) {
        problem = "\"version\" is not 1";
        return false;
    }
    const auto list = json.find("transactions");
    if (list == json.end() || !list->is_array()) {
        problem = "no array \"transactions\"";
        return false;
    }
    if (list->size() > kMaxTransactions) {
        problem = "more than " + std::to_string(kMaxTransactions) + " transactions";
        return false;
    }
    std::vector<StoreTransaction> parsed;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const std::string where = "transaction " + std::to_string(i + 1) + ": ";
        if (!entry.is_object()) {
            problem = where + "not an object";
            return false;
        }
        StoreTransaction t;
        std::string state;
        // The chain stops at the first bad field, so the problem names that one; the prefix then
        // gives, for the third entry, "transaction 3: no text "receipt"". A receipt may be empty
        // but must be present.
        if (!TextField(entry, "productId", 1, kMaxIdBytes, t.productId, problem) ||
            !TextField(entry, "transactionId", 1, kMaxIdBytes, t.transactionId, problem) ||
            !TextField(entry, "receipt", 0, kMaxReceiptBytes, t.receipt, problem) ||
            !TextField(entry, "state", 1, kMaxIdBytes, state, problem)) {
            problem = where + problem;
            return false;
        }
        if (state != "pending" && state != "owned") {
            problem = where + "\"state\" is neither \"pending\" nor \"owned\"";
            return false;
        }
        t.pending = state == "pending";
        parsed.push_back(std::move(t));
    }
    transactions = std::move(parsed);
    return true;
}

}  // namespace hm::sdk
