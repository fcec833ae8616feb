/*
 * Answers a rank-up in a running level with a burst of zombie spawn requests and a floating label.
 * OnUpdate reads the event, asks Centre for one ground point, scatters spots around it and queues
 * a request for each walkable spot on a tween sequence. ShowLabel then takes a label and leaves
 * its removal to tween callbacks. The spawn callbacks run in later frames and use this system, so
 * their sequence carries it as target and Dispose kills them by it. OnAwake must run before the
 * first update, because the filters are null until then.
 */
#include "battle/field/autospawn/ZombieBonusOnRankUpSystem.h"

#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/effects/CurrencyEffectLabels.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "battle/units/grid/IWalkableArea.h"
#include "data/localization/BindingsLocalizationProvider.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/camera/Plane.h"
#include "platform/engine/physics/Physics.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

using CurrencyEffects::CurrencyEffectComponent;
using CurrencyEffects::CurrencyEffectProvider;
using hm::engine::SceneObject;
using Skerrow::Globals::ScriptableGlobal;
using SpawnArgs = Simulation::Events::UnitSpawnRequestedEvent::Args;
using Velloran::Pools::SceneObjectPool;
using WorldUI::WorldUIComponent;
using WorldUI::WorldUIParentComponent;

namespace {

template <class T>
std::unique_ptr<Skerrow::SingletonFilter<T>> Singleton(hm::ecs::World& world) {
    return std::make_unique<Skerrow::SingletonFilter<T>>(Skerrow::SkerrowExtensions::FilterSingleton<T>(world));
}

// A uniform point of the unit disc (its centre included).
glm::vec2 InsideUnitCircle() {
    hm::core::IRandom& random = hm::core::Rng();
    const float angle = random.Range(0.0f, 2.0f * 3.14159265358979f);
    // The root spreads the points evenly by area. A draw of 0.25 gives radius 0.5, and the disc of
    // that radius holds just a quarter of the whole area; the bare draw would crowd the middle.
    const float radius = std::sqrt(random.Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

ZombieBonusOnRankUpSystem::ZombieBonusOnRankUpSystem() = default;
ZombieBonusOnRankUpSystem::ZombieBonusOnRankUpSystem(Setup setup) : setup_(std::move(setup)) {}
// Defined here, where the component types of the owned filters are complete; the header only
// forward-declares them.
ZombieBonusOnRankUpSystem::~ZombieBonusOnRankUpSystem() = default;

void ZombieBonusOnRankUpSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.zombieTypeSystem = Velloran::Install::ReadReference<ZombieTypeSystem>(reader, "zombieTypeSystem");
    if (setup_.zombieTypeSystem == nullptr) reader.Fail("zombieTypeSystem", "needs the zombie type system");
    setup_.levelRunning = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.unitSpawnRequestedEvent =
        &ScriptableGlobal<Simulation::Events::UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
    setup_.rankUpEvent = &ScriptableGlobal<Progression::RankUpEvent>::Read(reader, "rankUpEvent");
    // The default of 0 turns off the lock test in Centre.
    setup_.spawnLockLayerMask = reader.Int("spawnLockLayerMask", 0);
    // Optional: without a template ShowLabel returns at once and the zombies still rise.
    if (reader.Has("currencyEffectPrefab"))
        setup_.currencyEffectPrefab = reader.Asset<hm::engine::SceneTemplate>("currencyEffectPrefab");
    setup_.icon = reader.String("icon", "");
    setup_.textColor = reader.Color("textColor", glm::vec4(1.0f));
}

void ZombieBonusOnRankUpSystem::OnAwake() {
    hm::ecs::World& world = World();
    camera_ = Singleton<Camera::CameraComponent>(world);
    parent_ = Singleton<WorldUIParentComponent>(world);
    graveyard_ = Singleton<UnitSpawn::GraveyardSpawnPointComponent>(world);
    // Matches labels still on show. The callback that ends a label removes its WorldUIComponent,
    // which takes it out of this set before Dispose releases the rest.
    popups_ = &world.With<CurrencyEffectComponent, WorldUIComponent>().Build();
}

// Adding the unit direction lengthens r by 1 without turning it, so no zombie lands on the centre
// itself. For r = (0.3, 0.4) the length is 0.5, the direction (0.6, 0.8) and the result (0.9,
// 1.2), which is 1.5 long.
glm::vec2 ZombieBonusOnRankUpSystem::BonusOffset(glm::vec2 r) {
    const float length = glm::length(r);
    // Normalising the zero vector gives NaN here (not the zero vector); NaN would reach the grid.
    const glm::vec2 direction = length > 0.0f ? r / length : glm::vec2(1.0f, 0.0f);
    return r + direction;
}

bool ZombieBonusOnRankUpSystem::EnsureRoot() {
    // An existing root is kept; otherwise creation is tried again on each update until it
    // succeeds.
    if (root_.Get() == nullptr) root_ = CurrencyEffects::CreateRootUnderCanvas(*parent_, kRuntimeRootName);
    return root_.Get() != nullptr;
}

bool ZombieBonusOnRankUpSystem::IsWalkable(glm::vec3 point) const {
    return setup_.quadrantSystem == nullptr || setup_.quadrantSystem->IsWalkableArea(point);
}

// The graveyard point is worked out first because each later test falls back to it: no camera, no
// hit on the ground plane, a locked layer under the pointer, or ground that is not walkable.
glm::vec3 ZombieBonusOnRankUpSystem::Centre() const {
    glm::vec3 centre(0.0f);
    if (hm::ecs::Entity graveyard = graveyard_->Entity(); !graveyard.IsNull())
        if (const SceneObject* point = graveyard.Get<UnitSpawn::GraveyardSpawnPointComponent>().zombieSpawnPoint.Get())
            centre = point->GetTransform().Position();
    hm::ecs::Entity cameraEntity = camera_->Entity();
    hm::engine::Camera* camera = cameraEntity.IsNull() ? nullptr : cameraEntity.Get<Camera::CameraComponent>().camera.Get();
    if (camera == nullptr) return centre;
    hm::engine::Engine& engine = hm::engine::Engine::Instance();
    const hm::engine::Input& input = engine.GetInput();
    // The first touch takes precedence over the mouse.
    const glm::vec3 pointer = input.TouchCount() > 0 ? glm::vec3(input.GetTouch(0).position, 0.0f) : input.MousePosition();
    const hm::engine::Ray ray = camera->ScreenPointToRay(pointer);
    float enter = 0.0f;
    // The ground is the plane y = 0. A ray that runs parallel to it or points away from it has no
    // ground point.
    if (!hm::engine::Plane({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}).Raycast(ray, enter)) return centre;
    if (setup_.spawnLockLayerMask != 0 &&
        engine.GetPhysics().Raycast(ray, kSpawnLockRayDistance, setup_.spawnLockLayerMask))
        return centre;
    const glm::vec3 ground = ray.GetPoint(enter);
    return IsWalkable(ground) ? ground : centre;
}

void ZombieBonusOnRankUpSystem::OnUpdate(float) {
    // Without a root the frame ends here, before the event is looked at.
    if (!EnsureRoot()) return;
    if (!setup_.rankUpEvent->IsPublished() || !setup_.levelRunning->Value()) return;
    if (setup_.zombieTypeSystem->ZombieType().empty()) return;
    const int bonusZombies = setup_.rankUpEvent->BatchedChanges().front().bonusZombies;
    // Taken once, so the whole burst and the label share one centre even if the pointer moves
    // while the zombies are still rising.
    const glm::vec3 centre = Centre();

    hm::tween::Sequence spawns = hm::tween::NewSequence();
    // The target is the handle by which Dispose finds and kills this sequence.
    spawns.SetTarget(this);
    for (int i = 0; i < bonusZombies; ++i) {
        const glm::vec2 offset = BonusOffset(InsideUnitCircle());
        const glm::vec3 position = centre + glm::vec3(offset.x, 0.0f, offset.y);
        // A dropped spot adds neither a pause nor a request. With five bonus zombies and one bad
        // spot, four requests go out at 0.1, 0.2, 0.3 and 0.4 s.
        if (!IsWalkable(position)) continue;
        spawns.AppendInterval(kSpawnInterval).AppendCallback([this, position] {
            // The type is read when the callback runs, so a selection changed during the burst
            // applies to the zombies still to come.
            setup_.unitSpawnRequestedEvent->NextFrame(SpawnArgs{.unitType = setup_.zombieTypeSystem->ZombieType(),
                                                                .spawnPoint = position,
                                                                .spawnType = SpawnArgs::SpawnType::RankUpBonus,
                                                                .isRankBonusUnit = true});
        });
    }
    ShowLabel(centre, bonusZombies);
}

void ZombieBonusOnRankUpSystem::ShowLabel(glm::vec3 centre, int bonusZombies) {
    if (!setup_.currencyEffectPrefab) return;
    CurrencyEffectProvider* provider =
        CurrencyEffects::TakeLabel(setup_.currencyEffectPrefab, *root_.Get(), centre, "ZombieBonusOnRankUpSystem");
    if (provider == nullptr) return;
    // The shrink that ends a label runs to scale zero, so full size is set here for one that is
    // used again.
    provider->GetTransform().SetLocalScale(glm::vec3(1.0f));
    hm::ecs::Entity entity = provider->Entity();
    CurrencyEffectComponent& label = entity.Get<CurrencyEffectComponent>();
    std::string text = Foundation::Scripts::Styles::BindingsLocalizationProvider::GetLocalizedString(kLabelKey);
    const std::string count = std::to_string(bonusZombies);
    const std::string placeholder = kCountPlaceholder;
    // The search goes on behind the inserted number, so inserted text is not scanned again and the
    // loop must end. With 12 zombies, "+<bonus_zombies>" becomes "+12" and the search resumes at
    // index 3.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + count.size()))
        text.replace(at, placeholder.size(), count);
    if (hm::engine::WorldText* amount = label.amount.Get()) {
        amount->SetText(std::move(text));
        amount->SetColor(setup_.textColor);
    }
    label.icon = setup_.icon;
    label.sourceType = Currencies::CurrencyAddSourceType::Default;
    // The callbacks keep the id and look the entity up again when they run, because the label may
    // be gone by then.
    const hm::ecs::EntityID id = entity.ID();
    label.onAnimationCompleted = [this, id] {
        hm::ecs::Entity shown;
        if (!World().TryGetEntity(id, shown)) return;
        CurrencyEffectProvider* owner = shown.Get<CurrencyEffectComponent>().provider.Get();
        if (owner == nullptr) return;
        CurrencyEffects::TransformTweenTarget& target = owner->TweenTarget();
        // The label goes 0.8 s after its animation completes: 0.5 s of hold, then 0.3 s of
        // shrinking.
        hm::tween::NewSequence()
            .AppendInterval(kLabelHold)
            .Append(hm::tween::Scale(target, glm::vec3(0.0f), kLabelShrink).SetEase(hm::tween::Ease::InBack))
            .AppendCallback([this, id] {
                hm::ecs::Entity done;
                // Checked a second time, since the label can also vanish during the hold or the
                // shrink.
                if (!World().TryGetEntity(id, done)) return;
                if (done.Has<WorldUIComponent>()) done.Remove<WorldUIComponent>();
                if (CurrencyEffectProvider* gone = done.Get<CurrencyEffectComponent>().provider.Get())
                    SceneObjectPool::Destroy(gone->GetSceneObject());
            })
            .SetTarget(&target);
    };
}

void ZombieBonusOnRankUpSystem::Dispose() {
    // Stops the requests still queued, whose callbacks would otherwise run on a disposed system.
    hm::tween::TweenRunner::Default().Kill(this);
    // Labels are released before the root they were created under is destroyed. Both steps need a
    // current engine and are skipped without one.
    if (popups_ != nullptr && hm::engine::Engine::Current() != nullptr) CurrencyEffects::ReleaseStandingLabels(*popups_);
    SceneObject* root = root_.Get();
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (root && engine) engine->Scenes().Destroy(*root);
    root_.Reset();
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
