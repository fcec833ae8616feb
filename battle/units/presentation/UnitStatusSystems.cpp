/*
 * Shows status bars over units that were hit, healed or buffed, and turns kills into drop
 * entities. UnitStatusSystem keeps a countdown component on each unit whose bars are showing and
 * hides them when it runs out; UnitStackingBuffStatusSystem adds a buff bar, starts the same
 * countdown and calls UpdateSliders of the former. The two drop systems create one entity per drop
 * and publish the guids of those entities, rebuilding the list from the world after each change
 * they make in OnUpdate. OnAwake must come before OnUpdate wherever filters are used.
 */
#include "battle/units/presentation/UnitStatusSystems.h"

#include <algorithm>
#include <exception>
#include <string>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitLifeComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/components/UnitViewComponents.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/assets/Assets.h"
#include "platform/engine/render/WorldBar.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Code::Units::Components::UnitStatusComponent;
using Components::DropComponent;
using Components::HealthComponent;
using Components::LocationDropComponent;
using Components::LocationUnitDropComponent;
using Components::ShieldComponent;
using Components::TransformComponent;
using Components::UnitActiveStatusComponent;
using Components::UnitComponent;
using Markers::OpenedDropMarker;
using Markers::UnitDeadMarker;
using Markers::UnitStatusInitializedMarker;

namespace {

constexpr const char* kLogTag = "UnitDropOnDeadSystem";

template <class T>
void Require(const T* reference, const char* system, const char* name) {
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + system + "] " + name);
}

// Does nothing for a reference without an object or when the object already has the wanted state,
// so callers may repeat it freely.
void SetActive(const Code::Units::Components::SceneObjectRef& object, bool active) {
    if (hm::engine::SceneObject* o = object.Get(); o && o->ActiveSelf() != active) o->SetActive(active);
}

// A unit whose object or WorldBar is missing is passed over, so not every unit needs all the bars.
void SetBar(const Code::Units::Components::SceneObjectRef& object, float value) {
    if (hm::engine::SceneObject* o = object.Get())
        if (auto* bar = o->GetComponent<hm::engine::WorldBar>()) bar->SetValue(value);
}

// The unit an event names, when it resolves and carries status bars.
bool TryGetStatus(hm::ecs::World& world, hm::ecs::EntityID id, hm::ecs::Entity& entity) {
    return world.TryGetEntity(id, entity) && entity.Has<UnitStatusComponent>();
}

}  // namespace

// ---- UnitStatusSystem ----

UnitStatusSystem::UnitStatusSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "UnitStatusSystem";
    Require(setup_.damageRequestedEvent, name, "damageRequestedEvent");
    Require(setup_.healedEvent, name, "healedEvent");
}

// A unit has UnitActiveStatusComponent only while its countdown runs, so activeStatusFilter_
// spares the units whose bars are at rest.
void UnitStatusSystem::OnAwake() {
    activeStatusFilter_ = &World().With<UnitStatusComponent, UnitActiveStatusComponent>().Build();
    nonInitializedStatusFilter_ = &World().With<UnitStatusComponent>().Without<UnitStatusInitializedMarker>().Build();
}

// Countdowns run before the events are read. A unit hit in this frame therefore starts with the
// full statusTime, and one whose bars have just been hidden gets them back in the same call.
void UnitStatusSystem::OnUpdate(float deltaTime) {
    hm::ecs::World& world = World();
    // The bars draw for whatever camera looks (WorldBar), so a canvas needs no camera of its own.
    for (hm::ecs::Entity entity : *nonInitializedStatusFilter_) entity.Add<UnitStatusInitializedMarker>();

    for (hm::ecs::Entity entity : *activeStatusFilter_) {
        const UnitStatusComponent& status = entity.Get<UnitStatusComponent>();
        // While the unit has active buffs the countdown stands still; it goes on from the time
        // left, not from the start, once they are gone.
        if (!status.activeBuffs.empty()) continue;
        // Taken by reference, so the subtraction is kept in the component. With 1 s left and
        // frames of 0.25 s, the bars go on the fourth frame, when exactly 0 no longer counts as
        // time left.
        float& timeLeft = entity.Get<UnitActiveStatusComponent>().timeLeft;
        timeLeft -= deltaTime;
        if (timeLeft > 0.0f) continue;
        SetActive(status.healthSlider, false);
        SetActive(status.shieldSlider, false);
        SetActive(status.canvas, false);
        // Ends the countdown until a hit, a heal or a buff sets the component again.
        entity.Remove<UnitActiveStatusComponent>();
    }

    hm::ecs::Entity entity;
    for (const auto& hit : setup_.damageRequestedEvent->BatchedChanges()) {
        if (!TryGetStatus(world, hit.targetEntityID, entity)) continue;
        // The dead marker is tested before the countdown is set, so a late hit on a dead unit
        // hides its canvas instead of bringing the bars back.
        if (entity.Has<UnitDeadMarker>()) {
            SetActive(entity.Get<UnitStatusComponent>().canvas, false);
            continue;
        }
        // Every hit restarts the countdown at the full time; times do not add up.
        entity.Set(UnitActiveStatusComponent{.timeLeft = setup_.statusTime});
        UpdateSliders(entity);
    }
    for (const auto& heal : setup_.healedEvent->BatchedChanges()) {
        // A heal of exactly 0 neither shows the bars nor prolongs them.
        if (heal.heal == 0.0f || !TryGetStatus(world, heal.targetEntityID, entity)) continue;
        const UnitStatusComponent& status = entity.Get<UnitStatusComponent>();
        if (entity.Has<UnitDeadMarker>()) {
            SetActive(status.canvas, false);
            continue;
        }
        entity.Set(UnitActiveStatusComponent{.timeLeft = setup_.statusTime});
        if (const HealthComponent* health = entity.TryGet<HealthComponent>())
            SetBar(status.healthSlider, health->health / health->maxHealth);
        SetActive(status.canvas, true);
    }
}

