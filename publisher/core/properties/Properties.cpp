/*
 * Routes named and indexed values into one storage, whose change callback is forwarded to the
 * subscribers of PropertyChanged.
 */
#include "publisher/core/properties/Properties.h"

namespace Quenmark {

// The callback captures this, so the object must stay at its address.
Properties::Properties(hm::engine::Preferences& prefs, Consent* age13OrAbove)
    : age13OrAbove_(age13OrAbove), storage_(prefs, [this](const std::string& key) { NotifyOnPropertyChange(key); }) {}

void Properties::NotifyOnPropertyChange(const std::string& key) { propertyChanged_.InvokeIsolated("Properties", key); }

void Properties::Set(std::string_view key, bool permanent, const PropertyValue& value) {
    if (permanent)
        storage_.SetPermanentValue(value, nullptr, key);
    else
        storage_.SetValue(value, nullptr, key);
}

}  // namespace Quenmark
