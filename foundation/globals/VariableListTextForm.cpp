// The JSON text forms: lists of every element kind, and colours.
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "foundation/globals/VariableTextForm.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace Skerrow::Globals {
namespace {

using Skerrow::Numeric::BigDouble;
using Json = nlohmann::json;

// Reports text of the wrong shape; numbers outside their range throw OverflowException instead.
// Being noreturn, it lets the readers below end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& what) { throw hm::core::FormatException(what); }

// Parses the whole text and returns a copy of one member, since root is destroyed on return. Parse
// errors of the JSON library are rethrown as FormatException, so callers see one exception type
// for malformed text. Empty text is not valid JSON and fails here as well, while members other
// than the requested one are ignored.
Json ParseObject(std::string_view text, const char* member) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& error) {
        Fail(std::string("Variable text is not valid JSON: ") + error.what());
    }
    if (!root.is_object()) Fail(std::string("Variable text is not a JSON object with a \"") + member + "\" member.");
    const auto found = root.find(member);
    if (found == root.end()) Fail(std::string("Variable text has no \"") + member + "\" member.");
    return *found;
}

// Returns a reference to its argument, so the caller must keep that object alive for as long as it
// iterates.
const Json& ListOf(const Json& list) {
    if (!list.is_array()) Fail("The \"list\" member of a list variable must be an array.");
    return list;
}

// Shortest round-trip texts are valid JSON numbers; the values JSON has no number for are
// written as the strings a float text uses for them.
template <typename T>
std::string NumberText(T value) {
    std::string text = hm::core::FormatShortest(value);
    if (!std::isfinite(value)) {
        text.insert(text.begin(), '"');
        text.push_back('"');
    }
    return text;
}

// Accepts integers as well as fractions, so 3 reads as 3.0. Strings are limited to these three
// exact spellings; a quoted number such as "1.5" is rejected.
double ReadDouble(const Json& value, const char* what) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    Fail(std::string(what) + " must be a number.");
}

float ReadFloat(const Json& value) {
    const double wide = ReadDouble(value, "A float list element");
    const auto narrow = static_cast<float>(wide);
    // Only a finite number that became infinite by narrowing is an overflow: 1e39 fits a double
    // but not a float and throws, whereas the string "Infinity" was infinite already and passes.
    if (std::isinf(narrow) && !std::isinf(wide))
        throw hm::core::OverflowException("Value was either too large or too small for a Single.");
    return narrow;
}

// The parser stores non-negative integers as unsigned and negative ones as signed, hence two
// branches. The unsigned one tests only max, which is enough while min is not positive and max is
// not negative, as in both calls here. With 32-bit limits, 2147483648 exceeds 2147483647 and falls
// through to the overflow at the end. A number written as 1.0 is a float to the parser and fails
// as a non-integer.
std::int64_t ReadInteger(const Json& value, std::int64_t min, std::int64_t max, const char* what) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(max)) return static_cast<std::int64_t>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= min && v <= max) return v;
    } else {
        Fail(std::string(what) + " must be an integer.");
    }
    throw hm::core::OverflowException(std::string(what) + " is out of range.");
}

std::string StringText(const std::string& value) {
    // Bytes that are not UTF-8 cannot be written as JSON; they become U+FFFD rather than fail a save.
    return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes the two parts separately, as in {"numerator":1.5,"exponent":400}, so a value far beyond a
// double's range survives. Member names must match those ReadBigDouble looks up.
std::string BigDoubleText(const BigDouble& value) {
    return "{\"numerator\":" + NumberText(value.numerator) + ",\"exponent\":" + std::to_string(value.exponent) + "}";
}

BigDouble ReadBigDouble(const Json& value) {
    // Checked before the at calls, which would otherwise throw the JSON library's own exception
    // for a missing member.
    if (!value.is_object() || !value.contains("numerator") || !value.contains("exponent"))
        Fail("A big-number list element must be an object with \"numerator\" and \"exponent\".");
    // Stored values are kept as written, like every stored big number.
    return BigDouble(ReadDouble(value.at("numerator"), "\"numerator\""),
                     ReadInteger(value.at("exponent"), std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(), "\"exponent\""));
}

// Inserts each result of write unescaped, so write must return complete JSON. The numbers 1 and 2
// give {"list":[1,2]}, and an empty list gives {"list":[]}, which reads back as empty.
template <typename T, typename Write>
std::string WriteList(const std::vector<T>& list, Write write) {
    std::string text = "{\"list\":[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += write(list[i]);
    }
    return text + "]}";
}

