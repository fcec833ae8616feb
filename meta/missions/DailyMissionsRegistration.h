#pragma once
// Makes the daily missions' asset types resolvable by name: the initializer, the status slots and
// the trackers of meta events.

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

void RegisterDailyMissionsTypes();

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions
