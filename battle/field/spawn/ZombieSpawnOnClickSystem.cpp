/*
 * Turns a tap, or a bot's world point, into a paid request for one zombie. SpawnAtMousePoint runs
 * its tests from cheap state checks to the ray test in SpawnPointAt and changes nothing until the
 * last has passed. The zombie type and its cost come from ZombieTypeSystem, the energy from the
 * currency of the current location. SpawnAtWorldPoint converts its point to the screen and takes
 * the same path, so bots obey the same rules. OnAwake has to run before either of them, as it
 * makes the filters they use.
 */
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/economy/CurrenciesModel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/camera/Plane.h"
#include "platform/engine/physics/Physics.h"

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

namespace {

using Args = ZombieSpawnRejectedEventArgs;
using Skerrow::Globals::ScriptableGlobal;
using SpawnArgs = Simulation::Events::UnitSpawnRequestedEvent::Args;

}  // namespace

void ZombieSpawnOnClickSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.currencies = Velloran::Install::ReadReference<Currencies::CurrenciesModel>(reader, "currencies");
    if (setup_.currencies == nullptr) reader.Fail("currencies", "needs the currency table model");
    setup_.zombieTypeSystem = Velloran::Install::ReadReference<ZombieTypeSystem>(reader, "zombieTypeSystem");
    if (setup_.zombieTypeSystem == nullptr) reader.Fail("zombieTypeSystem", "needs the zombie type system");
    setup_.levelRunning = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.unitSpawnRequestedEvent =
        &ScriptableGlobal<Simulation::Events::UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
    setup_.zombieSpawnRejectedEvent = &ScriptableGlobal<ZombieSpawnRejectedEvent>::Read(reader, "zombieSpawnRejectedEvent");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
    // Left out, the mask is 0 and SpawnPointAt skips the collider test altogether.
    setup_.spawnLockLayerMask = reader.Int("spawnLockLayerMask", 0);
}

void ZombieSpawnOnClickSystem::OnAwake() {
    locations_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World()));
    camera_ = std::make_unique<Skerrow::SingletonFilter<Camera::CameraComponent>>(
        Skerrow::SkerrowExtensions::FilterSingleton<Camera::CameraComponent>(World()));
}

void ZombieSpawnOnClickSystem::Reject(float x, float y, const char* reason) const {
    setup_.zombieSpawnRejectedEvent->NextFrame({.mousePosition = {x, y}, .reason = reason});
}

void ZombieSpawnOnClickSystem::SpawnAtMousePoint(float x, float y, float z) {
    if (!setup_.levelRunning->Value()) return Reject(x, y, Args::kLevelNotRunning);
    // The empty type is tested first, so SelectedCard, which logs a missing card, is not asked
    // about it.
    if (setup_.zombieTypeSystem->ZombieType().empty() || setup_.zombieTypeSystem->SelectedCard() == nullptr)
        return Reject(x, y, Args::kSelectZombie);

    const Locations::LocationDefComponent& location = locations_->GetDataRef(setup_.locationKey->Value()).Value();
    Currencies::CurrencyModel& energy = setup_.currencies->Get(location.energyKey);
    const Skerrow::Numeric::BigDouble cost = setup_.zombieTypeSystem->SpawnCost();
    // With a cost of 10, an energy of 10 passes and is spent down to 0, while 9 is refused.
    if (energy.Amount() < cost) return Reject(x, y, Args::kNoEnergy);

    // The point is settled before the energy is touched, so a tap on locked ground costs nothing.
    const std::optional<glm::vec3> point = SpawnPointAt(x, y, z);
    if (!point) return Reject(x, y, Args::kAreaLocked);

    // Payment is taken now although the unit is requested for the next frame, so a second tap in
    // this frame is tested against what is left: with 15 energy and a cost of 10, it finds 5 and
    // is refused.
    energy.SubtractAmount(cost);
    setup_.unitSpawnRequestedEvent->NextFrame(SpawnArgs{.unitType = setup_.zombieTypeSystem->ZombieType(),
                                                        .spawnPoint = *point,
                                                        .allowSpawnInNonWalkableArea = false,
                                                        .spawnType = SpawnArgs::SpawnType::SpawnByClick,
                                                        .isRankBonusUnit = false});
}

std::optional<glm::vec3> ZombieSpawnOnClickSystem::SpawnPointAt(float x, float y, float z) const {
    // Before OnAwake there is no filter; that case ends like a scene without a camera, with no
    // point.
    hm::ecs::Entity cameraEntity = camera_ ? camera_->Entity() : hm::ecs::Entity{};
    hm::engine::Camera* camera =
        cameraEntity.IsNull() ? nullptr : cameraEntity.Get<Camera::CameraComponent>().camera.Get();
    if (camera == nullptr) return std::nullopt;
    const hm::engine::Ray ray = camera->ScreenPointToRay({x, y, z});
    float enter = 0.0f;
    if (!hm::engine::Plane({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}).Raycast(ray, enter)) return std::nullopt;
    // The ray is tested over its full length and not just as far as the ground, so a collider
    // behind the ground point locks the tap too.
    if (setup_.spawnLockLayerMask != 0 &&
        hm::engine::Engine::Instance().GetPhysics().Raycast(ray, kSpawnLockRayDistance, setup_.spawnLockLayerMask))
        return std::nullopt;
    const glm::vec3 point = ray.GetPoint(enter);
    if (setup_.quadrantSystem != nullptr && !setup_.quadrantSystem->IsWalkableArea(point)) return std::nullopt;
    return point;
}

// The zombie rises where the line from the camera through the point meets y = 0, which is the
// point itself only if it lies on the ground. From a perspective camera at (0, 10, 0), the point
// (2, 5, 0) leads to (4, 0, 0). Without a camera it returns before any test, so no rejection event
// is raised, unlike for a tap.
void ZombieSpawnOnClickSystem::SpawnAtWorldPoint(glm::vec3 worldPoint) {
    hm::ecs::Entity cameraEntity = camera_->Entity();
    hm::engine::Camera* camera =
        cameraEntity.IsNull() ? nullptr : cameraEntity.Get<Camera::CameraComponent>().camera.Get();
    if (camera == nullptr) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    SpawnAtMousePoint(screen.x, screen.y, screen.z);
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
