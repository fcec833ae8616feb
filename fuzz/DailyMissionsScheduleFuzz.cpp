// The daily missions' schedule comes from the remote configuration, outside input: it parses
// into plans whose missions all have an id and a reachable target, or is refused with a
// FormatException, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "meta/missions/DailyMissionsConfig.h"
#include "platform/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using BWK::Hollowmere::ECS::Code::DailyMissions::DailyMissionsConfig;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const DailyMissionsConfig config = DailyMissionsConfig::Parse(text);
        for (const auto* plans : {&config.Missions_Easy, &config.Missions_Medium, &config.Missions_Hard}) {
            if (!plans->has_value()) continue;
            if ((*plans)->size() > DailyMissionsConfig::kMaxDayPlans) std::abort();
            for (const auto& plan : **plans)
                for (const auto& mission : plan.GetMissions())
                    if (mission.Id.empty() || mission.Value < 1) std::abort();
        }
    } catch (const hm::core::FormatException&) {
        // refused with its reason: the one way a bad schedule may end
    }
    return 0;
}
