/*
 * Holds typed values in one in-memory map and mirrors permanent ones in the preferences beside a
 * type name. Writes meet in SetValue, which drops repeats, stores the value at once and hands the
 * change to NotifyOfPropChange, directly or through a consent callback. A permanent read tries
 * memory first; failing that, LoadPermanent settles the type name, ReadStored turns the entry into
 * a value and SetValue caches it. So store_ can be ahead of changedProps_ while a consent is
 * pending.
 */
#include "publisher/core/properties/PropertyStorage.h"

#include <cfloat>
#include <climits>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/consent/Consent.h"
#include "publisher/core/properties/PreferencesFlush.h"
#include "publisher/core/properties/StringExtension.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "PropertyStorage";
// What the probes of `UpdateOldPermanent` get back when the key holds no value of their kind.
const std::string kNoString(6, '\a');
// Doubles as the "no integer" answer, so a stored INT_MIN cannot be told from a missing integer by
// the probe.
constexpr int kNoInt = INT_MIN;
constexpr float kNoFloat = -FLT_MAX;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

void LogCachedMismatch(const std::string& k, std::string_view asked, std::string_view stored) {
    hm::core::Log::Error(kTag, "Attempted to get cached " + Quoted(k) + " with as type " + Quoted(asked) +
                                   ", but its type is " + Quoted(stored) + ".");
}

}  // namespace

// alive_ is the sole strong owner of the pointer to this object; when the storage is destroyed it
// expires, and consent callbacks still waiting find nothing to lock.
PropertyStorage::PropertyStorage(hm::engine::Preferences& prefs, std::function<void(const std::string&)> reporter)
    : prefs_(prefs), reporter_(std::move(reporter)), alive_(std::make_shared<PropertyStorage*>(this)) {}

PropertyStorage::~PropertyStorage() = default;

std::string PropertyStorage::SnakeKey(std::string_view key) { return StringExtension::ToSnakeCase(key); }

// The pointer goes straight into the map: a later write to the same key changes what it points at,
// so copy the value before calling SetValue.
const PropertyValue* PropertyStorage::Find(const std::string& snakeKey) const {
    const auto it = store_.find(snakeKey);
    return it == store_.end() ? nullptr : &it->second;
}

void PropertyStorage::LogGetMismatch(const std::string& key, std::string_view asked, std::string_view stored) {
    hm::core::Log::Error(kTag, "Attempted to get " + Quoted(key) + " as type " + Quoted(asked) + ", but its type is " +
                                   Quoted(stored) + ".");
}

bool PropertyStorage::SetValue(PropertyValue value, Consent* lockedBy, std::string_view key) {
    const std::string k = SnakeKey(key);
    // SameValue compares the type too, so Int32 3 over a stored Int16 3 counts as a change and
    // replaces the type held under the key.
    if (const PropertyValue* stored = Find(k); stored && SameValue(*stored, value)) return false;
    store_.insert_or_assign(k, value);
    if (!lockedBy) {
        NotifyOfPropChange(k, std::string(key), value);
        return true;
    }
    std::weak_ptr<PropertyStorage*> alive = alive_;
    // The callback owns copies of both keys and the value. It therefore reports the value set in
    // this call, even if store_ has moved on before the consent is given.
    lockedBy->OnGiven([alive, k, origKey = std::string(key), value] {
        if (const auto self = alive.lock()) (*self)->NotifyOfPropChange(k, origKey, value);
    });
    return true;
}

void PropertyStorage::NotifyOfPropChange(const std::string& key, const std::string& origKey,
                                         const PropertyValue& value) {
    // The change is recorded before the reporter runs, so a reporter that looks into ChangedProps
    // already finds it there.
    changedProps_.insert_or_assign(key, value);
    if (reporter_) reporter_(origKey);
}

// The preferences are written and flushed before SetValue runs, whatever the consent says:
// lockedBy delays only the report. The write also happens when the value equals the one in memory,
// in which case the result is still false.
bool PropertyStorage::SetPermanentValue(PropertyValue value, Consent* lockedBy, std::string_view key) {
    const std::string k = SnakeKey(key);
    const std::string full = FullKey(k);
    const std::string typeKey = full + kTypeSuffix;
    const bool written = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // A bool leaves both preference entries untouched, so an older value under the same
            // key stays there; the new one lives in memory only.
            if constexpr (std::is_same_v<T, bool>) {
                return false;
            } else {
                // The type name decides which getter ReadStored uses later, so it has to be
                // written together with the value. For Int32 7 under "a_b" the entries are
                // "quenmark.sdk.a_b" = 7 and "quenmark.sdk.a_b.type" = "Int32".
                prefs_.SetString(typeKey, std::string(ShortTypeNameOf<T>()));
                if constexpr (std::is_same_v<T, std::string>)
                    prefs_.SetString(full, v);
                else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int16_t>)
                    prefs_.SetInt(full, v);
                else if constexpr (std::is_same_v<T, float>)
                    prefs_.SetFloat(full, v);
                else
                    prefs_.SetString(full, ToText(v));  // Int64 and Double as invariant text
                return true;
            }
        },
        value);
    if (written)
        FlushPreferences(prefs_, kTag);
    else
        hm::core::Log::Error(kTag, "Attempted to set " + k + " to permanent storage with the unsupported type.");
    return SetValue(std::move(value), lockedBy, k);
}

