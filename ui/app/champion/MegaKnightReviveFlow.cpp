/*
 * Plays a rewarded advert, revives the champion or shows an alert depending on the result, then
 * moves the camera on either path. The constructor rejects missing systems, so Run uses both
 * pointers unchecked; they are not owned here and must outlive the flow.
 */
#include "ui/app/champion/MegaKnightReviveFlow.h"

#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/field/champion/MegaKnightSystems.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "foundation/ecs/SingletonFilter.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "services/advertising/AdvertisingModule.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Brindlewick::Modules::Advertising::AdCompleted;
using Brindlewick::Modules::Advertising::AdResultPtr;
using ECS::Code::UnitSpawn::GraveyardSpawnPointComponent;

MegaKnightReviveFlowState::MegaKnightReviveFlowState(Setup setup) : setup_(std::move(setup)) {
    if (!setup_.cameraMovementSystem) throw hm::core::ArgumentNullException("MegaKnightReviveFlowState: cameraMovementSystem");
    if (!setup_.megaKnightLifetimeSystem)
        throw hm::core::ArgumentNullException("MegaKnightReviveFlowState: megaKnightLifetimeSystem");
    // An empty callable gets a default here, so Run can call it without a test. The advertising
    // module is looked up at each call, not when the state is built.
    if (!setup_.showRewarded)
        setup_.showRewarded = [](std::string placement) {
            return Brindlewick::Modules::Advertising::AdvertisingModule::Instance().Advertisement().ShowRewarded(
                std::move(placement));
        };
}

hm::ui::Color MegaKnightReviveFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

hm::tasks::Task<> MegaKnightReviveFlowState::Run() {
    // The closure holds its own copy of the callable and does not reach back into this state.
    ShowRewarded show = setup_.showRewarded;
    std::function<hm::tasks::Task<AdResultPtr>()> advert = [show] { return show(kAdPlacement); };
    hm::tasks::Task<AdResultPtr> watched = NavigatorExtensions::PushProcessing<AdResultPtr>(FlowNavigator(), advert);
    const AdResultPtr result = co_await watched;
    // A null result counts as not watched, like a result of another type: both lead to the alert.
    if (result && result->Is<AdCompleted>()) {
        setup_.megaKnightLifetimeSystem->Revive();
    } else {
        hm::tasks::Task<bool> alert = NavigatorExtensions::PushAdNotAvailable(FlowNavigator());
        co_await alert;
    }
    const auto graveyard = Skerrow::SkerrowExtensions::FilterSingleton<GraveyardSpawnPointComponent>(hm::ecs::World::Default());
    hm::ecs::Entity entity;
    // From here on a failure costs only the camera move: a revive already requested above is not
    // undone by the throw.
    if (!graveyard.TryGetEntity(entity))
        throw hm::core::InvalidOperationException("Failed to get singleton: no single GraveyardSpawnPointComponent");
    const hm::engine::SceneObject* point = entity.Get<GraveyardSpawnPointComponent>().megaKnightSpawnPoint.Get();
    if (!point) throw hm::core::InvalidOperationException("The graveyard has no champion spawn point");
    setup_.cameraMovementSystem->FocusOnWorldPointAnimated(point->GetTransform().Position());
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
