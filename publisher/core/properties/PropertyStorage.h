#pragma once
// The values of the publisher's property set (Properties.h gives them names): in memory for the
// run, some also in the preferences across runs, with a record of what changed since the event
// bus last delivered an event.
//
//   storage.Set<std::string>("DE", &age13, "DeviceCountry");    // kept at once; reported once age13 is given
//   storage.Get<std::string>("device_country");                  // "DE": keys are snake case
//   storage.SetPermanent<std::int32_t>(3, nullptr, "UserTotalSessions");
//   storage.GetPermanent<std::int32_t>("UserTotalSessions", nullptr);   // from the preferences in a later run
//
// Every key is turned into snake case first. A change is "reported" when it goes into
// `ChangedProps` and the owner's reporter runs with the key as the caller wrote it; a change
// locked by a consent is reported when that consent is given (at once when it already is).
// Permanent values live under "quenmark.sdk." + key, with the type name under that key + ".type"
// (Int32, Int16: preference integers; Single: float; String: text; Int64 and Double: invariant
// text); every permanent write is saved at once. Values written before type names were kept get
// theirs from `UpdateOldPermanent`. Type mismatches and unsupported types are logged as errors
// ("[PropertyStorage] Attempted to ...") and give the type's empty value; nothing throws.
// The preferences and every locking consent must outlive the storage. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/core/properties/PropertyValue.h"

namespace hm::engine {
class Preferences;
}

namespace Quenmark {

class Consent;

class PropertyStorage {
public:
    static constexpr const char* kPermanentPrefix = "quenmark.sdk.";
    static constexpr const char* kTypeSuffix = ".type";

    // `reporter` runs for each reported change with the key as the caller wrote it.
    PropertyStorage(hm::engine::Preferences& prefs, std::function<void(const std::string& key)> reporter);
    ~PropertyStorage();
    PropertyStorage(const PropertyStorage&) = delete;
    PropertyStorage& operator=(const PropertyStorage&) = delete;

    // Keeps `value`; false (and nothing reported) when the key already holds an equal value.
    template <class T>
    bool Set(const T& value, Consent* lockedBy, std::string_view key) {
        static_assert(kIsPropertyType<T>, "not a property type");
        return SetValue(PropertyValue(std::in_place_type<T>, value), lockedBy, key);
    }
    // A missing text changes nothing.
    bool Set(const std::optional<std::string>& value, Consent* lockedBy, std::string_view key) {
        return value ? Set<std::string>(*value, lockedBy, key) : false;
    }
    bool SetValue(PropertyValue value, Consent* lockedBy, std::string_view key);

    // The value in memory; the empty value when there is none or (logged) it has another type.
    template <class T>
    T Get(std::string_view key) const {
        static_assert(kIsPropertyType<T>, "not a property type");
        const std::string k = SnakeKey(key);
        const PropertyValue* stored = Find(k);
        if (!stored) return T{};
        if (const T* typed = std::get_if<T>(stored)) return *typed;
        LogGetMismatch(k, ShortTypeNameOf<T>(), ShortTypeName(*stored));
        return T{};
    }

    // Writes the value to the preferences (bool is not supported: logged, kept in memory only)
    // and saves them, then `Set`.
    template <class T>
    bool SetPermanent(const T& value, Consent* lockedBy, std::string_view key) {
        static_assert(kIsPropertyType<T>, "not a property type");
        return SetPermanentValue(PropertyValue(std::in_place_type<T>, value), lockedBy, key);
    }
    bool SetPermanentValue(PropertyValue value, Consent* lockedBy, std::string_view key);

    // The value in memory, else the one in the preferences (which then goes into memory through
    // `Set`, so it is reported); the empty value when missing or of another type (logged).
    template <class T>
    T GetPermanent(std::string_view key, Consent* lockedBy) {
        static_assert(kIsPropertyType<T>, "not a property type");
        const std::optional<PropertyValue> value = LoadPermanent(key, lockedBy, PropertyValue(std::in_place_type<T>));
        if (!value) return T{};
        if (const T* typed = std::get_if<T>(&*value)) return *typed;
        return T{};
    }

    // The type name of a permanent value written without one, worked out from how it was stored
    // (`expected` is the type asked for: an integer read as 64-bit or a float read as double is
    // rewritten as text), written under `typeKey` and saved.
    std::string UpdateOldPermanent(const std::string& fullKey, const std::string& typeKey,
                                   const PropertyValue& expected);

    // Records a reported change and runs the reporter.
    void NotifyOfPropChange(const std::string& key, const std::string& origKey, const PropertyValue& value);

    const PropertyMap& Store() const { return store_; }
    // What changed since the bus last delivered an event; the bus copies and clears it.
    PropertyMap& ChangedProps() { return changedProps_; }

    static std::string SnakeKey(std::string_view key);
    static std::string FullKey(std::string_view snakeKey) { return kPermanentPrefix + std::string(snakeKey); }

private:
    const PropertyValue* Find(const std::string& snakeKey) const;
    static void LogGetMismatch(const std::string& key, std::string_view asked, std::string_view stored);
    // The value for `GetPermanent`, of the type of `expected` when it is one at all.
    std::optional<PropertyValue> LoadPermanent(std::string_view key, Consent* lockedBy, const PropertyValue& expected);
    std::optional<PropertyValue> ReadStored(const std::string& k, const std::string& full, const std::string& typeName);

    hm::engine::Preferences& prefs_;
    std::function<void(const std::string&)> reporter_;
    PropertyMap store_;
    PropertyMap changedProps_;
    // Reports waiting for a consent hold this weakly: the storage may go first.
    std::shared_ptr<PropertyStorage*> alive_;
};

}  // namespace Quenmark
