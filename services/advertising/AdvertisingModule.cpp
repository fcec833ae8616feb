/*
 * Reads the asset's references, builds the advertising facade from them and starts the provider
 * through it. The three steps depend on each other: ReadSettings fills the pointers, Install turns
 * them into references held by the facade, and Initialize reaches the facade through the accessor,
 * which throws until Install has run.
 */
#include "services/advertising/AdvertisingModule.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/trackingcontrol/TrackingControlModule.h"

namespace Brindlewick::Modules::Advertising {

::Brindlewick::Modules::Advertising::Advertisement& AdvertisingModule::Advertisement() const {
    if (!advertisement_)
        throw hm::core::InvalidOperationException("AdvertisingModule '" + Name() + "' is not installed yet");
    return *advertisement_;
}

void AdvertisingModule::ReadSettings(hm::engine::AssetReader& reader) {
    using Skerrow::Globals::ScriptableGlobalVariableBool;
    using Skerrow::Globals::ScriptableGlobalVariableInt;
    // Assigning a fresh list drops entries from an earlier read; the tracking-control module goes
    // in first, then the custom dependencies in asset order.
    dependencies_ = {Velloran::Install::ReadReference<TrackingControlModule::TrackingControlModule>(reader, "trackingControlModule")};
    for (auto* module : Velloran::Install::ReadReferences<Velloran::Install::ScriptableModule>(reader, "customDependencies"))
        dependencies_.push_back(module);
    androidProvider_ = Velloran::Install::ReadReference<AdvertisingProviderBase>(reader, "androidProvider");
    // This build is for one platform: the other platforms' providers stay unloaded.
    reader.Skip("iosProvider");
    reader.Skip("editorProvider");
    interstitialRealVideo_ = &ScriptableGlobalVariableBool::Read(reader, "interstitialRealVideo");
    rewardedRealVideo_ = &ScriptableGlobalVariableBool::Read(reader, "rewardedRealVideo");
    rewardedAdCount_ = &ScriptableGlobalVariableInt::Read(reader, "rewardedAdCount");
}

void AdvertisingModule::Install(Velloran::Install::InstallContext&) {
    // Checked before the pointers are dereferenced below, because the facade keeps references and
    // has no way to represent a missing one.
    if (!androidProvider_ || !interstitialRealVideo_ || !rewardedRealVideo_ || !rewardedAdCount_)
        throw hm::core::InvalidOperationException("AdvertisingModule '" + Name() +
                                                  "' needs a provider and its three global variables");
    // Installing again destroys the previous facade, so references obtained from the accessor
    // before that would dangle.
    advertisement_ = std::make_unique<::Brindlewick::Modules::Advertising::Advertisement>(
        *androidProvider_, *interstitialRealVideo_, *rewardedRealVideo_, *rewardedAdCount_, timeScale_);
}

hm::tasks::Task<> AdvertisingModule::Initialize(Velloran::Install::InitializationContext&) {
    hm::core::Log::Info("Advertisement.Initialize()");
    Advertisement().Initialize();
    co_return;
}

}  // namespace Brindlewick::Modules::Advertising
