#pragma once
// One analytics argument: a key, a typed value (text, 32-bit int, 64-bit int or bool) and
// optional child arguments, so an event can carry a small tree ("current_location" holding
// "seconds" and "extra_tries", ...).
//
// A value type with one twist: copies share the child list once it exists. A copy taken before
// the first `Add` does not see children added later to the original. Build a parent in a local,
// add its children, then store it:
//
//   AnalyticsArg location("current_location", name);
//   location.Add(AnalyticsArg("seconds", seconds));
//   args.push_back(location);
//
// A default-constructed argument reads as a `String` with an empty key and the empty value.
// Main thread only, like the hub.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Brindlewick::Modules::Analytics {

class AnalyticsArg;

// The argument array of an event, shared rather than copied on its way to the adapters. A null
// array is an event without arguments by mistake: the hub refuses it.
using AnalyticsArgArray = std::shared_ptr<const std::vector<AnalyticsArg>>;

AnalyticsArgArray MakeArgs(std::vector<AnalyticsArg> args);

// The key of an argument. A null C string throws ArgumentNullException("key").
class AnalyticsArgKey {
public:
    AnalyticsArgKey(const char* key);  // NOLINT(google-explicit-constructor): keys are written as literals
    AnalyticsArgKey(std::string key) : key_(std::move(key)) {}  // NOLINT(google-explicit-constructor)
    std::string&& Take() && { return std::move(key_); }

private:
    std::string key_;
};

class AnalyticsArg {
public:
    enum class ArgType : int32_t { String = 0, Int = 1, Long = 2, Bool = 3 };
    using Variant = std::variant<std::string, int32_t, int64_t, bool>;

    AnalyticsArg() = default;
    // A null text is stored as the empty text.
    AnalyticsArg(AnalyticsArgKey key, const char* value);
    AnalyticsArg(AnalyticsArgKey key, std::string value);
    AnalyticsArg(AnalyticsArgKey key, int32_t value);
    AnalyticsArg(AnalyticsArgKey key, int64_t value);
    AnalyticsArg(AnalyticsArgKey key, bool value);

    const std::string& Key() const { return key_; }
    ArgType Type() const { return type_; }
    const std::string& StringValue() const { return stringValue_; }
    int32_t IntValue() const { return intValue_; }
    int64_t LongValue() const { return longValue_; }
    bool BoolValue() const { return boolValue_; }

    // The value as text: the text itself, the decimal form, or "true" / "false". Throws
    // ArgumentOutOfRangeException for a type outside the four.
    std::string Value() const;
    // The value in its own type; throws like `Value`.
    Variant ObjectValue() const;

    // The child list; null until the first `Add`.
    std::shared_ptr<const std::vector<AnalyticsArg>> InnerArgs() const { return args_; }
    // Appends a copy of `arg`, creating the child list when absent (shared with later copies).
    void Add(const AnalyticsArg& arg);

    // Enumeration yields the direct children in order, nothing when there are none.
    std::vector<AnalyticsArg>::const_iterator begin() const;
    std::vector<AnalyticsArg>::const_iterator end() const;

private:
    std::shared_ptr<std::vector<AnalyticsArg>> args_;
    std::string key_;
    std::string stringValue_;
    int32_t intValue_ = 0;
    int64_t longValue_ = 0;
    bool boolValue_ = false;
    ArgType type_ = ArgType::String;
};

}  // namespace Brindlewick::Modules::Analytics
