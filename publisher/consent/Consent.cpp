/*
 * Keeps one yes/no answer and turns changes of it, or of the consents it depends on, into
 * notifications. `SetValue` and the dependencies' change signals both end in `CheckChanged`, which
 * compares the effective value with `oldValue_`, the last one noted, then runs the waiting actions
 * or the revoke signal, and the change signal last. A new answer is stored before anyone is told.
 */
#include "publisher/consent/Consent.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/core/properties/PreferencesFlush.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "Consent";

// The preferences answer a missing or non-integer key with the fallback; a key that gives back
// both fallbacks unchanged would be no integer, so two reads tell an integer apart.
std::optional<int> StoredInt(const hm::engine::Preferences& prefs, const std::string& key) {
    // A stored 1 reads as 1 and 1; a missing key reads as 0 and 1 and counts as unanswered.
    const int first = prefs.GetInt(key, 0);
    const int second = prefs.GetInt(key, 1);
    if (first != second) return std::nullopt;
    return first;
}

void RunIsolated(const Consent::Action& action) {
    try {
        action();
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, e.what());
    }
}

}  // namespace

Consent::Consent(hm::engine::Preferences& prefs, std::string key, bool enabled, std::vector<Consent*> dependencies)
    : prefs_(prefs), consentKey_(std::move(key)), enabled_(enabled), defaultEnabled_(enabled) {
    if (const std::optional<int> stored = StoredInt(prefs_, consentKey_)) hasConsent_ = *stored != 0;
    for (Consent* dependency : dependencies) {
        if (!dependency) continue;
        const hm::core::SignalToken token = dependency->OnChanged().Subscribe([this](bool) { CheckChanged(); });
        dependencies_.push_back({dependency, token});
    }
    // Noted without notifying. With no stored answer it stays empty, so the first answer is
    // reported even when it is no.
    oldValue_ = EffectiveValueIfAnswered();
}

Consent::~Consent() {
    // The handlers capture `this`, so they must be gone before the object is.
    for (const Dependency& dependency : dependencies_) dependency.consent->OnChanged().Unsubscribe(dependency.token);
}

bool Consent::Value() const {
    if (!enabled_) return true;
    if (!hasConsent_.value_or(false)) return false;
    bool all = true;
    for (const Dependency& dependency : dependencies_) all = dependency.consent->Value() && all;
    return all;
}

void Consent::SetValue(bool value) {
    if (!enabled_) return;
    // An unanswered consent equals neither true nor false, so a first no is stored too.
    if (hasConsent_ == value) return;
    hasConsent_ = value;
    prefs_.SetInt(consentKey_, value ? 1 : 0);
    // Saved now: an answer lost to a crash would bring the consent screen back.
    FlushPreferences(prefs_, kTag);
    CheckChanged();
}

bool Consent::IsSet() const { return !enabled_ || hasConsent_.has_value(); }

void Consent::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    oldValue_ = EffectiveValueIfAnswered();
}

void Consent::OnGiven(Action action) {
    if (!action) return;
    if (IsSet() && Value()) {
        RunIsolated(action);
        return;
    }
    given_.push_back(std::move(action));
}

std::optional<bool> Consent::EffectiveValueIfAnswered() const {
    if (!hasConsent_) return std::nullopt;
    return Value();
}

void Consent::CheckChanged() {
    const bool value = Value();
    if (oldValue_ && *oldValue_ == value) return;
    // Noted before any handler runs, so a handler that sets the consent again is compared with
    // this value.
    oldValue_ = hasConsent_ ? std::optional<bool>(value) : std::nullopt;
    if (value) {
        // Each waiting action runs once and is dropped.
        std::vector<Action> waiting;
        // Emptied first, so an action that calls `OnGiven` cannot change the list being walked.
        waiting.swap(given_);
        for (const Action& action : waiting) RunIsolated(action);
    } else {
        onRevoked_.InvokeIsolated(kTag);
    }
    onChanged_.InvokeIsolated(kTag, value);
}

}  // namespace Quenmark
