#pragma once
// Where the attribution SDK's callbacks land: a scene component on the persistent scene object
// "CorvellCallbacks", made by the attribution tracker's set-up.
//
// Conversion data (also an app-open attribution) give the install's network: the data's
// "media_source", or "organic" without one. A network other than the last one stored
// ("quenmark.corvell.current_network", saved at once) is stored, sets the properties
// "attribution_campaign" (the data's "campaign", empty without one) and "attribution_network",
// and tracks the custom event "attribution_set" with the data and "network". The same network
// again changes nothing. Data that are no JSON object log the error "could not deserialize
// conversion data - <text>" and track `ConversionFailed`. The SDK's failures track
// `ConversionFailed`, `AttributionFailed` or `InviteLinkGenerationFailed` and log an error;
// generated links are ignored. Outside texts in logs are cut (LogText.h). Main thread only.

#include <string>

#include "platform/engine/scene/Component.h"
#include "platform/sdk/AttributionKit.h"

namespace Quenmark {

class CorvellCallbacks final : public hm::engine::Component, public hm::sdk::IAttributionCallbacks {
public:
    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    void onInviteLinkGenerated(const std::string& link) override;
    void onInviteLinkGeneratedFailure(const std::string& error) override;
    void onOpenStoreLinkGenerated(const std::string& link) override;
};

}  // namespace Quenmark
