/*
 * Builds the argument tree of the level-completed event from its setup values, filling each parent
 * before it is handed on.
 */
#include "services/analytics/events/AnalyticsLevelDoneEvent.h"

namespace BWK::Hollowmere::ECS::Code::Analytics {

using Brindlewick::Modules::Analytics::AnalyticsArg;

Brindlewick::Modules::Analytics::AnalyticsArgArray AnalyticsLevelDoneEvent::Args() const {
    AnalyticsArg location("current_location", setup_.locationName);
    location.Add(AnalyticsArg("seconds", setup_.levelTimeSeconds));
    // Integer division: 59 seconds give 0 minutes, 125 give 2.
    location.Add(AnalyticsArg("minutes", setup_.levelTimeSeconds / 60));
    AnalyticsArg extraTries("extra_tries", setup_.extraTries);
    extraTries.Add(AnalyticsArg("humansDied", setup_.humansDied));
    // Added only after extraTries has received its own child, so the nested pair goes in complete.
    location.Add(extraTries);
    return Brindlewick::Modules::Analytics::MakeArgs({location});
}

}  // namespace BWK::Hollowmere::ECS::Code::Analytics
