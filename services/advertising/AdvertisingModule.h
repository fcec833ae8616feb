#pragma once
// The installer module that owns the advertising facade for the whole run.
//
//   Advertisement& ads = AdvertisingModule::Instance().Advertisement();
//
// Asset fields: "trackingControlModule" (the tracking-control module), "customDependencies"
// (further modules), "androidProvider" (the provider this build uses), "iosProvider" and
// "editorProvider" (kept in the asset, not read), "interstitialRealVideo", "rewardedRealVideo"
// (GlobalVariableBool assets) and "rewardedAdCount" (a GlobalVariableInt asset). The install
// creates the facade over the engine's time scale; the initialize step initializes the provider,
// after the tracking-control module and the custom dependencies.

#include <memory>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "services/advertising/Advertisement.h"
#include "services/advertising/EngineTimeScale.h"
#include "services/advertising/IAdvertisingProvider.h"

namespace Brindlewick::Modules::Advertising {

class AdvertisingModule final : public Velloran::Install::SingletonScriptableModule<AdvertisingModule> {
public:
    // Throws InvalidOperationException before the install.
    ::Brindlewick::Modules::Advertising::Advertisement& Advertisement() const;
    AdvertisingProviderBase* GetProvider() const { return androidProvider_; }

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    // Throws InvalidOperationException when the asset names no provider.
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    std::vector<Velloran::Install::ScriptableModule*> dependencies_;
    AdvertisingProviderBase* androidProvider_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* interstitialRealVideo_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* rewardedRealVideo_ = nullptr;
    Skerrow::Globals::GlobalVariableInt* rewardedAdCount_ = nullptr;
    EngineTimeScale timeScale_;
    std::unique_ptr<::Brindlewick::Modules::Advertising::Advertisement> advertisement_;
};

}  // namespace Brindlewick::Modules::Advertising