// Also called by UnitStackingBuffStatusSystem, so it relies on nothing but the unit's own
// components. It leaves the countdown alone: the caller has to see that one is running, or nothing
// here would hide the bars later.
void UnitStatusSystem::UpdateSliders(hm::ecs::Entity entity) {
    const UnitStatusComponent& status = entity.Get<UnitStatusComponent>();
    const HealthComponent* health = entity.TryGet<HealthComponent>();
    // Without health there is no maximum to measure either bar against, so the canvas is not
    // switched on either.
    if (!health) return;
    // The shield is measured against health, not against its own maximum: strength 50 on a unit
    // with maximum health 100 gives 50 / 200 = 0.25, and strength 100 gives 0.5.
    const ShieldComponent* shield = entity.TryGet<ShieldComponent>();
    // A full shield is drawn at half the bar: it may be larger than health.
    if (shield) SetBar(status.shieldSlider, shield->shieldStrength / (2.0f * health->maxHealth));
    // Also hides the bar of a shield that the unit no longer has.
    SetActive(status.shieldSlider, shield != nullptr);
    SetActive(status.healthSlider, true);
    SetBar(status.healthSlider, health->health / health->maxHealth);
    SetActive(status.canvas, true);
}

// ---- UnitStackingBuffStatusSystem ----

UnitStackingBuffStatusSystem::UnitStackingBuffStatusSystem(Setup setup) : setup_(std::move(setup)) {
    constexpr const char* name = "UnitStackingBuffStatusSystem";
    Require(setup_.unitBuffAddedEvent, name, "unitBuffAddedEvent");
    Require(setup_.unitBuffRemovedEvent, name, "unitBuffRemovedEvent");
    Require(setup_.unitBuffsModel, name, "unitBuffsModel");
    Require(setup_.unitStatusSystem, name, "unitStatusSystem");
    Require(setup_.unitKilledEvent, name, "unitKilledEvent");
}

// The unit's buff list holds one element per stack, so stacks are counted by key. With a maximum
// of 5, three copies give 0.6; a buff that does not stack is measured against 1, so a single copy
// fills the bar.
float UnitStackingBuffStatusSystem::StackProgress(hm::ecs::Entity entity, const std::string& buffKey) const {
    const auto& model = setup_.unitBuffsModel->Get(buffKey);
    const auto& buffs = entity.Get<UnitComponent>().buffs;
    const auto n = std::count_if(buffs.begin(), buffs.end(), [&](const auto& buff) { return buff.buffKey == buffKey; });
    const float most = model.EnableStacking() ? static_cast<float>(model.MaxStacking()) : 1.0f;
    return static_cast<float>(n) / most;
}

// Does nothing for a buff that setup_.buffs does not list. There is one stacking bar per unit, so
// with two configured buffs it shows the one whose event came last.
void UnitStackingBuffStatusSystem::Activate(hm::ecs::Entity entity, const std::string& buffKey) {
    for (const BuffData& entry : setup_.buffs) {
        if (entry.buffKey != buffKey) continue;
        const UnitStatusComponent& status = entity.Get<UnitStatusComponent>();
        SetActive(status.stackingBuffSlider, true);
        SetBar(status.stackingBuffSlider, StackProgress(entity, buffKey));
        // Unlike a hit, a new buff does not restart a countdown that is already running.
        if (!entity.Has<UnitActiveStatusComponent>())
            entity.Set(UnitActiveStatusComponent{.timeLeft = setup_.statusTime});
        // Switches on the canvas and draws health and shield beside the buff bar, provided the
        // unit has health.
        setup_.unitStatusSystem->UpdateSliders(entity);
    }
}

