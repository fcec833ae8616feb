#pragma once
// The game's level-completed event, "level_done": a progression-completed event whose world is
// "Location", whose level is the location's name and whose score is the humans killed. The
// attribution adapter reads its `LocationNum`; it lives here, below the game's own analytics
// systems, so the service layer can recognise it.
//
// Arguments: "current_location" (text) holding "seconds", "minutes" (seconds / 60, rounded
// down) and "extra_tries", which holds "humansDied".

#include <cstdint>
#include <string>

#include "services/analytics/AnalyticsEventCapabilities.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace BWK::Hollowmere::ECS::Code::Analytics {

class AnalyticsLevelDoneEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent,
                                      public Brindlewick::Modules::Analytics::IProgressionCompletedAnalyticsEvent {
public:
    struct Setup {
        std::string locationName;
        int32_t locationNum = 0;  // one-based
        int32_t levelTimeSeconds = 0;
        int32_t extraTries = 0;
        int32_t humansDied = 0;
    };

    explicit AnalyticsLevelDoneEvent(Setup setup) : setup_(std::move(setup)) {}

    int32_t LocationNum() const { return setup_.locationNum; }

    std::string Name() const override { return "level_done"; }
    Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;

    std::string World() const override { return "Location"; }
    std::string Level() const override { return setup_.locationName; }
    std::string Phase() const override { return {}; }
    std::optional<int32_t> Score() const override { return setup_.humansDied; }

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Analytics
