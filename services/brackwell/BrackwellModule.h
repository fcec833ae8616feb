#pragma once
// Prepares the remote-configuration service once per run: checks its platform dependencies,
// installs the defaults from the resource "remote_config_defaults", fetches remote values (served
// from the service's cache when less than 12 hours old) and activates them. Game code then reads
// values by key from the service itself ("DailyMissions", "Leaderboards", "MinRequiredVersion").
//
// A failed fetch is no error: readers get the values activated earlier, or the defaults. The
// wait for the fetch is bounded by `kFetchTimeoutSeconds` of real time, so a service that never
// answers does not hold up the start-up; activation then runs all the same. Answers that come on
// another thread are handled on the main thread.
//
// "remote_config_defaults" is one JSON object of key -> default. A text value is taken as it
// stands; any other value (the mission and leaderboard configurations are written as objects)
// becomes its compact JSON text, which is what readers of those keys parse.

#include <chrono>
#include <string_view>
#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "platform/sdk/RemoteConfigService.h"

namespace Brindlewick::Modules::Brackwell {

class BrackwellModule final : public Velloran::Install::ScriptableModule {
public:
    static constexpr const char* kDefaultsResource = "remote_config_defaults";
    static constexpr std::chrono::hours kCacheExpiration{12};
    static constexpr double kFetchTimeoutSeconds = 10;

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override {
        return EmptyDependencies;
    }
    int Order() const override { return Velloran::Install::ModuleOrder::LongBackgroundTask; }
    void Install(Velloran::Install::InstallContext&) override {}
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

    static hm::tasks::Task<> SetRemoteConfigDefaults();
    hm::tasks::Task<> FetchRemoteConfig();
    void FetchComplete(const hm::sdk::FetchResult& result);

    // Throws FormatException when the text is not one JSON object.
    static hm::sdk::RemoteValues ParseRemoteConfigDefaults(std::string_view text);
};

}  // namespace Brindlewick::Modules::Brackwell