// Counterpart of Activate for a lost buff. It redraws from the copies that remain and starts no
// countdown: going from three to two of 5 sets 0.4.
void UnitStackingBuffStatusSystem::Update(hm::ecs::Entity entity, const std::string& buffKey) {
    const bool configured = std::any_of(setup_.buffs.begin(), setup_.buffs.end(),
                                        [&](const BuffData& entry) { return entry.buffKey == buffKey; });
    if (!configured) return;
    const UnitStatusComponent& status = entity.Get<UnitStatusComponent>();
    const float progress = StackProgress(entity, buffKey);
    // The comparison with 0 is exact on purpose: no copies left means a count of 0, and 0 divided
    // by the maximum is exactly 0.
    SetActive(status.stackingBuffSlider, progress != 0.0f);
    SetBar(status.stackingBuffSlider, progress);
}

// Removals come after additions, and both count the present list, so a buff gained and lost in one
// frame leaves the bar hidden. UnitComponent is asked for as well because StackProgress reads its
// buffs.
void UnitStackingBuffStatusSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    hm::ecs::Entity entity;
    for (const auto& added : setup_.unitBuffAddedEvent->BatchedChanges())
        if (TryGetStatus(world, added.unitEntityID, entity) && entity.Has<UnitComponent>())
            Activate(entity, added.buffKey);
    for (const auto& removed : setup_.unitBuffRemovedEvent->BatchedChanges())
        if (TryGetStatus(world, removed.unitEntityID, entity) && entity.Has<UnitComponent>())
            Update(entity, removed.buffKey);
    // Last, so that a kill hides the bar even if a buff event of the same frame has just shown it.
    for (const auto& killed : setup_.unitKilledEvent->BatchedChanges())
        if (TryGetStatus(world, killed.targetEntityID, entity))
            SetActive(entity.Get<UnitStatusComponent>().stackingBuffSlider, false);
}

// ---- UnitDropOnDeadSystem ----

UnitDropOnDeadSystem::UnitDropOnDeadSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "UnitDropOnDeadSystem";
    Require(setup_.unitKilledEvent, name, "unitKilledEvent");
    Require(setup_.dropGuids, name, "dropGuids");
    Require(setup_.dropController, name, "dropController");
    Require(setup_.assets, name, "assets");
}

// OpenedDropMarker splits the drops in two: those without it are published in dropGuids, those
// with it are waiting to be destroyed by OnUpdate.
void UnitDropOnDeadSystem::OnAwake() {
    activeDropFilter_ = &World().With<DropComponent>().Without<OpenedDropMarker>().Build();
    openedDropFilter_ = &World().With<DropComponent, OpenedDropMarker>().Build();
}

// The refresh must come first: it lets the filter see entities created or destroyed just now. The
// list is then built from nothing, so guids of drops that are gone or opened fall out by
// themselves.
void UnitDropOnDeadSystem::RefreshGuids() {
    World().Refresh();
    std::vector<std::string> guids;
    for (hm::ecs::Entity entity : *activeDropFilter_) guids.push_back(entity.Get<DropComponent>().guid);
    setup_.dropGuids->SetValue(std::move(guids));
}

void UnitDropOnDeadSystem::OnUpdate(float) {
    // Opened drops are cleared before the early return for frames without kills, so they do not
    // wait for the next kill. The test keeps the list from being published in every quiet frame.
    if (!openedDropFilter_->IsEmpty()) {
        for (hm::ecs::Entity entity : *openedDropFilter_) entity.Destroy();
        RefreshGuids();
    }
    const auto& kills = setup_.unitKilledEvent->BatchedChanges();
    if (kills.empty()) return;
    hm::ecs::World& world = World();
    for (const auto& kill : kills) {
        hm::ecs::Entity target;
        if (!world.TryGetEntity(kill.targetEntityID, target)) continue;
        const UnitComponent* unit = target.TryGet<UnitComponent>();
        // An empty drop name in the unit's model means that the unit leaves nothing.
        if (!unit || unit->model->DropBuilder().empty()) continue;
        const std::string& name = unit->model->DropBuilder();
        // A bad or empty definition must not stop the frame's other systems: log it, no drop.
        try {
            const auto definition = setup_.assets->Load<Velloran::DropSystem::ScriptableDropDefinition>(name);
            // Asked before building, so a definition with nothing to give leaves a warning and no
            // empty drop entity.
            if (!setup_.dropController->HasDrop(definition.get())) {
                hm::core::Log::Warning(kLogTag, "'" + unit->model->Key() + "' was killed, but its drop '" + name +
                                                    "' has nothing to give now");
                continue;
            }
            const TransformComponent* transform = target.TryGet<TransformComponent>();
            // The drop carries its own copy of the position, so it does not depend on the unit
            // remaining in the world. A unit without a transform drops at the origin.
            DropComponent drop{.guid = hm::core::NewGuid(),
                               .worldPosition = transform ? transform->position : glm::vec3(0.0f),
                               .drop = setup_.dropController->BuildDrop(definition.get()),
                               .watchAd = unit->model->WatchAdForDrop(),
                               .dropName = name};
            // The entity is created only after the drop has been built, so a failure in BuildDrop
            // leaves no half-made entity. The catch is inside the loop, and the remaining kills
            // still get their drops.
            world.CreateEntity().Add<DropComponent>(std::move(drop));
        } catch (const std::exception& e) {
            hm::core::Log::Error(kLogTag, "No drop for the kill of '" + unit->model->Key() + "': " + e.what());
        }
    }
    // One refresh for the whole batch; it also runs when no kill gave a drop and then publishes
    // the same guids again.
    RefreshGuids();
}

