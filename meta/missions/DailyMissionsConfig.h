#pragma once
// The daily missions' schedule, the remote-configuration value "DailyMissions" (JSON text):
//
//   {"StartingDate": 1767225600,                         // seconds since 1970-01-01 UTC; its
//                                                         // time of day is the roll-over time
//    "Missions_Easy":   [{"Mission_1": {"Id": "Complete_Level", "Value": 2},
//                         "Mission_2": {...}, "Mission_3": {...}}, ...],   // one plan per day
//    "Missions_Medium": [...], "Missions_Hard": [...]}
//
// Each difficulty array is optional (absent: no missions at that difficulty), and so is each
// "Mission_N" of a day plan. `Parse` is strict about what is present: text that is no JSON object,
// a missing or non-finite "StartingDate", a mission without a text "Id" or a whole "Value" of at
// least 1, or more than kMaxDayPlans plans throws FormatException naming the key at fault.
// Unknown keys are ignored, so a newer schedule still reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

struct DailyMissionsTaskData {
    std::string Id{};        // a mission id ("Complete_Level" ...)
    std::int32_t Value = 0;  // the target count

    friend bool operator==(const DailyMissionsTaskData&, const DailyMissionsTaskData&) = default;
};

struct DailyMissionsDifficultyConfig {
    std::optional<DailyMissionsTaskData> Mission_1{}, Mission_2{}, Mission_3{};
    // The present missions, in the order 1, 2, 3.
    std::vector<DailyMissionsTaskData> GetMissions() const;
};

struct DailyMissionsConfig {
    static constexpr std::size_t kMaxDayPlans = 366;   // per difficulty
    static constexpr std::size_t kMaxIdLength = 64;

    double StartingDate = 0;  // seconds since 1970-01-01 00:00 UTC
    std::optional<std::vector<DailyMissionsDifficultyConfig>> Missions_Easy{}, Missions_Medium{}, Missions_Hard{};

    static DailyMissionsConfig Parse(std::string_view text);
};

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions
