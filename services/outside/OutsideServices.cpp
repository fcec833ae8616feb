/*
 * Keeps one set of service pointers for the whole process and hands them out as references.
 * Configure replaces the set, Reset puts back an empty one, and every accessor reads the current
 * set afresh, so a swap shows at the next call. A service left null is noticed when it is asked
 * for, not when the set is configured.
 */
#include "services/outside/OutsideServices.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Exceptions.h"

namespace Brindlewick::Modules {

namespace {
// Built on first use, so it is ready even for a caller that runs during static initialization.
OutsideServices::Setup& Current() {
    static OutsideServices::Setup setup;
    return setup;
}

template <typename T>
T& Require(T* service, const char* what) {
    if (service == nullptr)
        throw hm::core::InvalidOperationException(std::string("The ") + what +
                                                  " is not configured: call OutsideServices::Configure at start-up");
    return *service;
}
}  // namespace

TextResources TextResourcesFromFolder(std::filesystem::path root) {
    // The folder is moved into the function, which therefore outlives this call. Nothing is
    // cached: each call opens the file again.
    return [root = std::move(root)](const std::string& name) -> std::optional<std::string> {
        std::ifstream file(root / (name + ".json"), std::ios::binary);
        if (!file) return std::nullopt;
        std::ostringstream text;
        // For an empty file this sets the fail bit of `text`, yet str() still gives an empty
        // string, so an empty resource stays distinct from a missing one.
        text << file.rdbuf();
        return text.str();
    };
}

// Nothing is merged: a field left out of `setup` goes back to its default even if an earlier call
// had set it.
void OutsideServices::Configure(Setup setup) { Current() = setup; }
void OutsideServices::Reset() { Current() = Setup{}; }

hm::sdk::IGameAnalyticsService& OutsideServices::GameAnalytics() {
    return Require(Current().gameAnalytics, "game-analytics service");
}
hm::sdk::IAttributionService& OutsideServices::Attribution() {
    return Require(Current().attribution, "attribution service");
}
hm::sdk::IAppEventsService& OutsideServices::AppEvents() { return Require(Current().appEvents, "app-events service"); }
hm::sdk::IAppAnalyticsService& OutsideServices::AppAnalytics() {
    return Require(Current().appAnalytics, "app-analytics service");
}
hm::sdk::IAnalyticsTransport& OutsideServices::AnalyticsRecord() {
    return Require(Current().analyticsRecord, "analytics record");
}
// No Require here, because an empty text is a valid answer.
const std::string& OutsideServices::AnalyticsRecordProblem() { return Current().analyticsRecordProblem; }
hm::sdk::IRemoteConfigService& OutsideServices::RemoteConfig() {
    return Require(Current().remoteConfig, "remote-configuration service");
}
hm::sdk::IDeviceInfo& OutsideServices::DeviceInfo() { return Require(Current().deviceInfo, "device information"); }
hm::engine::Preferences& OutsideServices::Prefs() { return Require(Current().prefs, "device preferences"); }

std::string OutsideServices::LoadTextResource(const std::string& name) {
    const auto& resources = Current().resources;
    // Calling an empty std::function would throw std::bad_function_call, which does not say what
    // to configure.
    if (!resources)
        throw hm::core::InvalidOperationException(
            "The text resources are not configured: call OutsideServices::Configure at start-up");
    std::optional<std::string> text = resources(name);
    if (!text) throw hm::core::InvalidOperationException("Resource '" + name + "' not found");
    return std::move(*text);
}

}  // namespace Brindlewick::Modules
