/*
 * Turns spawn, destroy, buff and damage events into what the player sees of a unit: its tint, its
 * size, its listed key and its animation speed. Each constructor rejects missing events, so the
 * frame code uses them untested. Colour and scale are worked out afresh from the unit's present
 * buff list instead of being adjusted step by step, which keeps them right when several buffs come
 * and go in one frame. The colour, scale and animation systems find units still to be handled by
 * the absence of a marker, through filters that OnAwake must build before the first OnUpdate.
 */
#include "battle/units/presentation/UnitPresentationSystems.h"

#include <algorithm>
#include <string>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/states/AnimationFsmExtensions.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Renderer.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Components::TransformComponent;
using Components::UnitComponent;

namespace {

template <class T>
void Require(const T* reference, const char* system, const char* name) {
    // The message reads, for example, "[UnitColorSystem] unitBuffAddedEvent". The checks run in
    // order, so with several pointers missing only the first is named.
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + system + "] " + name);
}

float GameTime() { return static_cast<float>(hm::engine::Engine::Instance().GetTime().TimeSinceStart()); }

// The unit an event names, when it still resolves to a unit.
bool TryGetUnit(hm::ecs::World& world, hm::ecs::EntityID id, hm::ecs::Entity& entity) {
    // The order matters: Has is asked only of an entity that resolved. Callers use entity only
    // after true, since a batched id may belong to a unit already gone.
    return world.TryGetEntity(id, entity) && entity.Has<UnitComponent>();
}

}  // namespace

// ---- UnitColorSystem ----

UnitColorSystem::UnitColorSystem(Setup setup) : setup_(std::move(setup)) {
    constexpr const char* name = "UnitColorSystem";
    Require(setup_.unitBuffAddedEvent, name, "unitBuffAddedEvent");
    Require(setup_.unitBuffRemovedEvent, name, "unitBuffRemovedEvent");
    Require(setup_.unitDamagedEvent, name, "unitDamagedEvent");
}

// damagedColorFilter_ also asks for ColorInitializedMarker, so a flash is ended only on a unit
// that has had its first clear.
void UnitColorSystem::OnAwake() {
    uninitializedUnitsFilter_ = &World().With<UnitComponent>().Without<ColorInitializedMarker>().Build();
    damagedColorFilter_ =
        &World().With<UnitComponent, ColorInitializedMarker, DamagedColorLifetimeComponent>().Build();
}

void UnitColorSystem::OnUpdate(float) { Process(GameTime()); }

// Later steps overrule earlier ones: first clear, ended flashes, buff changes, then hits. A unit
// that is new, gains a buff and is hit in one frame is painted three times and ends in the damage
// colour.
void UnitColorSystem::Process(float time) {
    hm::ecs::World& world = World();
    for (hm::ecs::Entity entity : *uninitializedUnitsFilter_) {
        entity.Add<ColorInitializedMarker>();
        // The forced clear ignores buffs and flash; the event loops below paint those over it.
        UpdateUnitColor(entity, true);
    }
    for (hm::ecs::Entity entity : *damagedColorFilter_) {
        // A hit at 10.0 s expires at about 10.15 s: a frame at 10.10 keeps the flash, one at 10.20
        // ends it.
        if (entity.Get<DamagedColorLifetimeComponent>().expirationTime >= time) continue;
        // Must go before the repaint, because UpdateUnitColor picks the damage colour for as long
        // as the component is there.
        entity.Remove<DamagedColorLifetimeComponent>();
        UpdateUnitColor(entity, false);
    }
    hm::ecs::Entity entity;
    for (const auto& added : setup_.unitBuffAddedEvent->BatchedChanges())
        if (TryGetUnit(world, added.unitEntityID, entity)) UpdateUnitColor(entity, false);
    for (const auto& removed : setup_.unitBuffRemovedEvent->BatchedChanges())
        if (TryGetUnit(world, removed.unitEntityID, entity)) UpdateUnitColor(entity, false);
    for (const auto& damaged : setup_.unitDamagedEvent->BatchedChanges()) {
        if (!TryGetUnit(world, damaged.targetEntityID, entity)) continue;
        // A second hit during a flash replaces the expiry and does not add to it: hits at 10.0 and
        // 10.1 s end at about 10.25 s. Set before the repaint, which looks for the component.
        entity.Set(DamagedColorLifetimeComponent{.expirationTime = time + kDamageFlashSeconds});
        UpdateUnitColor(entity, false);
    }
}

