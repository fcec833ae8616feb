/*
 * Makes each unit from two halves, a pooled scene object and an entity whose components point into
 * it, and takes both back if the second half fails. SpawnUnit settles template and pose and then
 * lets Build add the components; the spawn event, the destroy callback and the bonus buff follow
 * only after Build has succeeded. Callbacks wait in unitDestroyCallbacks_, keyed by entity, until
 * InvokeDestroyCallbacks calls or drops them after the frame's spawns. Templates are cached per
 * unit row. OnAwake should run before the first update, since it creates the root that new objects
 * are placed under and that Dispose destroys.
 */
#include "battle/units/rules/UnitSpawnSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "battle/field/animation/AnimatorLayer.h"
#include "battle/field/champion/MegaKnightControl.h"
#include "battle/units/components/AttackEffectPointComponent.h"
#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitControl.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/components/UnitViewComponents.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/pools/SceneObjectPool.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Rigidbody.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {
namespace {

using namespace Simulation::Components;
using namespace Simulation::Markers;
using Code::Units::UnitModel;
using ::BWK::Hollowmere::ECS::Code::Units::Components::ExtraUnitFeatureComponent;
using ::BWK::Hollowmere::ECS::Code::Units::Components::UnitReloadingBarComponent;
using ::BWK::Hollowmere::ECS::Code::Units::Components::UnitStatusComponent;
using hm::engine::SceneObject;
using Velloran::Pools::SceneObjectPool;

// Taken from the allocator's own constant, so the reservation in Build follows any change made
// there.
constexpr size_t kBuffsReserved = UnitBuffs::allocator_type::kRecycled;

bool IsNearZero(float value) { return Skerrow::ApproximatelyEqual(value, 0.0f); }

void AddCategory(hm::ecs::Entity entity, const std::string& category) {
    if (category == "zombie") {
        entity.Add<ZombieCategoryMarker>();
    } else if (category == "human") {
        entity.Add<HumanCategoryMarker>();
    } else if (category == "object") {
        entity.Add<ObjectCategoryMarker>();
    }
    // Anything else takes no side in the grid's range queries.
}

// The physics crowd of a side's bodies: one side's units pass through each other (the grid's
// separation keeps them apart) but meet the other side's, which melee stands on.
int CrowdOf(const std::string& category) {
    // "object" and unknown categories share crowd 0.
    if (category == "zombie") return 1;
    if (category == "human") return 2;
    return 0;
}

// Adds the markers of a behaviour and, where it has one here, the first state. The strings must
// match exactly.
void AddBehaviour(hm::ecs::Entity entity, const UnitModel& model, SceneObject& object) {
    const std::string& behaviour = model.Behaviour();
    if (behaviour == "zombie") {
        entity.Add<ZombieBehaviourMarker>();
        entity.Add<UnitFsmSystemMarkers::SupportDieEvent>();
        entity.Add<UnitFsmComponents::Spawning>();
    } else if (behaviour == "human_defender") {
        entity.Add<HumanDefenderBehaviourMarker>();
        entity.Add<UnitFsmSystemMarkers::SupportDieEvent>();
        // Without a spawn animation there is nothing to play, so the defender starts in Idle. A
        // zombie starts in Spawning without this test.
        if (model.Animations().Spawn().empty()) {
            entity.Add<UnitFsmComponents::Idle>();
        } else {
            entity.Add<UnitFsmComponents::Spawning>();
        }
    } else if (behaviour == "static_object") {
        // Gets neither a first state nor SupportDieEvent here.
        entity.Add<StaticObjectBehaviourMarker>();
    } else if (behaviour == "mega_knight") {
        entity.Add<UnitFsmSystemMarkers::SupportDieEvent>();
        entity.Add<MegaKnightBehaviourMarker>(MegaKnightBehaviourMarker{object.GetComponent<MegaKnightControl>()});
        // Keeps ApplyTransformSystem off this body; SyncTransformsSystem then copies the body's
        // rotation into the component as well.
        entity.Add<TransformNoApplyMarker>();
    } else {
        // The unit is made without behaviour components: no state machine drives it.
        hm::core::Log::Error("Unknown unit behaviour '" + behaviour + "' for '" + model.Key() + "'");
    }
}

// Read from the row once, at spawn. A flag that is off adds no component, so its absence is what
// means "no".
void AddRowFlags(hm::ecs::Entity entity, const UnitModel& model) {
    if (!IsNearZero(model.EscapeProbability()))
        entity.Add<UnitFsmSystemMarkers::CanEscape>(UnitFsmSystemMarkers::CanEscape{model.EscapeProbability()});
    if (model.Kamikaze()) entity.Add<UnitFsmSystemMarkers::IsKamikaze>();
    if (model.DestroyOnEscape()) entity.Add<UnitFsmSystemMarkers::DestroyOnEscape>();
    if (model.HasBlood()) entity.Add<UnitHasBloodMarker>();
    if (model.Patrols()) entity.Add<UnitFsmSystemMarkers::IsPatrols>();
}

// MeshAnimatorLayer wins when an object has both kinds. With neither, the result is null and the
// unit has no animator.
IAnimator* AnimatorOf(SceneObject& object) {
    if (auto* mesh = object.GetComponent<MeshAnimatorLayer>()) return mesh;
    return object.GetComponent<AnimatorLayer>();
}

// Prefers a body on the object itself to one on a child. Build calls this for the
// TransformComponent and again for the crowd, and both must get the same body.
hm::engine::Rigidbody* BodyOf(SceneObject& object) {
    if (auto* body = object.GetComponent<hm::engine::Rigidbody>()) return body;
    return object.GetComponentInChildren<hm::engine::Rigidbody>();
}

template <class T>
void Require(const T* reference, const char* name) {
    if (!reference) throw hm::core::ArgumentNullException(std::string("[UnitSpawnSystem] ") + name);
}

}  // namespace

