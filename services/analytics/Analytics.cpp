/*
 * Passes events and purchases on to the registered adapters. An event is checked, extended with
 * the global arguments and wrapped once, and then offered to the adapters in turn; a purchase goes
 * to them directly. Each adapter call has its own catch block, so one failure does not stop the
 * loop.
 */
#include "services/analytics/Analytics.h"

#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/analytics/AnalyticsUntypedEvent.h"

namespace Brindlewick::Modules::Analytics {

namespace {
constexpr const char* kTag = "Analytics";

// The text of the exception being handled.
std::string CurrentErrorText() {
    try {
        // Rethrows the current exception to find its type, so this may be called only from inside
        // a catch block; with no exception in flight, `throw;` ends the program.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

void Analytics::RegisterAdapter(std::shared_ptr<IAnalyticsAdapter> adapter) {
    if (!adapter) throw hm::core::ArgumentNullException("adapter");
    adapters_.push_back(std::move(adapter));
}

void Analytics::RegisterGlobalArgument(AnalyticsArgBuilder argBuilder) {
    if (!argBuilder) throw hm::core::ArgumentNullException("argBuilder");
    globalArgBuilders_.push_back(std::move(argBuilder));
}

void Analytics::Send(const IAnalyticsEvent& evt, AnalyticsEventImportance importance) {
    std::string name = evt.Name();
    AnalyticsArgArray args = evt.Args();
    if (name.empty()) throw hm::core::ArgumentException("evt.Name is null or empty");
    if (!args) throw hm::core::ArgumentException("evt.Args is null");

    // Built before the loop, so the global builders run once per event however many adapters there
    // are, and all adapters get the same arguments.
    const AnalyticsAdapterEvent adapterEvent(evt, std::move(name), InjectGlobalArguments(args));
    for (const auto& adapter : adapters_) {
        try {
            adapter->Send(adapterEvent, importance);
        } catch (...) {
            hm::core::Log::Error(kTag, "Adapter '" + adapter->Name() + "' failed to send '" +
                                           adapterEvent.EventName() + "': " + CurrentErrorText());
        }
    }
}

void Analytics::Send(const std::string& name, AnalyticsArgArray args) {
    // Wrapping the pair as an event sends it through the typed overload, so the same name and null
    // checks apply.
    const AnalyticsUntypedEvent evt(name, std::move(args));
    Send(evt, AnalyticsEventImportance::Default);
}

void Analytics::SendPurchase(const AnalyticsPurchaseEvent& evt) {
    for (const auto& adapter : adapters_) {
        try {
            adapter->SendPurchase(evt);
        } catch (...) {
            hm::core::Log::Error(kTag, "Adapter '" + adapter->Name() + "' failed to send the purchase of '" +
                                           evt.ProductId + "': " + CurrentErrorText());
        }
    }
}

AnalyticsArgArray Analytics::InjectGlobalArguments(const AnalyticsArgArray& sourceArgs) const {
    if (globalArgBuilders_.empty()) return sourceArgs;
    try {
        // The source array is const and may be shared, so the result is a new list: 2 own
        // arguments and 3 builders give 5 entries. Equal keys are not merged. If the third builder
        // throws, this local list is dropped along with the first two results.
        std::vector<AnalyticsArg> args;
        args.reserve(sourceArgs->size() + globalArgBuilders_.size());
        args.insert(args.end(), sourceArgs->begin(), sourceArgs->end());
        for (const auto& builder : globalArgBuilders_) args.push_back(builder());
        return MakeArgs(std::move(args));
    } catch (...) {
        hm::core::Log::Error(kTag, "A global argument failed, the event goes without them: " + CurrentErrorText());
        return sourceArgs;
    }
}

}  // namespace Brindlewick::Modules::Analytics