// Leaves dropGuids as it is; the guid falls out at the next RefreshGuids.
void UnitDropOnDeadSystem::DestroyDrop(hm::ecs::Entity entity) { entity.Destroy(); }

void UnitDropOnDeadSystem::Dispose() {
    // The filter is null when OnAwake never ran; the guid list is emptied even then.
    if (activeDropFilter_) {
        // Without this refresh, drops created since the last one would be missing from the filter
        // and outlive the system.
        World().Refresh();
        for (hm::ecs::Entity entity : *activeDropFilter_) entity.Destroy();
    }
    setup_.dropGuids->SetValue({});
}

// ---- LocationDropOnUnitDeadSystem ----

LocationDropOnUnitDeadSystem::LocationDropOnUnitDeadSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "LocationDropOnUnitDeadSystem";
    Require(setup_.unitKilledEvent, name, "unitKilledEvent");
    Require(setup_.dropGuids, name, "dropGuids");
    Require(setup_.dropController, name, "dropController");
}

void LocationDropOnUnitDeadSystem::OnAwake() { randomDropFilter_ = &World().With<LocationDropComponent>().Build(); }

// Every location drop in the world is listed, since there is no opened state here that would leave
// one out.
void LocationDropOnUnitDeadSystem::RefreshGuids() {
    World().Refresh();
    std::vector<std::string> guids;
    for (hm::ecs::Entity entity : *randomDropFilter_) guids.push_back(entity.Get<LocationDropComponent>().guid);
    setup_.dropGuids->SetValue(std::move(guids));
}

// Works like UnitDropOnDeadSystem, but the definition comes from a component on the killed unit
// and not from its model, so nothing is loaded by name.
void LocationDropOnUnitDeadSystem::OnUpdate(float) {
    const auto& kills = setup_.unitKilledEvent->BatchedChanges();
    if (kills.empty()) return;
    hm::ecs::World& world = World();
    for (const auto& kill : kills) {
        hm::ecs::Entity target;
        if (!world.TryGetEntity(kill.targetEntityID, target)) continue;
        const LocationUnitDropComponent* source = target.TryGet<LocationUnitDropComponent>();
        // A unit with the component but no definition in it counts as having no location drop.
        if (!source || !source->drop) continue;
        try {
            // Having nothing to give is an ordinary case here and passes without a warning.
            if (!setup_.dropController->HasDrop(source->drop.get())) continue;
            const TransformComponent* transform = target.TryGet<TransformComponent>();
            LocationDropComponent drop{.guid = hm::core::NewGuid(),
                                       .worldPosition = transform ? transform->position : glm::vec3(0.0f),
                                       .drop = setup_.dropController->BuildDrop(source->drop.get())};
            // Created last, as above: if building throws, this kill is logged and skipped without
            // leaving an entity.
            world.CreateEntity().Add<LocationDropComponent>(std::move(drop));
        } catch (const std::exception& e) {
            hm::core::Log::Error("LocationDropOnUnitDeadSystem", std::string("No location drop for a kill: ") + e.what());
        }
    }
    RefreshGuids();
}

// Does not publish; the guid stays in dropGuids until the list is next rebuilt or emptied.
void LocationDropOnUnitDeadSystem::DestroyDrop(hm::ecs::Entity entity) { entity.Destroy(); }

void LocationDropOnUnitDeadSystem::Dispose() {
    if (randomDropFilter_) {
        // Brings drops created since the last refresh into the filter, so that they are destroyed
        // too.
        World().Refresh();
        for (hm::ecs::Entity entity : *randomDropFilter_) entity.Destroy();
    }
    setup_.dropGuids->SetValue({});
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