// Each channel becomes an offset around 1, scaled by alpha: opaque red (1, 0, 0, 1) gives (1.5,
// 0.5, 0.5, 0), and with alpha 0.5 it gives (1.25, 0.75, 0.75, 0). Alpha is used up here, so the
// fourth component is 0 whatever the colour.
glm::vec4 UnitColorSystem::OverlayData(glm::vec4 c) {
    return {(c.r - 0.5f) * c.a + 1.0f, (c.g - 0.5f) * c.a + 1.0f, (c.b - 0.5f) * c.a + 1.0f, 0.0f};
}

// Null means the buff has no configured colour, and BuffColor passes over it. The result points
// into setup_.buffs, so it holds only while that list is unchanged.
const UnitColorSystem::BuffData* UnitColorSystem::Find(const std::string& buffKey) const {
    for (const BuffData& entry : setup_.buffs)
        if (entry.buffKey == buffKey) return &entry;
    return nullptr;
}

glm::vec4 UnitColorSystem::BuffColor(hm::ecs::Entity entity) const {
    glm::vec4 c{0.0f};
    for (const Components::UnitBuff& buff : entity.Get<UnitComponent>().buffs) {
        const BuffData* entry = Find(buff.buffKey);
        if (!entry) continue;
        // Alpha below 0.01 counts as no colour yet, so the first buff is taken whole and not mixed
        // with clear. Later buffs weigh more: opaque red, then blue, then green give (0.5, 0, 0.5,
        // 1) and finally (0.25, 0.5, 0.25, 1). A buff carried twice is mixed in twice.
        c = c.a < 0.01f ? entry->overlayColor : glm::mix(c, entry->overlayColor, 0.5f);
    }
    return c;
}

void UnitColorSystem::UpdateUnitColor(hm::ecs::Entity entity, bool forceClear) {
    hm::engine::Renderer* renderer = entity.Get<UnitComponent>().renderer.Get();
    if (!renderer) return;
    glm::vec4 c{0.0f};
    // The flash replaces the buff colours without mixing; when it ends, they are read from the
    // buff list again.
    if (!forceClear) c = entity.Has<DamagedColorLifetimeComponent>() ? setup_.damageOverlayColor : BuffColor(entity);
    // Through the shared block: other writers (the animation time) keep their values.
    renderer->GetPropertyBlock(propertyBlock_);
    propertyBlock_.SetVector(OverlayDataProp, OverlayData(c));
    renderer->SetPropertyBlock(propertyBlock_);
}

// ---- UnitScaleSystem ----

UnitScaleSystem::UnitScaleSystem(Setup setup) : setup_(std::move(setup)) {
    constexpr const char* name = "UnitScaleSystem";
    Require(setup_.unitBuffAddedEvent, name, "unitBuffAddedEvent");
    Require(setup_.unitBuffRemovedEvent, name, "unitBuffRemovedEvent");
}

void UnitScaleSystem::OnAwake() {
    uninitializedUnitsFilter_ = &World().With<UnitComponent>().Without<ScaleInitializedMarker>().Build();
}

void UnitScaleSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (hm::ecs::Entity entity : *uninitializedUnitsFilter_) {
        entity.Add<ScaleInitializedMarker>();
        UpdateUnitScale(entity, true);
    }
    hm::ecs::Entity entity;
    for (const auto& added : setup_.unitBuffAddedEvent->BatchedChanges())
        if (TryGetUnit(world, added.unitEntityID, entity)) UpdateUnitScale(entity, false);
    // From the buffs that remain: one scaling buff going must not undo another that stays.
    for (const auto& removed : setup_.unitBuffRemovedEvent->BatchedChanges())
        if (TryGetUnit(world, removed.unitEntityID, entity)) UpdateUnitScale(entity, false);
}

// Sums from 1 each time, so the result does not depend on earlier calls: two buffs of 0.2 per axis
// give 1.4, not 1.44, and losing one gives 1.2. A unit without a transform component or a live
// scene object is left alone.
void UnitScaleSystem::UpdateUnitScale(hm::ecs::Entity entity, bool forceClear) {
    const TransformComponent* transform = entity.TryGet<TransformComponent>();
    hm::engine::SceneObject* object = transform ? transform->sceneObject.Get() : nullptr;
    if (!object) return;
    glm::vec3 scale{1.0f};
    if (!forceClear)
        for (const Components::UnitBuff& buff : entity.Get<UnitComponent>().buffs) {
            // The first entry with the key counts. A buff without an entry adds nothing, and one
            // carried twice adds its scale twice.
            const auto entry = std::find_if(setup_.buffs.begin(), setup_.buffs.end(),
                                            [&](const BuffData& data) { return data.buffKey == buff.buffKey; });
            if (entry != setup_.buffs.end()) scale += entry->scale;
        }
    object->GetTransform().SetLocalScale(scale);
}

