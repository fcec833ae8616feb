#pragma once
// The attribution service: in-app events by name with a map of text values (empty for every
// event the game sends today). Recorded as
// {"service": "attribution", "name": <event>, "args": {<key>: <text>, ...}} in the order given.

#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/AnalyticsTransport.h"

namespace hm::sdk {

using AttributionValues = std::vector<std::pair<std::string, std::string>>;

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    // An empty name throws ArgumentException; a failing transport throws.
    virtual void SendEvent(const std::string& name, const AttributionValues& values) = 0;
};

class AttributionService final : public IAttributionService {
public:
    explicit AttributionService(IAnalyticsTransport& transport) : transport_(transport) {}
    void SendEvent(const std::string& name, const AttributionValues& values) override;

private:
    IAnalyticsTransport& transport_;
};

}  // namespace hm::sdk
