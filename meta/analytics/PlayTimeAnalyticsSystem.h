#pragma once
// The player's play time: each frame adds its scaled time; every whole second raises
// `playTimeSeconds` by one (at most one a frame, the rest carries over), and every sixtieth
// second raises `playTimeMinutes` and sends "playTime" (importance `Important`, the profile's
// "playTime" set to the minutes). Game time stands still during an advert, so adverts do not
// count. The rate-us prompt waits on the seconds.
//
//   {"type": "PlayTimeAnalyticsSystem", "playTimeSeconds": "globals/PlayTimeSeconds",
//    "playTimeMinutes": "globals/PlayTime"}

#include <cstdint>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/System.h"
#include "services/analytics/AnalyticsEventCapabilities.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace BWK::Hollowmere::ECS::Code::Analytics {

class PlayTimeAnalyticsEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent,
                                     public Brindlewick::Modules::Analytics::IAnalyticProfileUpdate {
public:
    explicit PlayTimeAnalyticsEvent(std::int32_t minutes) : minutes_(minutes) {}
    std::string Name() const override { return "playTime"; }
    Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;
    Brindlewick::Modules::Analytics::AnalyticsArgArray ProfileAttributesToUpdate() const override;

private:
    std::int32_t minutes_;
};

class PlayTimeAnalyticsSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr std::int32_t kSecondsPerMinute = 60;

    PlayTimeAnalyticsSystem() = default;
    PlayTimeAnalyticsSystem(Skerrow::Globals::GlobalVariableInt* playTimeSeconds, Skerrow::Globals::GlobalVariableInt* playTimeMinutes)
        : playTimeSeconds_(playTimeSeconds), playTimeMinutes_(playTimeMinutes) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Skerrow::Globals::GlobalVariableInt* playTimeSeconds_ = nullptr;
    Skerrow::Globals::GlobalVariableInt* playTimeMinutes_ = nullptr;
    float elapsedSeconds_ = 0;  // of the second being counted
};

}  // namespace BWK::Hollowmere::ECS::Code::Analytics