template <typename T, typename Read>
std::vector<T> ReadList(std::string_view text, Read read) {
    // Held in a named local because ListOf hands back a reference to it; a temporary could be gone
    // before the loop starts.
    const Json list = ParseObject(text, "list");
    std::vector<T> values;
    // One bad element throws out of the whole read, so a caller never receives a partly filled
    // list.
    for (const Json& element : ListOf(list)) values.push_back(read(element));
    return values;
}

}  // namespace

std::string VariableTextForm<std::vector<bool>>::Serialize(const std::vector<bool>& value) {
    std::string text = "{\"list\":[";
    for (size_t i = 0; i < value.size(); ++i) {
        if (i) text += ',';
        // Lower case, as JSON requires; the capitalised words DefaultValueText gives a single
        // boolean would not parse here.
        text += value[i] ? "true" : "false";
    }
    return text + "]}";
}

std::vector<bool> VariableTextForm<std::vector<bool>>::Deserialize(std::string_view text) {
    return ReadList<bool>(text, [](const Json& element) {
        // Numbers are not converted, so 0 and 1 are refused.
        if (!element.is_boolean()) Fail("A bool list element must be true or false.");
        return element.get<bool>();
    });
}

std::string VariableTextForm<std::vector<std::int32_t>>::Serialize(const std::vector<std::int32_t>& value) {
    return WriteList(value, [](std::int32_t v) { return std::to_string(v); });
}

std::vector<std::int32_t> VariableTextForm<std::vector<std::int32_t>>::Deserialize(std::string_view text) {
    return ReadList<std::int32_t>(text, [](const Json& element) {
        // The cast cannot lose anything, because ReadInteger has already limited the value to the
        // 32-bit range.
        return static_cast<std::int32_t>(ReadInteger(element, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max(), "An int list element"));
    });
}

std::string VariableTextForm<std::vector<float>>::Serialize(const std::vector<float>& value) {
    // The lambda fixes the element type, since a bare template name cannot be passed to WriteList.
    // It also keeps the value a float, so 0.1f is written with a float's short digits rather than
    // a double's.
    return WriteList(value, [](float v) { return NumberText(v); });
}

std::vector<float> VariableTextForm<std::vector<float>>::Deserialize(std::string_view text) {
    return ReadList<float>(text, ReadFloat);
}

std::string VariableTextForm<std::vector<std::string>>::Serialize(const std::vector<std::string>& value) {
    return WriteList(value, StringText);
}

std::vector<std::string> VariableTextForm<std::vector<std::string>>::Deserialize(std::string_view text) {
    return ReadList<std::string>(text, [](const Json& element) {
        if (!element.is_string()) Fail("A string list element must be a string.");
        return element.get<std::string>();
    });
}

std::string VariableTextForm<std::vector<BigDouble>>::Serialize(const std::vector<BigDouble>& value) {
    return WriteList(value, BigDoubleText);
}

std::vector<BigDouble> VariableTextForm<std::vector<BigDouble>>::Deserialize(std::string_view text) {
    return ReadList<BigDouble>(text, ReadBigDouble);
}

// Wraps the channels in "value", the same shape DefaultValueText builds for an object, so asset
// defaults and saved colours share one reader.
std::string VariableTextForm<hm::core::Color>::Serialize(const hm::core::Color& value) {
    return "{\"value\":{\"r\":" + NumberText(value.r) + ",\"g\":" + NumberText(value.g) + ",\"b\":" +
           NumberText(value.b) + ",\"a\":" + NumberText(value.a) + "}}";
}

hm::core::Color VariableTextForm<hm::core::Color>::Deserialize(std::string_view text) {
    const Json color = ParseObject(text, "value");
    if (!color.is_object()) Fail("The \"value\" member of a colour must be an object.");
    // All four channels are required, alpha included, and values are not clamped to a range. The
    // braced initialiser below evaluates in order, so with several missing the error names the
    // first of r, g, b, a.
    const auto channel = [&color](const char* name) {
        if (!color.contains(name)) Fail(std::string("A colour needs the channel \"") + name + "\".");
        return ReadFloat(color.at(name));
    };
    return {.r = channel("r"), .g = channel("g"), .b = channel("b"), .a = channel("a")};
}

}  // namespace Skerrow::Globals
