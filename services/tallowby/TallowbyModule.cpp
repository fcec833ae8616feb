/*
 * Connects the game-analytics service to the analytics hub and to the game's global variables.
 * Install registers the adapter, Initialize starts the service and waits for its remote values,
 * and the last step reads each configured entry by name and writes its variable. The entries come
 * either from the constructor or from the asset settings. Running out of waiting time does not
 * stop the start-up: the copying step does not look at how the wait ended, and hands the service
 * each entry's default along with its name.
 */
#include "services/tallowby/TallowbyModule.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/tasks/Scheduler.h"
#include "services/outside/OutsideServices.h"
#include "services/tallowby/TallowbyAnalyticsAdapter.h"

namespace Brindlewick::Modules::Tallowby {

namespace {
constexpr double kReadyPollSeconds = 0.1;
constexpr size_t kLoggedValueLength = 64;  // remote texts are outside input: keep log lines short

// Cuts by bytes: a text of 64 is returned whole, one of 65 becomes its first 64 followed by three
// dots.
std::string Shortened(const std::string& text) {
    return text.size() <= kLoggedValueLength ? text : text.substr(0, kLoggedValueLength) + "...";
}

bool StartsWithT(const std::string& text) {
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes. An empty text counts as false.
    return !text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == 't';
}
}  // namespace

TallowbyModule::TallowbyModule(Setup setup)
    : analyticsModule_(setup.analyticsModule),
      dependencies_{setup.analyticsModule},
      remoteStings_(std::move(setup.remoteStings)),
      remoteIntegers_(std::move(setup.remoteIntegers)),
      remoteBooleans_(std::move(setup.remoteBooleans)) {}

// Uses the analytics module without a null check, so the constructor or ReadSettings must have
// supplied it before this runs.
void TallowbyModule::Install(Velloran::Install::InstallContext&) {
    analyticsModule_->Analytics().RegisterAdapter(
        std::make_shared<TallowbyAnalyticsAdapter>(OutsideServices::GameAnalytics()));
}

hm::tasks::Task<> TallowbyModule::Initialize(Velloran::Install::InitializationContext&) {
    hm::sdk::IGameAnalyticsService& service = OutsideServices::GameAnalytics();
    service.Start();
    service.SubscribeToImpressionRevenue();
    auto waiting = WaitForRemoteConfigReady(service, kRemoteConfigWaitSeconds);
    if (!co_await waiting)
        hm::core::Log::Warning("Failed to fetch Tallowby config in " +
                               hm::core::FormatShortest(kRemoteConfigWaitSeconds) + " seconds");
}

void TallowbyModule::AfterAllInitialized() { UpdateRemoteConfigValues(); }

// The service is held by reference across the suspensions, so it must live until the task ends.
// Readiness is tested before the clock, so a service that is already ready gives true even with a
// limit of 0. The limit is tested only after a delay, so the wait can run past it by about one
// poll.
hm::tasks::Task<bool> TallowbyModule::WaitForRemoteConfigReady(const hm::sdk::IGameAnalyticsService& service,
                                                               double maxSeconds) {
    const double start = hm::core::Clocks::RealTime();
    while (true) {
        if (service.IsRemoteConfigsReady()) co_return true;
        co_await hm::tasks::DelayRealtime(kReadyPollSeconds);
        if (hm::core::Clocks::RealTime() - start > maxSeconds) co_return false;
    }
}

void TallowbyModule::UpdateRemoteConfigValues() {
    UpdateRemoteConfigStringValues();
    UpdateRemoteConfigIntegerValues();
    UpdateRemoteConfigBooleansValues();
}

void TallowbyModule::UpdateRemoteConfigStringValues() {
    auto& service = OutsideServices::GameAnalytics();
    for (const RemoteString& entry : remoteStings_)
        entry.variable->SetValue(service.GetRemoteConfigsValueAsString(entry.name, entry.defaultValue));
}

void TallowbyModule::UpdateRemoteConfigIntegerValues() {
    auto& service = OutsideServices::GameAnalytics();
    for (const RemoteInteger& entry : remoteIntegers_) {
        // The default travels as text, so when the service hands it back it parses to the same
        // number: 20 goes out as "20" and returns as 20, with no warning.
        const std::string text =
            service.GetRemoteConfigsValueAsString(entry.name, hm::core::FormatInt(entry.defaultValue));
        const std::optional<int> parsed = hm::core::ParseInt(text);
        if (!parsed)
            hm::core::Log::Warning("Tallowby", "Remote value '" + entry.name + "' is not an integer (\"" +
                                                   Shortened(text) + "\"): using " +
                                                   hm::core::FormatInt(entry.defaultValue));
        // Written on both paths, so a bad text replaces the variable's earlier value too: with
        // default 7, "abc" sets 7.
        entry.variable->SetValue(parsed.value_or(entry.defaultValue));
    }
}

void TallowbyModule::UpdateRemoteConfigBooleansValues() {
    auto& service = OutsideServices::GameAnalytics();
    // The default is sent as "t" or "f" so that it passes the same first-letter test as a remote
    // text. Other spellings give false without a warning, "1" among them.
    for (const RemoteBoolean& entry : remoteBooleans_)
        entry.variable->SetValue(
            StartsWithT(service.GetRemoteConfigsValueAsString(entry.name, entry.defaultValue ? "t" : "f")));
}

void TallowbyModule::ReadSettings(hm::engine::AssetReader& reader) {
    analyticsModule_ = Velloran::Install::ReadReference<Analytics::AnalyticsModule>(reader, "analyticsModule");
    // Rebuilt together with the pointer, so the dependency list names the same module that Install
    // uses.
    dependencies_ = {analyticsModule_};
    using namespace Skerrow::Globals;
    // Each list is emptied before it is filled, so reading the settings again replaces the entries
    // instead of doubling them. Entries keep the address of their variable, which must therefore
    // outlive this module.
    remoteStings_.clear();
    for (const auto& entry : reader.Objects("remoteStings"))
        remoteStings_.push_back({entry.String("name"), &ScriptableGlobalVariableString::Read(entry, "variable"),
                                 entry.String("defaultValue", "")});
    remoteIntegers_.clear();
    for (const auto& entry : reader.Objects("remoteIntegers"))
        remoteIntegers_.push_back({entry.String("name"), &ScriptableGlobalVariableInt::Read(entry, "variable"),
                                   static_cast<int32_t>(entry.Int("defaultValue", 0))});
    remoteBooleans_.clear();
    for (const auto& entry : reader.Objects("remoteBooleans"))
        remoteBooleans_.push_back({entry.String("name"), &ScriptableGlobalVariableBool::Read(entry, "variable"),
                                   entry.Bool("defaultValue", false)});
}

}  // namespace Brindlewick::Modules::Tallowby
