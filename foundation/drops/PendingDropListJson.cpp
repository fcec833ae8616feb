/*
 * Converts the queue of pending drops to JSON text and back. Writing appends each entry to one
 * string, while reading parses the text into a tree first and then turns its entries into
 * PendingDrops one at a time. The reading helpers report a bad value by throwing through Fail, and
 * Deserialize decides how far that reaches: a fault in the outer shape leaves the function, a
 * fault inside one entry ends in the log. The key names are spelled out separately for each
 * direction, so a renamed key has to change in both.
 */
#include "foundation/drops/PendingDropListJson.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "foundation/drops/DropJson.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Velloran::DropSystem {
namespace {

constexpr std::string_view kTag = "GlobalVariableListPendingDrop";

[[noreturn]] void Fail(const std::string& message) { throw hm::core::FormatException(message); }

// Null means the key is absent; a JSON null value comes back as a valid pointer, so callers test
// for it themselves. The pointer refers into `object` and lasts no longer than that tree.
const nlohmann::json* Find(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

DropSourceType ReadSourceType(const nlohmann::json& entry) {
    const nlohmann::json* j = Find(entry, "dropSourceType");
    if (!j) return DropSourceType::InGame;
    if (!j->is_number_integer()) Fail("dropSourceType: expected 0, 1 or 2");
    // The parser stores non-negative integers as unsigned, so they are capped before the signed
    // cast: 18446744073709551615 becomes 3, which the range check rejects, while 2 stays 2.
    const auto v = j->is_number_unsigned()
                       ? static_cast<std::int64_t>(std::min<std::uint64_t>(j->get<std::uint64_t>(), 3))
                       : j->get<std::int64_t>();
    // The cast to the enum checks nothing, so the range is settled here. A new source type above 2
    // needs this bound, the cap and both messages raised.
    if (v < 0 || v > 2) Fail("dropSourceType: expected 0, 1 or 2");
    return static_cast<DropSourceType>(v);
}

std::optional<std::string> ReadOptionalText(const nlohmann::json& entry, const char* key) {
    const nlohmann::json* j = Find(entry, key);
    if (!j || j->is_null()) return std::nullopt;
    if (!j->is_string()) Fail(std::string(key) + ": expected a string or null");
    return j->get<std::string>();
}

PendingDrop ReadEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) Fail("expected an object");
    const DropSourceType sourceType = ReadSourceType(entry);
    std::string sourceName = ReadOptionalText(entry, "dropSourceName").value_or("");
    std::optional<std::string> sourceKey = ReadOptionalText(entry, "dropSourceKey");
    const nlohmann::json* drop = Find(entry, "drop");
    if (!drop || drop->is_null()) Fail("drop: missing");
    return PendingDrop{.dropSourceType = sourceType,
                       .dropSourceName = std::move(sourceName),
                       .dropSourceKey = std::move(sourceKey),
                       .drop = DropJson::Read(*drop, "drop")};
}

}  // namespace

std::string PendingDropListJson::Serialize(const std::vector<PendingDrop>& list) {
    // Written straight into the text (a save writes the whole queue): no tree of JSON values.
    // Texts from game data may hold broken UTF-8; a save must not fail on one (DropJson::WriteText).
    std::string out;
    // A starting size to save reallocations, not a limit: 3 entries reserve 1600 bytes, and longer
    // text still grows the string.
    out.reserve(64 + list.size() * 512);
    out += R"({"list":[)";
    bool first = true;
    for (const PendingDrop& pending : list) {
        if (!first) out += ',';
        first = false;
        out += R"({"dropSourceType":)";
        DropJson::WriteNumber(static_cast<std::int64_t>(pending.dropSourceType), out);
        out += R"(,"dropSourceName":)";
        DropJson::WriteText(pending.dropSourceName, out);
        out += R"(,"dropSourceKey":)";
        // No key is written as null and an empty key as "", so the two stay distinct when read
        // back.
        if (pending.dropSourceKey) DropJson::WriteText(*pending.dropSourceKey, out);
        else out += "null";
        out += R"(,"drop":)";
        DropJson::Write(pending.drop, out);
        out += '}';
    }
    out += "]}";
    return out;
}

std::vector<PendingDrop> PendingDropListJson::Deserialize(std::string_view text, std::string_view owner) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        Fail(std::string("not JSON: ") + error.what());
    }
    if (!root.is_object()) Fail("expected a JSON object with \"list\"");
    std::vector<PendingDrop> list;
    const nlohmann::json* entries = Find(root, "list");
    if (!entries || entries->is_null()) return list;
    if (!entries->is_array()) Fail("list: expected an array or null");
    list.reserve(entries->size());
    for (size_t i = 0; i < entries->size(); ++i) {
        // Caught per entry, so the loop goes on after a bad one. The logged index is the position
        // in the saved text: if entry 0 is skipped, entry 1 becomes the first element returned.
        try {
            list.push_back(ReadEntry((*entries)[i]));
        } catch (const hm::core::FormatException& error) {
            hm::core::Log::Error(kTag, "Skipped pending drop " + std::to_string(i) + " of '" + std::string(owner) +
                                           "': " + error.what());
        }
    }
    return list;
}

}  // namespace Velloran::DropSystem