UnitSpawnSystem::UnitSpawnSystem(Setup setup) : setup_(setup) {
    Require(setup_.quadrantSystem, "quadrantSystem");
    Require(setup_.units, "units");
    Require(setup_.unitSpawnRequestedEvent, "unitSpawnRequestedEvent");
    Require(setup_.unitSpawnedEvent, "unitSpawnedEvent");
    Require(setup_.unitDestroyRequestedEvent, "unitDestroyRequestedEvent");
    Require(setup_.addBuffRequestedEvent, "addBuffRequestedEvent");
}

void UnitSpawnSystem::OnAwake() {
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    SceneObject& root = scenes.CreateObject(kRuntimeRootName);
    scenes.DontDestroyOnLoad(root);
    unitsRoot_ = &root;
}

void UnitSpawnSystem::OnUpdate(float) {
    for (const Args& args : setup_.unitSpawnRequestedEvent->BatchedChanges()) {
        // The try stands inside the loop so that a failed request costs only itself. SpawnUnit has
        // already undone its work when the error arrives here.
        try {
            SpawnUnit(args);
        } catch (const std::exception& error) {
            hm::core::Log::Error(kLogTag, "Cannot spawn '" + args.unitType + "': " + error.what());
        }
    }
    // Entries stored by the spawns above belong to entities that are still alive, so the sweep in
    // this call keeps them.
    InvokeDestroyCallbacks();
}

void UnitSpawnSystem::Dispose() {
    SceneObject* root = unitsRoot_.Get();
    // Current() is checked for null, so disposal also works when no engine is left; the root is
    // then only forgotten.
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (root && engine) engine->Scenes().Destroy(*root);
    // With the reference cleared, a second Dispose finds no root and does nothing.
    unitsRoot_.Reset();
}

