#pragma once
// Reading JSON values into the fields of a row, by the field's C++ type, as the parser goes
// (TabrelEventReader.h drives it; no JSON document is built).
//
// Supported out of the box: std::string (a string, or null for an absent text), bool, integers
// (range-checked, no fractions), float and double (any number in range), enumerations that
// declare their names (TabrelEnumNames, read by name), std::vector of any of these, and records
// that declare their fields (TabrelField.h). Another field type adds a specialization of
// TabrelValueReader next to its type; a scalar one needs two members:
//
//   template <> struct TabrelValueReader<BigDouble> {
//       static const std::string& Expected();  // "a big number in text form"
//       static void Read(TabrelScalar& value, BigDouble& field, TabrelReadContext& context);
//   };
//
// and one read from an object or a list provides `static TabrelSlot Slot(T& field)` itself.
// Every failure goes through `context.Fail`, which throws TabrelLoadException naming the table,
// the row and the field path ("rewards[2].amount").

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/tabrel/ITabrelAssetResolver.h"
#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelLoadException.h"

namespace Skerrow::TabrelEditorV2 {

// One JSON scalar as the parser hands it over.
struct TabrelScalar {
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String };
    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double number = 0;
    std::string* text = nullptr;  // String: the text (the parser's buffer)

    // The value as written in JSON, shortened, for messages.
    std::string Shown() const;
};

// Where the loader is: table, row and field path, for error messages; and the resolver.
class TabrelReadContext {
public:
    TabrelReadContext(std::string table, const ITabrelAssetResolver& resolver)
        : table_(std::move(table)), resolver_(resolver) {}

    const std::string& Table() const { return table_; }
    const ITabrelAssetResolver& Resolver() const { return resolver_; }
    const std::string& Row() const { return row_; }
    const std::string& Path() const { return path_; }

    void SetRow(std::string row) { row_ = std::move(row); }
    // Appends ".name" (or "name" at the top) / "[index]" to the field path; Leave(mark) undoes it.
    size_t EnterField(std::string_view name);
    size_t EnterIndex(size_t index);
    void Leave(size_t mark) { path_.resize(mark); }
    void SetPath(std::string path) { path_ = std::move(path); }

    [[noreturn]] void Fail(const std::string& problem) const;
    // "expected <what>, got <shown>"
    [[noreturn]] void FailExpected(std::string_view what, std::string_view shown) const;
    [[noreturn]] void FailExpected(std::string_view what, const TabrelScalar& got) const {
        FailExpected(what, got.Shown());
    }

private:
    std::string table_;
    const ITabrelAssetResolver& resolver_;
    std::string row_;
    std::string path_;
};

struct TabrelSlot;

// Receives the members of a JSON object, or the elements of a JSON list, being read into one
// C++ value. A node is made for one kind only; the other operation is never called.
class TabrelNode {
public:
    virtual ~TabrelNode() = default;
    virtual TabrelSlot Member(const std::string& name, TabrelReadContext& context);
    virtual TabrelSlot Element(size_t index, TabrelReadContext& context);
    // Called once the object or list is complete, to check what only the whole can tell (a
    // member that must be there); throws through `context.Fail`.
    virtual void End(TabrelReadContext&) {}
};

// How one JSON value is read into one C++ object. A null function means that JSON kind is the
// wrong type for the field.
struct TabrelSlot {
    void* target = nullptr;
    const std::string* expected = nullptr;  // what the field takes, for "expected ..., got ..."
    void (*scalar)(void* target, TabrelScalar& value, TabrelReadContext& context) = nullptr;
    std::unique_ptr<TabrelNode> (*object)(void* target) = nullptr;
    std::unique_ptr<TabrelNode> (*list)(void* target) = nullptr;
};

template <typename T, typename = void>
struct TabrelValueReader;

template <typename T>
concept TabrelScalarReader = requires(TabrelScalar& value, T& field, TabrelReadContext& context) {
    { TabrelValueReader<T>::Expected() } -> std::convertible_to<const std::string&>;
    TabrelValueReader<T>::Read(value, field, context);
};

// The slot of a field of type T.
template <typename T>
TabrelSlot TabrelSlotFor(T& field) {
    if constexpr (TabrelScalarReader<T>) {
        return TabrelSlot{&field, &TabrelValueReader<T>::Expected(),
                          [](void* target, TabrelScalar& value, TabrelReadContext& context) {
                              TabrelValueReader<T>::Read(value, *static_cast<T*>(target), context);
                          },
                          nullptr, nullptr};
    } else {
        return TabrelValueReader<T>::Slot(field);
    }
}

template <>
struct TabrelValueReader<std::string> {
    static const std::string& Expected() {
        static const std::string what = "a string";
        return what;
    }
    static void Read(TabrelScalar& value, std::string& field, TabrelReadContext& context) {
        if (value.kind == TabrelScalar::Kind::String) {
            // A copy, not a move: the parser reuses its buffer, which a move would take away.
            field = *value.text;
        } else if (value.kind == TabrelScalar::Kind::Null) {
            field.clear();
        } else {
            context.FailExpected(Expected(), value);
        }
    }
};

template <>
struct TabrelValueReader<bool> {
    static const std::string& Expected() {
        static const std::string what = "true or false";
        return what;
    }
    static void Read(TabrelScalar& value, bool& field, TabrelReadContext& context) {
        if (value.kind != TabrelScalar::Kind::Boolean) context.FailExpected(Expected(), value);
        field = value.boolean;
    }
};

