#pragma once
// Reading one JSON value into one field of a row, by the field's C++ type.
//
// Supported out of the box: std::string (a string, or null for an absent text), bool, integers
// (range-checked, no fractions), float and double (any number in range), enumerations that
// declare their names (TabrelEnumNames, below; read by name), std::vector of any of these, and
// records that declare their fields (TabrelField.h). Other field types add a specialization of
// TabrelValueReader<T> next to their type:
//
//   template <> struct TabrelValueReader<BigDouble> {
//       static void Read(const nlohmann::json& json, BigDouble& value, TabrelReadContext& context);
//   };
//
// Every failure goes through `context.Fail`, which throws TabrelLoadException naming the table,
// the row and the field path ("rewards[2].amount").

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/tabrel/ITabrelAssetResolver.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelLoadException.h"

namespace Skerrow::TabrelEditorV2 {

// Where the loader is: table, row and field path, for error messages; and the resolver.
class TabrelReadContext {
public:
    TabrelReadContext(std::string table, const ITabrelAssetResolver& resolver)
        : table_(std::move(table)), resolver_(resolver) {}

    const std::string& Table() const { return table_; }
    const ITabrelAssetResolver& Resolver() const { return resolver_; }

    void SetRow(std::string row) { row_ = std::move(row); }
    // Appends ".name" (or "name" at the top) / "[index]" to the field path for one read.
    size_t EnterField(std::string_view name);
    size_t EnterIndex(size_t index);
    void Leave(size_t mark) { path_.resize(mark); }

    [[noreturn]] void Fail(const std::string& problem) const;
    // "expected <what>, got <the value, shortened>"
    [[noreturn]] void FailExpected(std::string_view what, const nlohmann::json& got) const;

private:
    std::string table_;
    const ITabrelAssetResolver& resolver_;
    std::string row_;
    std::string path_;
};

template <typename T, typename = void>
struct TabrelValueReader;

template <typename T>
void ReadTabrelValue(const nlohmann::json& json, T& value, TabrelReadContext& context) {
    TabrelValueReader<T>::Read(json, value, context);
}

template <>
struct TabrelValueReader<std::string> {
    static void Read(const nlohmann::json& json, std::string& value, TabrelReadContext& context) {
        if (json.is_string()) {
            value = json.get_ref<const std::string&>();
        } else if (json.is_null()) {
            value.clear();
        } else {
            context.FailExpected("a string", json);
        }
    }
};

template <>
struct TabrelValueReader<bool> {
    static void Read(const nlohmann::json& json, bool& value, TabrelReadContext& context) {
        if (!json.is_boolean()) context.FailExpected("true or false", json);
        value = json.get<bool>();
    }
};

template <typename T>
struct TabrelValueReader<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& json, T& value, TabrelReadContext& context) {
        const auto fail = [&] {
            constexpr int bits = std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0);
            const std::string what = std::string(std::is_signed_v<T> ? "a " : "an unsigned ") +
                                     std::to_string(bits) + "-bit integer";
            context.FailExpected(what, json);
        };
        if (json.is_number_unsigned()) {
            const auto number = json.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) fail();
            value = static_cast<T>(number);
        } else if (json.is_number_integer()) {
            const auto number = json.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) fail();
            } else {
                if (number < 0 || static_cast<std::uint64_t>(number) > std::numeric_limits<T>::max()) fail();
            }
            value = static_cast<T>(number);
        } else {
            fail();
        }
    }
};

template <typename T>
struct TabrelValueReader<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& json, T& value, TabrelReadContext& context) {
        if (!json.is_number()) context.FailExpected("a number", json);
        const double number = json.get<double>();
        // An out-of-range literal would otherwise become infinity, which no row means.
        if (!std::isfinite(number) || number > std::numeric_limits<T>::max() ||
            number < std::numeric_limits<T>::lowest()) {
            context.FailExpected(sizeof(T) == 4 ? "a number within float range" : "a finite number", json);
        }
        value = static_cast<T>(number);
    }
};

template <typename E>
struct TabrelValueReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& json, E& value, TabrelReadContext& context) {
        if (json.is_string()) {
            const auto& text = json.get_ref<const std::string&>();
            for (const auto& [name, member] : TabrelEnumNames<E>::values) {
                if (name == text) {
                    value = member;
                    return;
                }
            }
        }
        std::string what = "one of";
        for (const auto& entry : TabrelEnumNames<E>::values) what += std::string(" ") + std::string(entry.first);
        context.FailExpected(what, json);
    }
};

template <typename T>
struct TabrelValueReader<std::vector<T>> {
    static void Read(const nlohmann::json& json, std::vector<T>& value, TabrelReadContext& context) {
        if (!json.is_array()) context.FailExpected("a list", json);
        value.clear();
        value.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            const size_t mark = context.EnterIndex(i);
            ReadTabrelValue(json[i], value[i], context);
            context.Leave(mark);
        }
    }
};

// A record: every member of the JSON object must name one of its declared fields.
template <TabrelRecord T>
struct TabrelValueReader<T> {
    static void Read(const nlohmann::json& json, T& value, TabrelReadContext& context) {
        if (!json.is_object()) context.FailExpected("an object", json);
        static constexpr auto fields = T::TabrelFields();
        for (auto member = json.begin(); member != json.end(); ++member) {
            const std::string& name = member.key();
            const bool known = std::apply(
                [&](const auto&... field) { return (ReadIfNamed(field, name, *member, value, context) || ...); },
                fields);
            if (!known) {
                const size_t mark = context.EnterField(name);
                context.Fail("unknown field");
                context.Leave(mark);
            }
        }
    }

private:
    template <typename TField>
    static bool ReadIfNamed(const TField& field, const std::string& name, const nlohmann::json& json, T& value,
                            TabrelReadContext& context) {
        if (name != field.name) return false;
        const size_t mark = context.EnterField(field.name);
        ReadTabrelValue(json, value.*(field.member), context);
        context.Leave(mark);
        return true;
    }
};

}  // namespace Skerrow::TabrelEditorV2
