/*
 * Builds the local services of a run, publishes them through OutsideServices and prepares the back
 * end before the login is pointed at it. The analytics services share one sink: the recorder when
 * its file opened, otherwise a transport that discards. Problems with the analytics file, the
 * database or the two text resources are logged and replaced by a fallback, whereas a null games
 * service throws. The published pointers refer to members of this object, so they are withdrawn
 * before the members are destroyed.
 */
#include "services/outside/LocalOutsideServices.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/kestavo/KestavoAuthentication.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules {
namespace {

std::unique_ptr<hm::sdk::AnalyticsRecorder> OpenRecorder(const std::filesystem::path& file, std::string& problem) {
    try {
        return std::make_unique<hm::sdk::AnalyticsRecorder>(file);
    } catch (const std::exception& e) {
        // The text goes out through the reference into `recordProblem_`, which the constructor
        // later publishes as the reason; the null result makes Sink() choose the discarding
        // transport.
        problem = e.what();
        hm::core::Log::Error("Analytics", problem + "; this run records no analytics");
        return nullptr;
    }
}

// The back end of the data folder; a damaged one does not keep the game from starting.
std::unique_ptr<hm::sdk::SqliteGameBackend> OpenBackend(const std::filesystem::path& file) {
    try {
        return std::make_unique<hm::sdk::SqliteGameBackend>(file);
    } catch (const std::exception& e) {
        hm::core::Log::Error("Kestavo", std::string(e.what()) + "; this run's back end is kept in memory");
        // SQLite's in-memory database: it starts empty, and what this run stores in it is gone
        // afterwards.
        return std::make_unique<hm::sdk::SqliteGameBackend>(":memory:");
    }
}

// The local back end's house rivals (assets/house_rivals.json: [{"name": ..., "value": ...}]), so
// that a new player's board is not empty; a broken list is logged and the board starts empty.
void SeedHouseRivals(hm::sdk::SqliteGameBackend& backend, const TextResources& resources) {
    constexpr const char* kResource = "house_rivals";
    // An empty `resources` and a missing text both end here quietly; only a list that exists but
    // is broken gets logged.
    const std::optional<std::string> text = resources ? resources(kResource) : std::nullopt;
    if (!text) return;
    try {
        const nlohmann::json list = nlohmann::json::parse(*text);
        if (!list.is_array()) throw hm::core::FormatException("must be an array of {\"name\", \"value\"}");
        // Collected in full before the back end is touched, so one bad entry drops the whole list:
        // a good first rival followed by one with value -1 leaves no rivals set.
        std::vector<hm::sdk::HouseRival> rivals;
        for (const nlohmann::json& entry : list) {
            // The contains checks must come first, because operator[] on a const json object needs
            // the key to exist. A value written 5.0 is refused, as it parses as a floating-point
            // number.
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("value") ||
                !entry["value"].is_number_integer())
                throw hm::core::FormatException("every entry needs a text \"name\" and a whole \"value\"");
            // Read wider than int32_t so that 2147483648 is caught by the range check instead of
            // wrapping negative in the cast below. A number too big even for long long, such as
            // 18446744073709551615, arrives as -1 and is refused too.
            const auto value = entry["value"].get<long long>();
            if (value < 0 || value > INT32_MAX) throw hm::core::FormatException("a value must be 0 to 2147483647");
            rivals.push_back({entry["name"].get<std::string>(), static_cast<int32_t>(value)});
        }
        backend.SetHouseRivals(std::move(rivals));
    } catch (const std::exception& e) {
        hm::core::Log::Error("Kestavo", std::string(kResource) + ".json is not used: " + e.what());
    }
}

// The local back end resets the leaderboard statistics on the challenge schedule of the game's
// remote-configuration defaults ("Leaderboards"): a new version for every challenge and its break.
void ScheduleLeaderboardResets(hm::sdk::SqliteGameBackend& backend, const TextResources& resources) {
    constexpr double kSecondsPerDay = 86400;
    const std::optional<std::string> text = resources ? resources("remote_config_defaults") : std::nullopt;
    if (!text) return;
    try {
        const nlohmann::json defaults = nlohmann::json::parse(*text);
        // On JSON that is not an object find returns end(), so such defaults set no schedule and
        // log nothing.
        const auto it = defaults.find("Leaderboards");
        if (it == defaults.end()) return;
        // The section may be an object or a string holding JSON text. Either way the conditional
        // yields a temporary, which the const reference keeps alive to the end of the try block.
        const nlohmann::json& schedule = it->is_string() ? nlohmann::json::parse(it->get<std::string>()) : *it;
        // at() and get throw on a missing field or a text value, so the schedule is set only when
        // all three numbers were read.
        const double start = schedule.at("StartingDate").get<double>();
        // The period spans the challenge and its break: 5 days plus 2 make 7, passed on as 604800
        // seconds.
        const double days = schedule.at("ChallengeDuration").get<double>() + schedule.at("BreakDays").get<double>();
        backend.SetVersionSchedule("LEADERBOARD_", start, days * kSecondsPerDay);
    } catch (const std::exception& e) {
        hm::core::Log::Error("Kestavo", std::string("The leaderboard statistics get no reset schedule: ") + e.what());
    }
}

}  // namespace

// Members are built in the order the header declares them, and that order matters:
// `recordProblem_` must exist before OpenRecorder writes to it, and `recorder_` and `discard_`
// before Sink() picks one for the four analytics services.
LocalOutsideServices::LocalOutsideServices(const Setup& setup)
    : recorder_(OpenRecorder(setup.dataDirectory / hm::sdk::kAnalyticsFileName, recordProblem_)),
      gameAnalytics_(Sink()),
      attribution_(Sink()),
      appEvents_(Sink()),
      appAnalytics_(Sink()),
      remoteConfig_(setup.dataDirectory / hm::sdk::kRemoteConfigOverrideFileName),
      deviceInfo_(setup.dataDirectory / hm::sdk::kDeviceIdFileName, setup.appVersion),
      backend_(OpenBackend(setup.dataDirectory / hm::sdk::kBackendFileName)) {
    // Checked before anything is published, so this throw leaves OutsideServices and
    // KestavoAuthentication as they were.
    if (setup.gamesService == nullptr) throw hm::core::ArgumentNullException("gamesService");
    OutsideServices::Configure({
        .gameAnalytics = &gameAnalytics_,
        .attribution = &attribution_,
        .appEvents = &appEvents_,
        .appAnalytics = &appAnalytics_,
        .analyticsRecord = recorder_.get(),
        .analyticsRecordProblem = recordProblem_,
        .remoteConfig = &remoteConfig_,
        .deviceInfo = &deviceInfo_,
        .prefs = setup.prefs,
        .resources = TextResourcesFromFolder(setup.assetsDirectory),
    });
    // Rivals and reset schedule go in before the login gets the back end, so it starts with both
    // in place.
    SeedHouseRivals(*backend_, TextResourcesFromFolder(setup.assetsDirectory));
    ScheduleLeaderboardResets(*backend_, TextResourcesFromFolder(setup.assetsDirectory));
    Kestavo::KestavoAuthentication::Configure({.gamesService = setup.gamesService,
                                               .backend = backend_.get(),
                                               .deviceInfo = &deviceInfo_,
                                               .platform = setup.platform});
}

// The body runs before the members are destroyed, so both global holders drop their pointers while
// the services still exist. The login is reset first, then the services.
LocalOutsideServices::~LocalOutsideServices() {
    Kestavo::KestavoAuthentication::ResetForTests();
    OutsideServices::Reset();
}

}  // namespace Brindlewick::Modules