template <typename T>
struct TabrelValueReader<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const std::string& Expected() {
        static const std::string what = std::string(std::is_signed_v<T> ? "a " : "an unsigned ") +
                                        std::to_string(std::numeric_limits<T>::digits + std::is_signed_v<T>) +
                                        "-bit integer";
        return what;
    }
    static void Read(TabrelScalar& value, T& field, TabrelReadContext& context) {
        if (value.kind == TabrelScalar::Kind::Unsigned) {
            if (value.unsignedInteger > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                context.FailExpected(Expected(), value);
            }
            field = static_cast<T>(value.unsignedInteger);
        } else if (value.kind == TabrelScalar::Kind::Integer) {
            const bool fits = std::is_signed_v<T>
                                  ? value.integer >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                        value.integer <= static_cast<int64_t>(std::numeric_limits<T>::max())
                                  : value.integer >= 0 && static_cast<uint64_t>(value.integer) <=
                                                              static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (!fits) context.FailExpected(Expected(), value);
            field = static_cast<T>(value.integer);
        } else {
            context.FailExpected(Expected(), value);
        }
    }
};

template <typename T>
struct TabrelValueReader<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const std::string& Expected() {
        static const std::string what = sizeof(T) == 4 ? "a number within float range" : "a finite number";
        return what;
    }
    static void Read(TabrelScalar& value, T& field, TabrelReadContext& context) {
        double number = 0;
        switch (value.kind) {
            case TabrelScalar::Kind::Float:
                number = value.number;
                break;
            case TabrelScalar::Kind::Integer:
                number = static_cast<double>(value.integer);
                break;
            case TabrelScalar::Kind::Unsigned:
                number = static_cast<double>(value.unsignedInteger);
                break;
            default:
                context.FailExpected(Expected(), value);
        }
        // An out-of-range literal would otherwise become infinity, which no row means.
        if (!std::isfinite(number) || number > std::numeric_limits<T>::max() ||
            number < std::numeric_limits<T>::lowest()) {
            context.FailExpected(Expected(), value);
        }
        field = static_cast<T>(number);
    }
};

template <typename E>
struct TabrelValueReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const std::string& Expected() {
        static const std::string what = [] {
            std::string text = "one of";
            for (const auto& entry : TabrelEnumNames<E>::values) text += " " + std::string(entry.first);
            return text;
        }();
        return what;
    }
    static void Read(TabrelScalar& value, E& field, TabrelReadContext& context) {
        if (value.kind == TabrelScalar::Kind::String) {
            for (const auto& [name, member] : TabrelEnumNames<E>::values) {
                if (name == *value.text) {
                    field = member;
                    return;
                }
            }
        }
        context.FailExpected(Expected(), value);
    }
};

template <typename T>
struct TabrelValueReader<std::vector<T>> {
    class Node final : public TabrelNode {
    public:
        explicit Node(std::vector<T>& list) : list_(list) {}
        TabrelSlot Element(size_t, TabrelReadContext&) override {
            list_.emplace_back();
            return TabrelSlotFor(list_.back());
        }

    private:
        std::vector<T>& list_;
    };

    static const std::string& Expected() {
        static const std::string what = "a list";
        return what;
    }
    static TabrelSlot Slot(std::vector<T>& field) {
        return TabrelSlot{&field, &Expected(), nullptr, nullptr, [](void* target) -> std::unique_ptr<TabrelNode> {
                              auto& list = *static_cast<std::vector<T>*>(target);
                              list.clear();
                              return std::make_unique<Node>(list);
                          }};
    }
};

// std::vector<bool> hands out no references to its elements: each one is read into the node
// and appended when the next begins, or when the list ends.
template <>
struct TabrelValueReader<std::vector<bool>> {
    class Node final : public TabrelNode {
    public:
        explicit Node(std::vector<bool>& list) : list_(list) {}
        TabrelSlot Element(size_t, TabrelReadContext&) override {
            Flush();
            pending_ = true;
            return TabrelSlotFor(value_);
        }
        void End(TabrelReadContext&) override { Flush(); }

    private:
        void Flush() {
            if (pending_) list_.push_back(value_);
            pending_ = false;
        }
        std::vector<bool>& list_;
        bool value_ = false;
        bool pending_ = false;
    };

    static const std::string& Expected() {
        static const std::string what = "a list";
        return what;
    }
    static TabrelSlot Slot(std::vector<bool>& field) {
        return TabrelSlot{&field, &Expected(), nullptr, nullptr, [](void* target) -> std::unique_ptr<TabrelNode> {
                              auto& list = *static_cast<std::vector<bool>*>(target);
                              list.clear();
                              return std::make_unique<Node>(list);
                          }};
    }
};

// A record: every member of the JSON object must name one of its declared fields; fields the
// object leaves out keep their values.
template <TabrelRecord T>
struct TabrelValueReader<T> {
    class Node final : public TabrelNode {
    public:
        explicit Node(T& record) : record_(record) {}
        TabrelSlot Member(const std::string& name, TabrelReadContext& context) override {
            static constexpr auto fields = T::TabrelFields();
            TabrelSlot slot;
            const bool known = std::apply(
                [&](const auto&... field) {
                    return ((name == field.name ? (slot = TabrelSlotFor(record_.*(field.member)), true) : false) ||
                            ...);
                },
                fields);
            if (!known) context.Fail("unknown field");
            return slot;
        }

    private:
        T& record_;
    };

    static const std::string& Expected() {
        static const std::string what = "an object";
        return what;
    }
    static TabrelSlot Slot(T& field) {
        return TabrelSlot{&field, &Expected(), nullptr,
                          [](void* target) -> std::unique_ptr<TabrelNode> {
                              return std::make_unique<Node>(*static_cast<T*>(target));
                          },
                          nullptr};
    }
};

}  // namespace Skerrow::TabrelEditorV2
