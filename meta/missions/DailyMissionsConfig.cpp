/*
 * Turns the schedule's JSON text into typed day plans, checking each value before it is stored.
 * Parse reads the start date first, then hands each difficulty array to ReadPlans, which calls
 * ReadTask for the three missions of a day. The helpers extend a path as they descend, and Fail
 * puts it into the exception text. The first fault ends the whole parse, so a caller gets a
 * complete schedule or none.
 */
#include "meta/missions/DailyMissionsConfig.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "meta/world/DateTimeUtils.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw hm::core::FormatException("DailyMissions: " + where + " " + what);
}

// Absent and null both mean "no mission here" and are no fault. An object that is present must be
// complete; a bad target in the second mission of the first easy day is reported as
// "Missions_Easy[0].Mission_2.Value".
std::optional<DailyMissionsTaskData> ReadTask(const json& plan, const char* key, const std::string& where) {
    const auto it = plan.find(key);
    if (it == plan.end() || it->is_null()) return std::nullopt;
    const std::string path = where + "." + key;
    if (!it->is_object()) Fail(path, "must be an object with \"Id\" and \"Value\"");
    DailyMissionsTaskData task;
    const auto id = it->find("Id");
    if (id == it->end()) Fail(path, "has no \"Id\"");
    if (!id->is_string()) Fail(path + ".Id", "must be a text");
    task.Id = id->get<std::string>();
    if (task.Id.empty() || task.Id.size() > DailyMissionsConfig::kMaxIdLength)
        Fail(path + ".Id", "must have 1 to " + std::to_string(DailyMissionsConfig::kMaxIdLength) + " characters");
    const auto value = it->find("Value");
    if (value == it->end()) Fail(path, "has no \"Value\"");
    // A number written as 2.0 is stored as floating point and fails here, although its value is
    // whole.
    if (!value->is_number_integer()) Fail(path + ".Value", "must be a whole number");
    // Read at 64 bits so that the range check comes before the narrowing: 3000000000 is refused
    // instead of wrapping to a negative target.
    const std::int64_t target = value->get<std::int64_t>();
    if (target < 1 || target > std::numeric_limits<std::int32_t>::max())
        Fail(path + ".Value", "must be at least 1 (a target of " + std::to_string(target) + " cannot be reached)");
    task.Value = static_cast<std::int32_t>(target);
    return task;
}

std::optional<std::vector<DailyMissionsDifficultyConfig>> ReadPlans(const json& root, const char* key) {
    const auto it = root.find(key);
    if (it == root.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) Fail(key, "must be an array of day plans");
    if (it->size() > DailyMissionsConfig::kMaxDayPlans)
        Fail(key, "has " + std::to_string(it->size()) + " day plans, more than " + std::to_string(DailyMissionsConfig::kMaxDayPlans));
    std::vector<DailyMissionsDifficultyConfig> plans;
    plans.reserve(it->size());
    // An empty plan object is kept, not skipped, because its position in the array is its day in
    // the cycle. It makes a day without missions.
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& plan = (*it)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!plan.is_object()) Fail(where, "must be an object of \"Mission_1\" to \"Mission_3\"");
        plans.push_back({.Mission_1 = ReadTask(plan, "Mission_1", where),
                         .Mission_2 = ReadTask(plan, "Mission_2", where),
                         .Mission_3 = ReadTask(plan, "Mission_3", where)});
    }
    return plans;
}

}  // namespace

// Absent missions leave no gap, so a position is not the mission's number: with Mission_2 absent,
// Mission_3 lands at index 1.
std::vector<DailyMissionsTaskData> DailyMissionsDifficultyConfig::GetMissions() const {
    std::vector<DailyMissionsTaskData> missions;
    for (const auto* mission : {&Mission_1, &Mission_2, &Mission_3})
        if (mission->has_value()) missions.push_back(**mission);
    return missions;
}

DailyMissionsConfig DailyMissionsConfig::Parse(std::string_view text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        Fail("value", std::string("is no JSON: ") + e.what());
    }
    if (!root.is_object()) Fail("value", "must be a JSON object");
    DailyMissionsConfig config;
    const auto start = root.find("StartingDate");
    if (start == root.end()) Fail("value", "has no \"StartingDate\"");
    if (!start->is_number() || !std::isfinite(start->get<double>())) Fail("StartingDate", "must be a number of seconds since 1970");
    config.StartingDate = start->get<double>();
    // The result is dropped; the call is made for its exception.
    // DailyMissionsInitializer::InitMissions repeats this conversion outside its try block and
    // relies on the date having passed here.
    try {
        DateTimeUtils::GetDateTimeFromUnixUTC(config.StartingDate);
    } catch (const hm::core::Exception&) {
        Fail("StartingDate", "lies outside the years 1 to 9999");
    }
    config.Missions_Easy = ReadPlans(root, "Missions_Easy");
    config.Missions_Medium = ReadPlans(root, "Missions_Medium");
    config.Missions_Hard = ReadPlans(root, "Missions_Hard");
    return config;
}

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions
