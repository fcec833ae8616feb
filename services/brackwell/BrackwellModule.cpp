/*
 * Runs the remote-configuration start-up as a chain of awaited steps: dependency check, defaults,
 * fetch, activation. Service callbacks are turned into tasks that the coroutines wait on, so no
 * step starts before the previous one has answered or, for the fetch, timed out. A failed
 * dependency check ends the chain early.
 */
#include "services/brackwell/BrackwellModule.h"

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "services/outside/OutsideServices.h"
#include "services/outside/ServiceWaits.h"

namespace Brindlewick::Modules::Brackwell {

using hm::sdk::DependencyStatus;

hm::tasks::Task<> BrackwellModule::Initialize(Velloran::Install::InitializationContext&) {
    auto dependencies = OnMainThread<DependencyStatus>();
    OutsideServices::RemoteConfig().CheckAndFixDependencies(dependencies.setter);
    const DependencyStatus status = co_await dependencies.task;
    // This ends the task normally rather than with an exception: defaults are not set and nothing
    // is fetched, but the failure is not passed on to whoever awaits Initialize.
    if (status != DependencyStatus::Available) {
        hm::core::Log::Error("Could not resolve all Brackwell dependencies: " + std::string(hm::sdk::ToString(status)));
        co_return;
    }
    auto defaults = SetRemoteConfigDefaults();
    co_await defaults;
    auto fetch = FetchRemoteConfig();
    co_await fetch;
}

hm::tasks::Task<> BrackwellModule::SetRemoteConfigDefaults() {
    hm::sdk::RemoteValues defaults = ParseRemoteConfigDefaults(OutsideServices::LoadTextResource(kDefaultsResource));
    auto taken = OnMainThreadSignal();
    OutsideServices::RemoteConfig().SetDefaults(std::move(defaults), taken.setter);
    co_await taken.task;
}

hm::tasks::Task<> BrackwellModule::FetchRemoteConfig() {
    hm::core::Log::Info("Brackwell Remote Config: Fetching data...");
    auto& service = OutsideServices::RemoteConfig();

    // Captured by copy in the callback, so an answer that arrives after the timeout completes its
    // own handle and does not touch this coroutine's locals.
    hm::tasks::CompletionSource<> completed;
    // The completion step runs on the main thread, however late the answer comes.
    auto onFetched = [this, completed](const hm::sdk::FetchResult& result) {
        // The result is copied into the posted step because the reference need not outlive the
        // callback. The step also uses `this`, so the module must still exist when it runs.
        hm::tasks::Scheduler::MainThread().Post([this, completed, result] {
            FetchComplete(result);
            completed.TrySetResult();
        });
    };
    service.Fetch(std::chrono::duration_cast<std::chrono::seconds>(kCacheExpiration), onFetched);
    // False means the time ran out. That only logs a warning; the fetch itself is not cancelled
    // here, and a late answer still reaches FetchComplete.
    auto fetched = CompletesWithin(completed.Task(), kFetchTimeoutSeconds);
    if (!co_await fetched)
        hm::core::Log::Warning("Brackwell", "Remote Config fetch did not end in " +
                                                hm::core::FormatShortest(kFetchTimeoutSeconds) +
                                                " seconds; activating what was fetched before");

    auto activation = OnMainThread<bool>();
    service.Activate(activation.setter);
    co_await activation.task;
}

void BrackwellModule::FetchComplete(const hm::sdk::FetchResult&) {
    hm::core::Log::Info("Brackwell Remote Config: Fetch complete!");
}

hm::sdk::RemoteValues BrackwellModule::ParseRemoteConfigDefaults(std::string_view text) {
    // With exceptions switched off, malformed text comes back as a discarded value, so bad syntax
    // and a non-object such as an array end in the same FormatException.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw hm::core::FormatException(std::string("The resource '") + kDefaultsResource + "' is not one JSON object");
    hm::sdk::RemoteValues values;
    // The text "abc" is stored without quotes, whereas true becomes "true" and {"a": 1} becomes
    // {"a":1}.
    for (const auto& [key, value] : document.items()) values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

}  // namespace Brindlewick::Modules::Brackwell
