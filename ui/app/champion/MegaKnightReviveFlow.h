#pragma once
// The champion's revive, from the main menu's status marker: a rewarded advert ("Knight_Revive")
// behind the processing popup; watched to the end, the champion is revived (the lifetime system
// replaces it at the graveyard in the next frames); otherwise the "Ad_Not_Available" alert. In
// both cases the camera then glides to the champion's spawn point. Nothing is saved.
//
// The state is made by the champion menu module's factory with the level camera and the
// champion's lifetime system. A graveyard missing, or there twice, fails the singleton read after
// the advert: the flow base logs it and the flow ends (without moving the camera).

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "services/advertising/AdResult.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/flow/StatefulFlowWidget.h"

namespace BWK::Hollowmere::ECS::Code::Camera {
class CameraMovementSystem;
}
namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Champion {
class MegaKnightLifetimeSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class MegaKnightReviveFlow final : public StatefulFlowWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<MegaKnightReviveFlow>(); }
};

class MegaKnightReviveFlowState final : public FlowState<MegaKnightReviveFlow> {
public:
    static constexpr const char* kAdPlacement = "Knight_Revive";
    using ShowRewarded = std::function<hm::tasks::Task<Brindlewick::Modules::Advertising::AdResultPtr>(std::string)>;

    struct Setup {
        ECS::Code::Camera::CameraMovementSystem* cameraMovementSystem = nullptr;
        ECS::Code::Simulation::Systems::Champion::MegaKnightLifetimeSystem* megaKnightLifetimeSystem = nullptr;
        ShowRewarded showRewarded{};  // empty: the advertising module's
    };

    // Throws hm::core::ArgumentNullException without the camera or the lifetime system.
    explicit MegaKnightReviveFlowState(Setup setup);

    hm::ui::Color BackgroundColor() const override;

protected:
    hm::tasks::Task<> Run() override;

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
