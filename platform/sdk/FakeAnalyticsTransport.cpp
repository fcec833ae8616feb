/*
 * Stores analytics records in memory for tests, unless a failure is scripted.
 */
#include "platform/sdk/FakeAnalyticsTransport.h"

#include "platform/core/Exceptions.h"

namespace hm::sdk {

void FakeAnalyticsTransport::Send(const AnalyticsRecord& record) {
    // The args are checked before the scripted failure, and a throw from either keeps the record
    // out.
    RequireObject(record.args, "args");
    if (failure) throw core::InvalidOperationException(*failure);
    records_.push_back(record);
}

std::vector<std::string> FakeAnalyticsTransport::Names(std::string_view service) const {
    std::vector<std::string> names;
    for (const auto& record : records_)
        if (record.service == service) names.push_back(record.name);
    return names;
}

}  // namespace hm::sdk
