#pragma once
// Opens the offline banks that pay for kills of a unit type: for each entry of the frame's
// UnitKilledEvent batch whose target is still live, the banks whose `unitKey` is the killed
// unit's row key open and count one more bank (OfflineRewardSystem::OpenBanksForKilledUnit).
// It must run before the offline-bank system in the same frame, so that a rank completed in that
// frame still resets the count to 1 afterwards. An entry whose target is gone is skipped.

#include "battle/units/components/UnitEvents.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::OfflineBank {
class OfflineRewardSystem;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class OfflineRewardKillSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitKilledEvent* unitKilledEvent = nullptr;      // required
        OfflineBank::OfflineRewardSystem* offlineBank = nullptr;  // required
    };

    // Throws ArgumentNullException naming a missing field.
    explicit OfflineRewardKillSystem(Setup setup);

    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