void UnitSpawnSystem::SpawnUnit(const Events::UnitSpawnRequestedEvent::Args& args) {
    // Comes before the type lookup, so a request on bad ground is dropped without an error even if
    // its unit type is unknown.
    if (!args.allowSpawnInNonWalkableArea && !setup_.quadrantSystem->IsWalkableArea(args.spawnPoint)) return;
    UnitModel& model = setup_.units->Get(args.unitType);
    // A custom prefab replaces only the scene object; health, category and behaviour still come
    // from the row. The name may refer straight into templates_, so nothing may resize that vector
    // before its last use.
    const std::shared_ptr<const hm::engine::SceneTemplate>& prefab = args.customPrefab ? args.customPrefab : TemplateOf(model);

    hm::core::IRandom& random = hm::core::Rng();
    // Drawn in separate statements to fix the order: first x, then z. Swapping or adding draws
    // changes the placements that a given random sequence produces.
    const float r1 = random.Value();
    const float r2 = random.Value();
    // The shift goes only towards larger x and z: a requested x of 10 with r1 = 0.4 gives 10.02.
    const glm::vec3 position{args.spawnPoint.x + r1 * kPlacementOffset, 0.0f, args.spawnPoint.z + r2 * kPlacementOffset};
    // The third draw is made only when no rotation was requested, so a request uses two or three
    // draws. A draw of 0.25 turns the unit 90 degrees.
    const glm::quat rotation =
        args.rotation ? *args.rotation : hm::engine::QuatFromEuler({0.0f, random.Value() * kRandomFacingDegrees, 0.0f});

    SceneObject* root = unitsRoot_.Get();
    SceneObject& object = SceneObjectPool::Instantiate(prefab, position, rotation, root ? &root->GetTransform() : nullptr);
    // Checked before the entity exists, so only the object has to go back. Build relies on this
    // test and uses the control without one of its own.
    if (!object.GetComponent<UnitControl>()) {
        hm::core::Log::Error("No UnitControl found for " + prefab->Name());
        SceneObjectPool::Destroy(object);
        return;
    }
    hm::ecs::Entity entity = World().CreateEntity();
    try {
        Build(args, model, object, position, rotation, entity);
    } catch (...) {
        // Nothing has been announced yet, so undoing both halves leaves no trace for other
        // systems. The entity goes first because its components point into the object. The rethrow
        // lets OnUpdate log the cause.
        entity.Destroy();
        SceneObjectPool::Destroy(object);
        throw;
    }

    setup_.unitSpawnedEvent->NextFrame({.entityID = entity.ID(), .spawnType = args.spawnType});
    // An event without persistent listeners is not stored, as there would be nothing to call. The
    // shared pointer keeps the event alive after the request has gone.
    if (args.destroyEvent && args.destroyEvent->GetPersistentEventCount() > 0)
        unitDestroyCallbacks_.insert_or_assign(entity.ID(), args.destroyEvent);
    if (args.isRankBonusUnit)
        setup_.addBuffRequestedEvent->NextFrame(
            {.buffKey = kBonusBuffKey, .duration = kBonusBuffDuration, .targetID = entity.ID()});
}

// Adds every component of the new entity. It may throw at any step: SpawnUnit then destroys the
// entity and returns the object, so no clean-up is needed here.
void UnitSpawnSystem::Build(const Events::UnitSpawnRequestedEvent::Args& args, UnitModel& model, SceneObject& object, glm::vec3 position,
                            glm::quat rotation, hm::ecs::Entity entity) {
    UnitControl& control = *object.GetComponent<UnitControl>();
    UnitComponent unit;
    unit.persistentGuid = args.persistentGuid;
    // UnitComputeSystem uses this index to find the unit's base parameters, so it must be the
    // model's row index.
    unit.unitTypeIndex = model.Index();
    unit.animator = AnimatorOf(object);
    // A plain pointer into the unit table, read again by UnitRegenSystem for example, so the model
    // must outlive the unit.
    unit.model = &model;
    unit.shotsLeft = model.Shots();
    unit.renderer = control.Renderer();
    // The override is tested for presence, not for its value, so an override of 0 counts.
    unit.featureCount = args.featureCountOverride ? *args.featureCountOverride : model.FeatureCount();
    unit.isInvulnerable = false;
    // Room for the buffs of a fight taken with the unit, not by its first buffs in the fight.
    unit.buffs.reserve(kBuffsReserved);
    // The local is moved from here; code below must not read it.
    entity.Add<UnitComponent>(std::move(unit));

    // An override may exceed the maximum, and 0 is not yet dead: only damage or a kill makes it so.
    const float health = model.Health();
    // The override sets only the current health: 50 on a row with 200 gives 50 of 200.
    entity.Add<HealthComponent>(HealthComponent{args.healthOverride ? *args.healthOverride : health, health});
    // No shield means no component. A ShieldComponent of strength 0 would make UnitDamageSystem
    // report a removed shield at the first hit.
    if (!IsNearZero(model.InitialShield())) entity.Add<ShieldComponent>(ShieldComponent{model.InitialShield()});

    // Without a point of its own the unit's scene object stands in, and the flag tells the two
    // cases apart.
    if (auto* point = object.GetComponent<AttackEffectPoint>()) {
        entity.Add<AttackEffectPointComponent>(AttackEffectPointComponent{point->Point(), true});
    } else {
        entity.Add<AttackEffectPointComponent>(AttackEffectPointComponent{&object, false});
    }
    // Starts with the same pose the object was instantiated with, so component and object agree
    // before the first sync.
    entity.Add<TransformComponent>(TransformComponent{
        .sceneObject = &object, .bodyInternal = BodyOf(object), .position = position, .rotation = rotation});
    entity.Add<QuadrantEntityComponent>();

    if (UnitStatusControl* status = control.UnitStatusControl()) {
        // A pooled object may come back with its canvas still showing from earlier use, so it
        // starts hidden. The canvas may be missing.
        if (SceneObject* canvas = status->StatusCanvas()) canvas->SetActive(false);
        entity.Add<UnitStatusComponent>(UnitStatusComponent{.healthSlider = status->StatusSlider(),
                                                            .shieldSlider = status->ShieldSlider(),
                                                            .stackingBuffSlider = status->StackingBuffSlider(),
                                                            .canvas = status->StatusCanvas(),
                                                            .buffImages = status->BuffImages()});
    }
    if (UnitReloadingBar* bar = control.UnitReloadingBar()) {
        if (SceneObject* canvas = bar->ProgressCanvas()) canvas->SetActive(false);
        entity.Add<UnitReloadingBarComponent>(
            UnitReloadingBarComponent{.progressImage = bar->ProgressImage(), .canvas = bar->ProgressCanvas()});
    }
    // Unlike the two canvases above, this one keeps the active state it has.
    if (ExtraUnitFeature* feature = control.ExtraUnitFeature())
        entity.Add<ExtraUnitFeatureComponent>(ExtraUnitFeatureComponent{.value = feature->Value(), .canvas = feature->Canvas()});

    AddCategory(entity, model.Category());
    // Set for every category, 0 included, so a reused body does not depend on the crowd of its
    // former unit.
    if (hm::engine::Rigidbody* body = BodyOf(object)) body->SetCrowd(CrowdOf(model.Category()));
    AddBehaviour(entity, model, object);
    AddRowFlags(entity, model);
}

