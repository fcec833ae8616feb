/*
 * Flattens an event's argument tree into one JSON object and hands it to the transport with the
 * service and event names. Send calls ToArgs, which starts the recursive walk with an empty
 * prefix.
 */
#include "services/analytics/record/AnalyticsRecordAdapter.h"

#include <vector>

namespace Brindlewick::Modules::Analytics::Record {
namespace {

// Writes a parent before its children and passes the full key down, so three levels give
// "current_location", then "current_location.extra_tries", then
// "current_location.extra_tries.humansDied".
void AddArgs(hm::sdk::EventArgs& out, const std::vector<AnalyticsArg>& args, const std::string& prefix) {
    for (const AnalyticsArg& arg : args) {
        const std::string key = prefix + arg.Key();
        switch (arg.Type()) {
            case AnalyticsArg::ArgType::String:
                out[key] = arg.StringValue();
                break;
            case AnalyticsArg::ArgType::Int:
                out[key] = arg.IntValue();
                break;
            case AnalyticsArg::ArgType::Long:
                out[key] = arg.LongValue();
                break;
            case AnalyticsArg::ArgType::Bool:
                out[key] = arg.BoolValue();
                break;
            default:
                out[key] = arg.Value();
                break;  // throws for a type outside the four
        }
        if (arg.InnerArgs()) AddArgs(out, *arg.InnerArgs(), key + ".");
    }
}

}  // namespace

hm::sdk::EventArgs AnalyticsRecordAdapter::ToArgs(const AnalyticsArgArray& args) {
    // Created as an object up front, so an event without arguments still yields an empty object.
    hm::sdk::EventArgs out = hm::sdk::EventArgs::object();
    if (args) AddArgs(out, *args, "");
    return out;
}

void AnalyticsRecordAdapter::Send(const AnalyticsAdapterEvent& evt, AnalyticsEventImportance) {
    transport_.Send({kService, evt.EventName(), ToArgs(evt.Args())});
}

}  // namespace Brindlewick::Modules::Analytics::Record
