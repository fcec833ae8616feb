/*
 * Turns a named event into an analytics record and sends it at once; exceptions from the transport
 * reach the caller.
 */
#include "platform/sdk/AttributionService.h"

#include "platform/core/Exceptions.h"

namespace hm::sdk {

void AttributionService::SendEvent(const std::string& name, const AttributionValues& values) {
    if (name.empty()) throw core::ArgumentException("Attribution event name is empty");
    AnalyticsRecord record{std::string(kAttributionService), name};
    // A repeated key keeps its last value.
    for (const auto& [key, value] : values) record.args[key] = value;
    transport_.Send(record);
}

}  // namespace hm::sdk