const std::shared_ptr<const hm::engine::SceneTemplate>& UnitSpawnSystem::TemplateOf(const UnitModel& model) {
    const auto index = static_cast<size_t>(model.Index());
    // Grows to the whole table at once: index 7 in a table of 12 rows gives 12 slots, so later
    // rows need no further growth. The max also covers an index beyond the table's length.
    if (templates_.size() <= index) templates_.resize(std::max(index + 1, setup_.units->Values().size()));
    // Taken after the resize, which could move the elements and leave an earlier reference
    // dangling.
    std::shared_ptr<const hm::engine::SceneTemplate>& cached = templates_[index];
    // An empty name leaves no template, which the pool refuses with its own error.
    if (!cached && !model.Prefab().empty())
        cached = hm::engine::Engine::Instance().GetAssets().Load<hm::engine::SceneTemplate>(model.Prefab());
    // A failed load leaves the slot empty, so the next request for this row tries again.
    return cached;
}

void UnitSpawnSystem::InvokeDestroyCallbacks() {
    for (const auto& request : setup_.unitDestroyRequestedEvent->BatchedChanges()) {
        auto found = unitDestroyCallbacks_.find(request.entityID);
        if (found == unitDestroyCallbacks_.end()) continue;
        // Moved out and erased before the call, so the loop holds no iterator into the map while
        // foreign code runs, and a second request for the same unit in the batch finds nothing to
        // invoke.
        std::shared_ptr<PersistentEvent> callback = std::move(found->second);
        unitDestroyCallbacks_.erase(found);
        callback->Invoke();
    }
    if (unitDestroyCallbacks_.empty()) return;
    // A unit removed through its Destroy state gets no callback; its entry goes with it. One
    // still named by a request raised this frame keeps its entry for the next batch.
    const auto& scheduled = setup_.unitDestroyRequestedEvent->ScheduledChanges();
    // A living unit keeps its entry. For a dead one the scheduled requests are searched: if one
    // names it, none_of is false and the entry stays; otherwise it is erased uncalled.
    std::erase_if(unitDestroyCallbacks_, [&](const auto& entry) {
        if (World().IsAlive(entry.first)) return false;
        return std::none_of(scheduled.begin(), scheduled.end(),
                            [&](const auto& request) { return request.entityID == entry.first; });
    });
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
