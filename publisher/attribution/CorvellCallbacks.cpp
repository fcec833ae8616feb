/*
 * Turns the attribution kit's text callbacks into stored state and publisher events. Success texts
 * from both conversion and app-open callbacks take one path: parse, work out the network, compare
 * it with the stored one, and only on a change store it, set the properties and track. Failure
 * texts go straight to an error event and a log line.
 */
#include "publisher/attribution/CorvellCallbacks.h"

#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/sdk/AttributionKit.h"
#include "publisher/SDK.h"
#include "publisher/attribution/AttributionSet.h"
#include "publisher/attribution/CorvellErrors.h"
#include "publisher/attribution/CorvellTracker.h"
#include "publisher/core/properties/PreferencesFlush.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/core/text/LogText.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "CorvellTracker";

// A conversion value as text: texts as they are, anything else in its JSON form.
std::string AsText(const nlohmann::ordered_json& value) {
    // A text "abc" comes out without quotes, a number 12 as "12". Broken UTF-8 is replaced, where
    // the default handler would throw.
    return value.is_string() ? value.get<std::string>()
                             : value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void CorvellCallbacks::onConversionDataSuccess(const std::string& conversionData) {
    const std::optional<nlohmann::ordered_json> data =
        hm::sdk::IAttributionKit::CallbackStringToDictionary(conversionData);
    if (!data) {
        const std::string message = "could not deserialize conversion data - " + LogText::Bounded(conversionData);
        hm::core::Log::Error(message);
        SDK::Track(std::make_shared<ConversionFailed>(message));
        return;
    }
    const auto source = data->find("media_source");
    // A missing key and a JSON null both count as organic; an empty text does not and stays empty.
    const std::string network = source != data->end() && !source->is_null() ? AsText(*source) : "organic";

    hm::engine::Preferences& prefs = SDK::Prefs();
    // HasKey tells "nothing stored yet" from a stored empty text. Without it, a first empty
    // network would equal the default and be skipped.
    if (prefs.HasKey(CorvellTracker::CurrentNetworkKey) &&
        prefs.GetString(CorvellTracker::CurrentNetworkKey, "") == network)
        return;
    prefs.SetString(CorvellTracker::CurrentNetworkKey, network);
    FlushPreferences(prefs, kTag);

    const auto campaign = data->find("campaign");
    Properties& props = SDK::Properties();
    // Both properties are set before the event is tracked, so code handling the event can already
    // read the new values.
    props.Set("attribution_campaign", false,
              PropertyValue(campaign != data->end() && !campaign->is_null() ? AsText(*campaign) : std::string()));
    props.Set("attribution_network", false, PropertyValue(network));
    SDK::Track(AttributionSet::Create(*data, network));
}

void CorvellCallbacks::onConversionDataFail(const std::string& error) {
    SDK::Track(std::make_shared<ConversionFailed>(error));
    hm::core::Log::Error("could not retrieve conversion data - " + LogText::Bounded(error));
}

void CorvellCallbacks::onAppOpenAttribution(const std::string& attributionData) {
    // Shares the stored network with conversion data, so an app-open with another network replaces
    // it and one with the same network is ignored.
    onConversionDataSuccess(attributionData);
}

void CorvellCallbacks::onAppOpenAttributionFailure(const std::string& error) {
    SDK::Track(std::make_shared<AttributionFailed>(error));
    hm::core::Log::Error("could not retrieve attribution data - " + LogText::Bounded(error));
}

void CorvellCallbacks::onInviteLinkGenerated(const std::string&) {}

void CorvellCallbacks::onInviteLinkGeneratedFailure(const std::string& error) {
    SDK::Track(std::make_shared<InviteLinkGenerationFailed>(error));
    hm::core::Log::Error("failed to generate invite link - " + LogText::Bounded(error));
}

void CorvellCallbacks::onOpenStoreLinkGenerated(const std::string&) {}

}  // namespace Quenmark
