#pragma once
// The core's systems around adverts.
//
//   BannerSystem               shows or hides the advert banner to follow `banner`: once in the
//                              first frame, then once per change; the safe area's banner
//                              placement is Bottom while it shows, None otherwise
//   SaveBeforeAdInitializer    writes the saved game at once whenever a rewarded or interstitial
//                              advert starts (game time stands still during the advert, so a
//                              save that waits for game time would land only after it)
//   CalcTimeSinceAdShownSystem counts seconds of scaled game time since the last completed
//                              rewarded advert (cancelled and unavailable adverts do not reset it)
//
//   {"type": "BannerSystem", "banner": "globals/Banner"}
//   {"type": "SaveBeforeAdInitializer"}
//   {"type": "CalcTimeSinceAdShownSystem", "secondsSinceLastRewardedShown": "globals/SecondsSinceLastRewardedShown"}
//
// Each reaches the advertising facade of the advertising module unless one is given in code.
// The subscriptions live as long as the facade; the counter's handler does nothing once its
// system has ended.

#include <memory>
#include <optional>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/System.h"
#include "services/advertising/Advertisement.h"

namespace BWK::Hollowmere::ECS::Code {

class BannerSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    BannerSystem() = default;
    BannerSystem(Skerrow::Globals::GlobalVariableBool* banner, Brindlewick::Modules::Advertising::Advertisement* ads)
        : banner_(banner), ads_(ads) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Skerrow::Globals::GlobalVariableBool* banner_ = nullptr;
    Brindlewick::Modules::Advertising::Advertisement* ads_ = nullptr;
    std::optional<bool> bannerShown_;  // the state last applied
};

class SaveBeforeAdInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    SaveBeforeAdInitializer() = default;
    explicit SaveBeforeAdInitializer(Brindlewick::Modules::Advertising::Advertisement* ads) : ads_(ads) {}

    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;

private:
    Brindlewick::Modules::Advertising::Advertisement* ads_ = nullptr;
};

class CalcTimeSinceAdShownSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    CalcTimeSinceAdShownSystem() = default;
    CalcTimeSinceAdShownSystem(Skerrow::Globals::GlobalVariableFloat* secondsSinceLastRewardedShown,
                               Brindlewick::Modules::Advertising::Advertisement* ads)
        : secondsSinceLastRewardedShown_(secondsSinceLastRewardedShown), ads_(ads) {}
    ~CalcTimeSinceAdShownSystem() override { Dispose(); }

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    Skerrow::Globals::GlobalVariableFloat* secondsSinceLastRewardedShown_ = nullptr;
    Brindlewick::Modules::Advertising::Advertisement* ads_ = nullptr;
    // What the facade's handler resets; emptied when the system ends, since the handler stays.
    std::shared_ptr<Skerrow::Globals::GlobalVariableFloat*> target_;
};

}  // namespace BWK::Hollowmere::ECS::Code
