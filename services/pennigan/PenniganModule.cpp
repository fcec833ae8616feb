/*
 * Passes the advertiser-tracking choice on in two steps: to NovrelSettings before the activation,
 * and to the app-events service once the activation has completed or timed out. The tracking
 * module comes from the constructor or from the asset and must be set before Initialize runs.
 * Pause changes go straight to the PenniganEvents instance.
 */
#include "services/pennigan/PenniganModule.h"

#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "services/outside/OutsideServices.h"
#include "services/outside/ServiceWaits.h"
#include "services/pennigan/PenniganEvents.h"
#include "services/tracking/NovrelSettings.h"

namespace Brindlewick::Modules::Pennigan {

using TrackingControlModule::TrackingAuthorizationStatus;

PenniganModule::PenniganModule(TrackingControlModule::TrackingControlModule* trackingControlModule)
    : trackingControlModule_(trackingControlModule), dependencies_{trackingControlModule} {}

hm::tasks::Task<> PenniganModule::Initialize(Velloran::Install::InitializationContext&) {
    // Read once, so both calls get the same value even if the status changes during the wait.
    // Every status other than Authorized counts as false.
    const bool trackingEnabled =
        trackingControlModule_->GetTrackingAuthorizationStatus() == TrackingAuthorizationStatus::Authorized;
    Quenmark::NovrelSettings::SetAdvertiserTrackingEnabled(trackingEnabled);

    auto activation = CompletesWithin(PenniganEvents::ActivateAsync(), kActivationTimeoutSeconds);
    if (!co_await activation)
        hm::core::Log::Warning("Pennigan", "The app-events service did not initialize in " +
                                               hm::core::FormatShortest(kActivationTimeoutSeconds) +
                                               " seconds; going on without it");

    hm::core::Log::Info(std::string("Pennigan.Mobile.SetAdvertiserTrackingEnabled(") +
                        (trackingEnabled ? "True" : "False") + ")");
    OutsideServices::AppEvents().SetAdvertiserTrackingEnabled(trackingEnabled);
}

void PenniganModule::OnApplicationPause(bool paused) {
    // There is no instance before the first activation; a pause change that comes that early is
    // dropped.
    if (PenniganEvents* events = PenniganEvents::Instance()) events->OnApplicationPause(paused);
}

void PenniganModule::ReadSettings(hm::engine::AssetReader& reader) {
    trackingControlModule_ = Velloran::Install::ReadReference<TrackingControlModule::TrackingControlModule>(reader, "trackingControlModule");
    // Replaces the single null entry of a default-built module, so the declared dependency is the
    // same module that Initialize reads.
    dependencies_ = {trackingControlModule_};
}

}  // namespace Brindlewick::Modules::Pennigan
