/*
 * Writes a Drop as compact JSON by appending text to one string, and rebuilds it from a parsed
 * nlohmann document. Both directions recurse through the children of loot boxes. Reading carries a
 * field path, used in the FormatException for bad input, and a depth that limits nesting. The
 * writer emits the amount fields of all types, but the reader looks only at those that belong to
 * the amount type it finds.
 */
#include "foundation/drops/DropJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem {

using Skerrow::Numeric::BigDouble;

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw hm::core::FormatException((path.empty() ? std::string() : path + ": ") + message);
}

// At the root, "intAmount" stays as it is; under "lootBoxDrops[1]" it becomes
// "lootBoxDrops[1].intAmount".
std::string Field(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

// Null means the key is missing; an explicit JSON null still gives a pointer, so callers that
// accept it test for it. The pointer refers into the document and lives no longer than it.
const nlohmann::json* Find(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string ReadText(const nlohmann::json& object, const char* key, const std::string& path) {
    const nlohmann::json* j = Find(object, key);
    if (!j || j->is_null()) return {};
    if (!j->is_string()) Fail(Field(path, key), "expected a string or null");
    return j->get<std::string>();
}

// A whole number in [min, max]; `fallback` when missing.
std::int64_t ReadWhole(const nlohmann::json& object, const char* key, const std::string& path, std::int64_t min,
                       std::int64_t max, std::int64_t fallback) {
    const nlohmann::json* j = Find(object, key);
    if (!j) return fallback;
    // Unsigned values are tested first, because 9223372036854775808 read as int64 would turn
    // negative and could pass the range check. `min` is not checked here: every caller passes zero
    // or less.
    if (j->is_number_unsigned()) {
        const auto v = j->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(max)) Fail(Field(path, key), "whole number out of range");
        return static_cast<std::int64_t>(v);
    }
    // Refuses 1.0, which the library holds as a float, and also an explicit null; only a missing
    // key takes the fallback.
    if (!j->is_number_integer()) Fail(Field(path, key), "expected a whole number");
    const auto v = j->get<std::int64_t>();
    if (v < min || v > max) Fail(Field(path, key), "whole number out of range");
    return v;
}

BigDouble ReadBigDouble(const nlohmann::json& object, const char* key, const std::string& path) {
    const nlohmann::json* j = Find(object, key);
    // A missing or null amount is zero, and within an object a missing "N" or "E" is zero on its
    // own.
    if (!j || j->is_null()) return BigDouble(0.0, 0);
    const std::string here = Field(path, key);
    if (!j->is_object()) Fail(here, "expected an object with \"N\" and \"E\"");
    double mantissa = 0.0;
    if (const nlohmann::json* n = Find(*j, "N")) {
        if (!n->is_number()) Fail(here + ".N", "expected a number");
        mantissa = n->get<double>();
    }
    const std::int64_t exponent =
        ReadWhole(*j, "E", here, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 0);
    return BigDouble(mantissa, exponent);
}

Drop ReadDrop(const nlohmann::json& json, const std::string& path, int depth) {
    if (!json.is_object()) Fail(path, "expected a drop object");
    // The outermost drop has depth 0, so depth 32 is still read and 33 is refused. Checking before
    // the children are visited bounds the recursion on hostile or damaged input.
    if (depth > DropJson::kMaxDepth) Fail(path, "loot boxes nested too deep");
    std::string itemType = ReadText(json, "itemType", path);
    std::string itemKey = ReadText(json, "itemKey", path);
    const auto amountType = ReadWhole(json, "amountType", path, 0, 2, 0);
    if (amountType == static_cast<std::int64_t>(DropAmountType::Int)) {
        const auto amount = ReadWhole(json, "intAmount", path, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max(), 0);
        // The limits passed above make this narrowing lossless.
        return Drop::Int(std::move(itemType), std::move(itemKey), static_cast<std::int32_t>(amount));
    }
    if (amountType == static_cast<std::int64_t>(DropAmountType::BigDouble))
        return Drop::BigDouble(std::move(itemType), std::move(itemKey), ReadBigDouble(json, "bigDoubleAmount", path));

    // The range check on the amount type leaves only the loot box here. A missing or null list
    // gives a box without children, not an error.
    std::vector<Drop> children;
    const nlohmann::json* list = Find(json, "lootBoxDrops");
    if (list && !list->is_null()) {
        const std::string here = Field(path, "lootBoxDrops");
        if (!list->is_array()) Fail(here, "expected an array of drops or null");
        children.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            children.push_back(ReadDrop((*list)[i], here + "[" + std::to_string(i) + "]", depth + 1));
    }
    return Drop::LootBox(std::move(itemType), std::move(itemKey), std::move(children));
}

}  // namespace

void DropJson::WriteText(std::string_view text, std::string& out) {
    // Plain text is written as it is; anything to escape or check goes through the library, so
    // escapes and the replacement of broken UTF-8 stay exactly its own.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            // Nothing has been appended yet, so the library can write the whole text, quotes
            // included.
            out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

void DropJson::WriteNumber(std::int64_t value, std::string& out) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void DropJson::WriteNumber(double value, std::string& out) {
    // The shortest text that reads back as the same double, as the library writes it: fixed
    // notation with ".0" for whole numbers between 1e-4 and 1e15; anything else (exponents, NaN)
    // goes through the library itself.
    const double magnitude = std::fabs(value);
    // Zero needs its own test because it lies below the 1e-4 limit.
    if (std::isfinite(value) && (magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15))) {
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        const std::string_view digits(buffer, static_cast<size_t>(end - buffer));
        // to_chars picks the shorter notation: 50 gives "50" and becomes "50.0", but 100000 gives
        // "1e+05" and is left to the library, which writes "100000.0".
        if (error == std::errc() && digits.find_first_of("eE") == std::string_view::npos) {
            out += digits;
            if (digits.find('.') == std::string_view::npos) out += ".0";
            return;
        }
    }
    out += nlohmann::json(value).dump();
}

void DropJson::Write(const Drop& drop, std::string& out) {
    out += R"({"itemType":)";
    WriteText(drop.itemType_, out);
    out += R"(,"itemKey":)";
    WriteText(drop.itemKey_, out);
    out += R"(,"amountType":)";
    WriteNumber(static_cast<std::int64_t>(drop.amountType_), out);
    out += R"(,"intAmount":)";
    // The cast picks the integer overload; a 32-bit argument would convert equally well to double
    // and be ambiguous.
    WriteNumber(static_cast<std::int64_t>(drop.intAmount_), out);
    out += R"(,"bigDoubleAmount":{"N":)";
    WriteNumber(drop.bigDoubleAmount_.numerator, out);
    out += R"(,"E":)";
    WriteNumber(drop.bigDoubleAmount_.exponent, out);
    out += R"(},"lootBoxDrops":)";
    // Tests the array itself, not its size: an empty loot box is written as [], and only an absent
    // array as null.
    if (drop.lootBoxDrops_) {
        out += '[';
        bool first = true;
        for (const Drop& child : *drop.lootBoxDrops_) {
            if (!first) out += ',';
            first = false;
            Write(child, out);
        }
        out += ']';
    } else {
        out += "null";
    }
    out += '}';
}

Drop DropJson::Read(const nlohmann::json& json, const std::string& path) { return ReadDrop(json, path, 0); }

}  // namespace Velloran::DropSystem