// ---- UnitNameSystem ----

UnitNameSystem::UnitNameSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "UnitNameSystem";
    Require(setup_.unitSpawnedEvent, name, "unitSpawnedEvent");
    Require(setup_.unitDestroyRequestedEvent, name, "unitDestroyRequestedEvent");
    Require(setup_.unitKeys, name, "unitKeys");
}

void UnitNameSystem::OnUpdate(float) {
    const auto& spawned = setup_.unitSpawnedEvent->BatchedChanges();
    const auto& destroyed = setup_.unitDestroyRequestedEvent->BatchedChanges();
    if (spawned.empty() && destroyed.empty()) return;
    hm::ecs::World& world = World();
    // Both batches edit this copy, which is published with a single SetValue at the end.
    std::vector<std::string> keys = setup_.unitKeys->Value();
    hm::ecs::Entity entity;
    // Spawns go before destroys: a unit in both batches has its key added and then taken out. The
    // other way round, the key would stay listed.
    for (const auto& args : spawned) {
        if (!TryGetUnit(world, args.entityID, entity)) continue;
        const auto& model = *entity.Get<UnitComponent>().model;
        if (model.ShowName()) keys.push_back(model.Key());
    }
    for (const auto& args : destroyed) {
        if (!TryGetUnit(world, args.entityID, entity)) continue;
        const auto& model = *entity.Get<UnitComponent>().model;
        if (!model.ShowName()) continue;
        // Erases one occurrence only, as the list holds one key per unit: from a, a, b the loss of
        // one a leaves a, b.
        if (auto it = std::find(keys.begin(), keys.end(), model.Key()); it != keys.end()) keys.erase(it);
    }
    setup_.unitKeys->SetValue(std::move(keys));
}

void UnitNameSystem::Dispose() { setup_.unitKeys->SetValue({}); }

// ---- UnitDynamicAnimationSystem ----

UnitDynamicAnimationSystem::UnitDynamicAnimationSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "UnitDynamicAnimationSystem";
    Require(setup_.unitBuffAddedEvent, name, "unitBuffAddedEvent");
    Require(setup_.unitBuffRemovedEvent, name, "unitBuffRemovedEvent");
}

// A unit is dirty while it lacks the up-to-date marker, so one that has never been handled is
// played once even without a buff event.
void UnitDynamicAnimationSystem::OnAwake() {
    using namespace Markers;
    dirtyWalkFilter_ = &World()
                            .With<UnitComponent, UnitWithDynamicWalkAnimationMarker>()
                            .Without<UnitDynamicAnimationUpToDateMarker>()
                            .Build();
    dirtyAttackFilter_ = &World()
                              .With<UnitComponent, UnitWithDynamicAttackAnimationMarker>()
                              .Without<UnitDynamicAnimationUpToDateMarker>()
                              .Build();
}

void UnitDynamicAnimationSystem::OnUpdate(float) {
    using Markers::UnitDynamicAnimationUpToDateMarker;
    hm::ecs::World& world = World();
    hm::ecs::Entity entity;
    // Buff events only take the marker away; the playing is left to the filter loops, so several
    // buff changes on one unit in a frame are answered together.
    for (const auto& added : setup_.unitBuffAddedEvent->BatchedChanges())
        if (TryGetUnit(world, added.unitEntityID, entity)) entity.Remove<UnitDynamicAnimationUpToDateMarker>();
    for (const auto& removed : setup_.unitBuffRemovedEvent->BatchedChanges())
        if (TryGetUnit(world, removed.unitEntityID, entity)) entity.Remove<UnitDynamicAnimationUpToDateMarker>();
    // The marker just removed reaches the filters at their next refresh.
    world.Refresh();
    for (hm::ecs::Entity walker : *dirtyWalkFilter_) {
        // Marks the unit as done; without this it would start its animation anew each frame.
        walker.Set(UnitDynamicAnimationUpToDateMarker{});
        AnimationFsmExtensions::PlayWalkAnimation(walker);
    }
    for (hm::ecs::Entity attacker : *dirtyAttackFilter_) {
        attacker.Set(UnitDynamicAnimationUpToDateMarker{});
        AnimationFsmExtensions::PlayAttackAnimation(attacker);
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
