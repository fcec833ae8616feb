/*
 * Links global variables and saving to the advertising facade, in two directions. The banner
 * system polls its variable each frame and pushes changes out, while the other two classes
 * subscribe in OnAwake and act when the facade raises an event. Nothing here unsubscribes, so no
 * handler may capture its own system. OnAwake comes before OnUpdate, because it checks the
 * variable pointers that OnUpdate dereferences.
 */
#include "meta/world/AdvertSupportSystems.h"

#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/safearea/ScreenSafeArea.h"
#include "platform/core/Exceptions.h"
#include "services/advertising/AdvertisingModule.h"

namespace BWK::Hollowmere::ECS::Code {

namespace {

using Brindlewick::Modules::Advertising::AdCompleted;
using Brindlewick::Modules::Advertising::AdResultPtr;
using Brindlewick::Modules::Advertising::Advertisement;
using Brindlewick::Modules::Advertising::AdvertisingModule;
using Skerrow::Globals::ScriptableGlobal;
using Velloran::SafeArea::BannerPlacementType;
using Velloran::SafeArea::ScreenSafeArea;

// The module's instance is asked for only when no facade was given, so a code-built system with
// its own facade does not touch it.
Advertisement& Ads(Advertisement* given) { return given ? *given : AdvertisingModule::Instance().Advertisement(); }

}  // namespace

// ---- BannerSystem ----

void BannerSystem::ReadFields(hm::engine::AssetReader& reader) {
    banner_ = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "banner");
}

void BannerSystem::OnAwake() {
    if (banner_ == nullptr) throw hm::core::InvalidOperationException("BannerSystem has no banner variable");
    bannerShown_.reset();
}

void BannerSystem::OnUpdate(float) {
    const bool banner = banner_->Value();
    // An empty bannerShown_ matches neither value, so the first frame after OnAwake applies the
    // state even when it is false.
    if (bannerShown_ && *bannerShown_ == banner) return;
    bannerShown_ = banner;
    if (banner) {
        ScreenSafeArea::SetBannerPlacement(BannerPlacementType::Bottom);
        Ads(ads_).ShowBanner();
    } else {
        ScreenSafeArea::SetBannerPlacement(BannerPlacementType::None);
        Ads(ads_).HideBanner();
    }
}

// ---- SaveBeforeAdInitializer ----

void SaveBeforeAdInitializer::OnAwake() {
    Advertisement& ads = Ads(ads_);
    // Captures nothing, so the handler stays valid after this initializer is gone.
    ads.RewardedStarted().Subscribe([](const std::string&) { Skerrow::Globals::GlobalsSaveControl::SaveNow(); });
    ads.InterstitialStarted().Subscribe([](const std::string&) { Skerrow::Globals::GlobalsSaveControl::SaveNow(); });
}

// ---- CalcTimeSinceAdShownSystem ----

void CalcTimeSinceAdShownSystem::ReadFields(hm::engine::AssetReader& reader) {
    secondsSinceLastRewardedShown_ =
        &ScriptableGlobal<Skerrow::Globals::GlobalVariableFloat>::Read(reader, "secondsSinceLastRewardedShown");
}

void CalcTimeSinceAdShownSystem::OnAwake() {
    if (secondsSinceLastRewardedShown_ == nullptr)
        throw hm::core::InvalidOperationException("CalcTimeSinceAdShownSystem has no counter variable");
    // On a repeated OnAwake this disarms the earlier handler, so only the newest subscription can
    // reset the counter.
    Dispose();
    target_ = std::make_shared<Skerrow::Globals::GlobalVariableFloat*>(secondsSinceLastRewardedShown_);
    Ads(ads_).RewardedDone().Subscribe(
        [target = target_](const std::string&, const AdResultPtr& result) {
            // The handler owns a share of the pointer cell, so it can test the cell even after the
            // system is destroyed.
            if (*target != nullptr && result && result->Is<AdCompleted>()) (*target)->SetValue(0.0f);
        });
}

void CalcTimeSinceAdShownSystem::OnUpdate(float deltaTime) {
    secondsSinceLastRewardedShown_->SetValue(secondsSinceLastRewardedShown_->Value() + deltaTime);
}

void CalcTimeSinceAdShownSystem::Dispose() {
    // Clear the shared cell before dropping it: reset alone releases only this reference, and the
    // handler's copy would still lead to the variable.
    if (target_) *target_ = nullptr;
    target_.reset();
}

}  // namespace BWK::Hollowmere::ECS::Code