std::optional<PropertyValue> PropertyStorage::LoadPermanent(std::string_view key, Consent* lockedBy,
                                                            const PropertyValue& expected) {
    const std::string k = SnakeKey(key);
    const std::string_view asked = ShortTypeName(expected);
    // A value in memory settles the answer. If its type differs, the preferences are not
    // consulted, even if they hold the type asked for.
    if (const PropertyValue* stored = Find(k)) {
        if (stored->index() == expected.index()) return *stored;
        LogCachedMismatch(k, asked, ShortTypeName(*stored));
        return std::nullopt;
    }
    const std::string full = FullKey(k);
    if (!prefs_.HasKey(full)) return std::nullopt;
    const std::string typeKey = full + kTypeSuffix;
    std::string typeName = prefs_.GetString(typeKey, "");
    // A blank type name is handled like a missing one; UpdateOldPermanent then names the entry,
    // with the type asked for as a hint.
    if (typeName.find_first_not_of(" \t\r\n") == std::string::npos)
        typeName = UpdateOldPermanent(full, typeKey, expected);
    // Names must match exactly and nothing is widened: an entry marked "Int32" gives no value when
    // Int64 is asked for.
    if (typeName != asked) {
        LogCachedMismatch(k, asked, typeName);
        return std::nullopt;
    }
    std::optional<PropertyValue> value = ReadStored(k, full, typeName);
    if (!value) return std::nullopt;
    // Nothing was in memory for this key, so this counts as a change and gets reported. The next
    // read is answered from store_.
    SetValue(*value, lockedBy, k);
    return value;
}

// Picks the getter by type name and returns the matching variant alternative. LoadPermanent has
// already checked that name against the type asked for, so of the property types only "Boolean"
// falls through to the final error.
std::optional<PropertyValue> PropertyStorage::ReadStored(const std::string& k, const std::string& full,
                                                         const std::string& typeName) {
    auto unreadable = [&](const std::string& text) -> std::optional<PropertyValue> {
        hm::core::Log::Error(
            kTag, "Cannot read " + Quoted(k) + " from permanent storage: " + Quoted(text) + " is no " + typeName + ".");
        return std::nullopt;
    };
    if (typeName == "String") return PropertyValue(prefs_.GetString(full, ""));
    if (typeName == "Int32") return PropertyValue(std::int32_t{prefs_.GetInt(full, 0)});
    if (typeName == "Int16") {
        const int stored = prefs_.GetInt(full, 0);
        // Int16 shares the preference integer with Int32, so the range is checked before
        // narrowing: 40000 is refused instead of wrapping to -25536.
        if (stored < INT16_MIN || stored > INT16_MAX) return unreadable(hm::core::FormatInt(stored));
        return PropertyValue(static_cast<std::int16_t>(stored));
    }
    if (typeName == "Single") return PropertyValue(prefs_.GetFloat(full, 0.0f));
    if (typeName == "Int64") {
        const std::string text = prefs_.GetString(full, "");
        if (const std::optional<long long> parsed = hm::core::ParseInt64(text))
            return PropertyValue(static_cast<std::int64_t>(*parsed));
        return unreadable(text);
    }
    if (typeName == "Double") {
        const std::string text = prefs_.GetString(full, "");
        if (const std::optional<double> parsed = hm::core::ParseDouble(text)) return PropertyValue(*parsed);
        return unreadable(text);
    }
    hm::core::Log::Error(kTag, "Attempted to get " + Quoted(k) + " from permanent storage with the unsupported type " +
                                   Quoted(typeName) + ".");
    return std::nullopt;
}

// Finds out how an entry was stored by asking for text, integer and float in turn, each with a
// marker as default; getting the marker back means "not this kind". If no probe succeeds, the name
// stays "String".
std::string PropertyStorage::UpdateOldPermanent(const std::string& fullKey, const std::string& typeKey,
                                                const PropertyValue& expected) {
    std::string typeName = "String";
    if (prefs_.GetString(fullKey, kNoString) == kNoString) {
        if (const int stored = prefs_.GetInt(fullKey, kNoInt); stored != kNoInt) {
            // ReadStored expects Int64 as text, so an integer 5 has to become "5" before it may be
            // called Int64. Double gets the same treatment below.
            if (std::holds_alternative<std::int64_t>(expected)) {
                prefs_.SetString(fullKey, hm::core::FormatInt(stored));
                typeName = "Int64";
            } else {
                typeName = std::holds_alternative<std::int16_t>(expected) ? "Int16" : "Int32";
            }
        } else if (const float stored = prefs_.GetFloat(fullKey, kNoFloat); stored != kNoFloat) {
            if (std::holds_alternative<double>(expected)) {
                prefs_.SetString(fullKey, hm::core::FormatShortest(stored));
                typeName = "Double";
            } else {
                typeName = "Single";
            }
        }
    }
    // Once written, the name is final for later loads: an old integer first asked for as Int16 is
    // marked "Int16" and then no longer matches a request for Int32.
    prefs_.SetString(typeKey, typeName);
    FlushPreferences(prefs_, kTag);
    return typeName;
}

}  // namespace Quenmark
