#pragma once
// What every analytics event of the game is: a name and its own arguments. Capability
// interfaces (AnalyticsEventCapabilities.h) mark the events some adapters treat specially.

#include <cstdint>
#include <string>

#include "services/analytics/AnalyticsArg.h"

namespace Brindlewick::Modules::Analytics {

// Handed to every adapter with the event, unchanged. Only the play-time event is `Important`.
enum class AnalyticsEventImportance : int32_t { Default = 0, Important = 10 };

class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;
    // The hub reads each of these once per send.
    virtual std::string Name() const = 0;
    virtual AnalyticsArgArray Args() const = 0;
};

}  // namespace Brindlewick::Modules::Analytics
