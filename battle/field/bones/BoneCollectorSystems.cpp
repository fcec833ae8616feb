/*
 * Runs the bone collectors from creation to hand-in. The lifetime system keeps as many alive as
 * boneCollectorCount asks for, the collect system walks them between piles and home, and the
 * render system writes each load over its collector. A collector changes state through event
 * components: one step adds the event, and the state machine applies it at the start of the next
 * collect update. Collector and pile refer to each other, the pile through BoneReservedComponent
 * and the collector through its Busy state. A load leaves as a currencyAddEvent, either at home or
 * when its collector is removed.
 */
#include "battle/field/bones/BoneCollectorSystems.h"

#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/field/bones/BoneCollectorComponents.h"
#include "battle/field/bones/BoneComponent.h"
#include "battle/field/bones/BoneMarkers.h"
#include "battle/field/bones/BonesLocation.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/numeric/BigString.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/WorldText.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones {

using namespace Components;
using Fsm = BoneCollectorFsmComponents;
using Became = BoneCollectorFsmEvents;
using hm::engine::SceneObject;
using Skerrow::Globals::ScriptableGlobal;
using Skerrow::Numeric::BigDouble;
using UnitSpawn::GraveyardSpawnPointComponent;
using Velloran::Pools::SceneObjectPool;

namespace {

using GraveyardFilter = Skerrow::SingletonFilter<GraveyardSpawnPointComponent>;

// The graveyard's collector point; nothing without a graveyard (or its point object).
std::optional<glm::vec3> Home(const GraveyardFilter& graveyard) {
    // A missing point is kept apart from a point at the origin, so the caller can choose the
    // fallback.
    hm::ecs::Entity entity = graveyard.Entity();
    if (entity.IsNull()) return std::nullopt;
    const SceneObject* point = entity.Get<GraveyardSpawnPointComponent>().boneCollectorSpawnPoint.Get();
    if (point == nullptr) return std::nullopt;
    return point->GetTransform().Position();
}

// A collector without a body counts as standing at the world origin.
glm::vec3 PositionOf(const hm::engine::Ref<SceneObject>& body) {
    const SceneObject* object = body.Get();
    return object ? object->GetTransform().Position() : glm::vec3(0.0f);
}

// Leaves out the square root, which does not change which of two distances is smaller. Limits
// compared with it must be squared too: points 3 and 4 units apart on two axes give 25, not 5.
float SqrDistance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Steps the collector's body straight toward `target`, never past it.
void MoveTowards(const hm::engine::Ref<SceneObject>& body, glm::vec3 target, float maxStep) {
    SceneObject* object = body.Get();
    if (object == nullptr) return;
    hm::engine::Transform& transform = object->GetTransform();
    const glm::vec3 from = transform.Position();
    const glm::vec3 delta = target - from;
    const float length = glm::length(delta);
    // From 5 units away a step of 2 leaves 3 to go; from 1.5 units away the same step lands
    // exactly on the target. Taking the target directly also keeps a zero length out of the
    // division.
    transform.SetPosition(length <= maxStep || length == 0.0f ? target : from + delta / length * maxStep);
}

std::unique_ptr<GraveyardFilter> MakeGraveyardFilter(hm::ecs::World& world) {
    return std::make_unique<GraveyardFilter>(Skerrow::SkerrowExtensions::FilterSingleton<GraveyardSpawnPointComponent>(world));
}

}  // namespace

// ---- BoneCollectorLifetimeSystem ----

BoneCollectorLifetimeSystem::BoneCollectorLifetimeSystem() = default;
BoneCollectorLifetimeSystem::BoneCollectorLifetimeSystem(Setup setup) : setup_(std::move(setup)) {}
BoneCollectorLifetimeSystem::~BoneCollectorLifetimeSystem() = default;

void BoneCollectorLifetimeSystem::ReadFields(hm::engine::AssetReader& reader) {
    using namespace Skerrow::Globals;
    setup_.locationKey = &ScriptableGlobal<GlobalVariableString>::Read(reader, "locationKey");
    setup_.boneCollectorCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "boneCollectorCount");
    setup_.extraBoneProbability = &ScriptableGlobal<GlobalVariableFloat>::Read(reader, "extraBoneProbability");
    setup_.currencyAddEvent = &ScriptableGlobal<Currencies::CurrencyAddEvent>::Read(reader, "currencyAddEvent");
    // Only the name is kept here; OnAwake loads the template.
    prefabName_ = reader.String("boneCollectorPrefab", "");
}

void BoneCollectorLifetimeSystem::OnAwake() {
    hm::engine::Engine& engine = hm::engine::Engine::Instance();
    // A template handed over in the Setup takes precedence over the name read from the asset.
    if (!setup_.boneCollectorPrefab && !prefabName_.empty())
        setup_.boneCollectorPrefab = engine.GetAssets().Load<hm::engine::SceneTemplate>(prefabName_);
    // Read once, so payouts on removal keep the key of the location that was set at this moment.
    bonesKey_ = LocationBonesKey(World(), setup_.locationKey->Value());
    SceneObject& root = engine.Scenes().CreateObject(kRuntimeRootName);
    // The root outlives scene changes, so Dispose has to destroy it explicitly.
    engine.Scenes().DontDestroyOnLoad(root);
    root_ = &root;
    collectors_ = &World().With<BoneCollectorComponent>().Build();
    graveyard_ = MakeGraveyardFilter(World());
}

// Brings the number of collectors to the target within one update: with 2 alive and a target of 5
// it spawns three, with 5 alive and a target of 2 it removes three. The count is carried by hand
// because the filter is read only once.
void BoneCollectorLifetimeSystem::OnUpdate(float) {
    const int target = setup_.boneCollectorCount->Value();
    int count = static_cast<int>(collectors_->Count());
    if (count > target) {
        // Filter membership holds still while removing, so the walk sees every collector once.
        for (hm::ecs::Entity collector : *collectors_) {
            if (count <= target) break;
            Remove(collector);
            --count;
        }
    }
    for (; count < target; ++count) Spawn();
}

// Creates the entity even when there is no template. Such a collector has no body and no text, and
// the helpers above accept the empty reference.
void BoneCollectorLifetimeSystem::Spawn() {
    const GraveyardSpawnPointComponent* graveyard = nullptr;
    if (hm::ecs::Entity entity = graveyard_->Entity(); !entity.IsNull())
        graveyard = &entity.Get<GraveyardSpawnPointComponent>();
    // Without a graveyard or its point the collector starts at the origin, the same place WalkHome
    // uses as home in that case.
    const glm::vec3 at = graveyard ? PositionOf(graveyard->boneCollectorSpawnPoint) : glm::vec3(0.0f);
    SceneObject* body = nullptr;
    if (setup_.boneCollectorPrefab) {
        SceneObject* root = root_.Get();
        body = &SceneObjectPool::Instantiate(setup_.boneCollectorPrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             root ? &root->GetTransform() : nullptr);
    }
    hm::ecs::Entity collector = World().CreateEntity();
    collector.Add<BoneCollectorComponent>(BoneCollectorComponent{.body = body, .boneAmount = BigDouble::Zero});
    collector.Add<BoneCollectorRenderComponent>(BoneCollectorRenderComponent{
        .amountText = body ? body->GetComponentInChildren<hm::engine::WorldText>() : nullptr,
        .lastAmount = BigDouble(-1.0)});
    // A new collector waits until ReserveNext sends it to a pile.
    collector.Add<Fsm::Inactive>();
}

// Pays out what the collector carries before the entity goes, so lowering the count loses no
// bones. A pile it had reserved keeps the reservation until ClearStaleReservations finds the owner
// dead.
void BoneCollectorLifetimeSystem::Remove(hm::ecs::Entity collector) {
    const BoneCollectorComponent& component = collector.Get<BoneCollectorComponent>();
    // Read before the body is given back, because the event below still needs the place.
    const glm::vec3 position = PositionOf(component.body);
    if (component.body.Get()) SceneObjectPool::Destroy(component.body);
    if (component.boneAmount > BigDouble::Zero) {
        // The probability is a percentage. At 25, a draw of 0.2 gives 20, which is below it, so a
        // load of 7 is paid as 8; a draw of 0.6 pays the plain 7. An empty collector reaches
        // neither the draw nor the event.
        const bool extra = hm::core::Rng().Value() * 100.0f < setup_.extraBoneProbability->Value();
        setup_.currencyAddEvent->NextFrame({.currencyKey = bonesKey_,
                                            .amount = extra ? component.boneAmount + BigDouble(1.0) : component.boneAmount,
                                            .position = position,
                                            .showEffect = false,
                                            .sourceType = Currencies::CurrencyAddSourceType::Default,
                                            .fromNormalGameplay = true,
                                            .allowOverflow = false});
    }
    collector.Destroy();
}

void BoneCollectorLifetimeSystem::Dispose() {
    if (collectors_ != nullptr && hm::engine::Engine::Current() != nullptr) {
        // Works on a copy, so destroying entities cannot disturb the walk, and checks each one
        // again before removing it.
        std::vector<hm::ecs::Entity> all(collectors_->begin(), collectors_->end());
        for (hm::ecs::Entity collector : all)
            if (collector.IsAlive()) Remove(collector);
    }
    SceneObject* root = root_.Get();
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    // Comes after the removals, so that bodies placed under the root have already been given back
    // to the pool.
    if (root && engine) engine->Scenes().Destroy(*root);
    root_.Reset();
}

// ---- BoneCollectorCollectSystem ----

BoneCollectorCollectSystem::BoneCollectorCollectSystem() = default;
BoneCollectorCollectSystem::BoneCollectorCollectSystem(Setup setup) : setup_(setup) {}
BoneCollectorCollectSystem::~BoneCollectorCollectSystem() = default;

void BoneCollectorCollectSystem::ReadFields(hm::engine::AssetReader& reader) {
    using namespace Skerrow::Globals;
    setup_.locationKey = &ScriptableGlobal<GlobalVariableString>::Read(reader, "locationKey");
    setup_.boneCollectorCapacity = &ScriptableGlobal<GlobalVariableBigDouble>::Read(reader, "boneCollectorCapacity");
    setup_.levelCompleted = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelCompleted");
    setup_.currencyAddEvent = &ScriptableGlobal<Currencies::CurrencyAddEvent>::Read(reader, "currencyAddEvent");
}

void BoneCollectorCollectSystem::OnAwake() {
    hm::ecs::World& world = World();
    // A pile marked as destroyed drops out of both pile filters, so it can no longer be reserved
    // even while its entity still exists.
    hm::ecs::Filter& piles = world.With<BoneComponent>().Without<BoneDestroyedMarker>().Build();
    unreserved_ = &piles.Without<BoneReservedComponent>().Build();
    reserved_ = &piles.With<BoneReservedComponent>().Build();
    hm::ecs::Filter& collectors = world.With<BoneCollectorComponent>().Build();
    inactive_ = &collectors.With<Fsm::Inactive>().Build();
    free_ = &collectors.With<Fsm::Free>().Build();
    busy_ = &collectors.With<Fsm::Busy>().Build();
    full_ = &collectors.With<Fsm::Full>().Build();
    // The permitted moves form a loop: Inactive to Busy, Busy to Free or Full, Free to Busy or
    // Full, and Full to Inactive. A new transition has to be declared here as well as requested by
    // an event component.
    fsm_.emplace(collectors, [](hm::ecs::Entity) {});
    // The event's pile id and position move into the Busy state, which is where WalkToPiles reads
    // them.
    fsm_->AtState<Fsm::Inactive>().Transition<Became::BecameBusy, Fsm::Busy>(
        [](Became::BecameBusy& e) { return Fsm::Busy{.boneEntity = e.boneEntity, .bonePosition = e.bonePosition}; });
    fsm_->AtState<Fsm::Busy>()
        .Transition<Became::BecameFree, Fsm::Free>([](Became::BecameFree&) { return Fsm::Free{}; })
        .Transition<Became::BecameFull, Fsm::Full>([](Became::BecameFull&) { return Fsm::Full{}; });
    // Free is a stop between two piles: the collector either gets another one or heads home with
    // what it has.
    fsm_->AtState<Fsm::Free>()
        .Transition<Became::BecameFull, Fsm::Full>([](Became::BecameFull&) { return Fsm::Full{}; })
        .Transition<Became::BecameBusy, Fsm::Busy>(
            [](Became::BecameBusy& e) { return Fsm::Busy{.boneEntity = e.boneEntity, .bonePosition = e.bonePosition}; });
    fsm_->AtState<Fsm::Full>().Transition<Became::BecameInactive, Fsm::Inactive>(
        [](Became::BecameInactive&) { return Fsm::Inactive{}; });
    bonesKey_ = LocationBonesKey(world, setup_.locationKey->Value());
    graveyard_ = MakeGraveyardFilter(world);
}

// The order matters. Execute turns the events of the last update into states, and Refresh brings
// the filters in line, so the walks below see each collector in its new state. Events added by
// those walks wait for the next update.
void BoneCollectorCollectSystem::OnUpdate(float deltaTime) {
    fsm_->Execute();
    World().Refresh();
    ClearStaleReservations();
    WalkHome(deltaTime);
    WalkToPiles(deltaTime);
    ReserveNext();
}

// Frees piles whose collector was removed on the way; otherwise they would stay reserved for an
// entity that no longer exists. A freed pile appears among the unreserved ones after the next
// refresh.
void BoneCollectorCollectSystem::ClearStaleReservations() {
    hm::ecs::World& world = World();
    for (hm::ecs::Entity pile : *reserved_)
        if (!world.IsAlive(pile.Get<BoneReservedComponent>().boneCollectorEntity)) pile.Remove<BoneReservedComponent>();
}

// Full means heading home, not necessarily loaded to capacity, because ReserveNext also sets it
// when no further pile can be reserved.
void BoneCollectorCollectSystem::WalkHome(float deltaTime) {
    if (full_->IsEmpty()) return;
    // Without a graveyard there is no collector point: home is where collectors spawn then.
    const glm::vec3 home = Home(*graveyard_).value_or(glm::vec3(0.0f));
    for (hm::ecs::Entity collector : *full_) {
        BoneCollectorComponent& component = collector.Get<BoneCollectorComponent>();
        const glm::vec3 position = PositionOf(component.body);
        // Arrival is tested before moving, so a collector that reaches home in one update hands in
        // during the next.
        if (SqrDistance(position, home) < kArrivalSqrDistance) {
            setup_.currencyAddEvent->NextFrame({.currencyKey = bonesKey_,
                                                .amount = component.boneAmount,
                                                .position = position,
                                                .showEffect = true,
                                                .sourceType = Currencies::CurrencyAddSourceType::Default,
                                                .fromNormalGameplay = true,
                                                .allowOverflow = false});
            // The load is cleared together with the payout. The collector stays in this filter
            // until the next update, where Execute makes it Inactive before WalkHome runs, so one
            // load is not paid twice.
            component.boneAmount = BigDouble::Zero;
            collector.Add<Became::BecameInactive>();
        } else {
            MoveTowards(component.body, home, BoneCollectorMoveSpeed * deltaTime);
        }
    }
}

void BoneCollectorCollectSystem::WalkToPiles(float deltaTime) {
    hm::ecs::World& world = World();
    const BigDouble& capacity = setup_.boneCollectorCapacity->Value();
    for (hm::ecs::Entity collector : *busy_) {
        const Fsm::Busy& busy = collector.Get<Fsm::Busy>();
        hm::ecs::Entity pile;
        // The pile can disappear while the collector is under way. It then keeps its load and
        // becomes Free, to look for another pile from where it stands.
        if (!world.TryGetEntity(busy.boneEntity, pile)) {
            collector.Add<Became::BecameFree>();
            continue;
        }
        BoneCollectorComponent& component = collector.Get<BoneCollectorComponent>();
        // The walk aims at the position stored with the reservation, not at the pile's current
        // one.
        if (SqrDistance(PositionOf(component.body), busy.bonePosition) >= kArrivalSqrDistance) {
            MoveTowards(component.body, busy.bonePosition, BoneCollectorMoveSpeed * deltaTime);
            continue;
        }
        BoneComponent& bones = pile.Get<BoneComponent>();
        // Takes the smaller of the free room and the pile. With capacity 10, a load of 7 and a
        // pile of 5 it takes 3 and leaves 2. If the capacity has dropped below the load, the room
        // is held at 0, so no bones flow back into the pile.
        const BigDouble take = BigDouble::Min(BigDouble::Max(BigDouble::Zero, capacity - component.boneAmount), bones.amount);
        component.boneAmount += take;
        bones.amount -= take;
        // Given up even when bones are left, so that any collector can reserve the rest.
        if (pile.Has<BoneReservedComponent>()) pile.Remove<BoneReservedComponent>();
        // An emptied pile is only marked here, not destroyed. The test avoids adding a marker that
        // is already there.
        if (bones.amount <= BigDouble::Zero && !pile.Has<BoneDestroyedMarker>()) pile.Add<BoneDestroyedMarker>();
        // The comparison also covers a load above a lowered capacity, which sends the collector
        // home.
        if (component.boneAmount >= capacity)
            collector.Add<Became::BecameFull>();
        else
            collector.Add<Became::BecameFree>();
    }
}

// At most one pile is reserved per update. Free collectors come first, and those that get nothing
// before one succeeds are sent home. Waiting collectors get their turn only when no Free one
// reserved a pile, so they leave the graveyard one at a time.
void BoneCollectorCollectSystem::ReserveNext() {
    for (hm::ecs::Entity collector : *free_) {
        if (TryReserveNearest(collector)) return;
        collector.Add<Became::BecameFull>();
    }
    hm::ecs::Entity first = inactive_->First();
    if (!first.IsNull()) TryReserveNearest(first);
}

// On success both sides are tied together: the pile gets the reservation and the collector the
// event that makes it Busy. On failure neither is touched, and the caller decides what follows.
bool BoneCollectorCollectSystem::TryReserveNearest(hm::ecs::Entity collector) {
    // After the level is completed no new pile is given out, so Free collectors go home and
    // Inactive ones stay where they are.
    if (setup_.levelCompleted->Value()) return false;
    const glm::vec3 from = PositionOf(collector.Get<BoneCollectorComponent>().body);
    hm::ecs::Entity nearest;
    glm::vec3 nearestPosition{0.0f};
    // Starting from infinity lets the first usable pile win whatever its distance.
    float best = std::numeric_limits<float>::infinity();
    for (hm::ecs::Entity pile : *unreserved_) {
        // Reserved earlier in this frame (membership holds until the next refresh).
        if (pile.Has<BoneReservedComponent>()) continue;
        const SceneObject* body = pile.Get<BoneComponent>().body.Get();
        if (body == nullptr) continue;  // nowhere to walk to
        const glm::vec3 position = body->GetTransform().Position();
        const float distance = SqrDistance(from, position);
        if (distance <= best) {  // on a tie the later pile wins
            best = distance;
            nearest = pile;
            nearestPosition = position;
        }
    }
    if (nearest.IsNull()) return false;
    // The owner's id is what ClearStaleReservations later checks to see whether the collector
    // still lives.
    nearest.Add<BoneReservedComponent>(BoneReservedComponent{.boneCollectorEntity = collector.ID()});
    // The position is copied into the event, so the collector walks to where the pile stood at
    // this moment.
    collector.Add<Became::BecameBusy>(Became::BecameBusy{.boneEntity = nearest.ID(), .bonePosition = nearestPosition});
    return true;
}

// ---- BoneCollectorRenderSystem ----

void BoneCollectorRenderSystem::OnAwake() {
    collectors_ = &World().With<BoneCollectorComponent, BoneCollectorRenderComponent>().Build();
}

void BoneCollectorRenderSystem::OnUpdate(float) {
    for (hm::ecs::Entity collector : *collectors_) {
        const BigDouble& load = collector.Get<BoneCollectorComponent>().boneAmount;
        BoneCollectorRenderComponent& render = collector.Get<BoneCollectorRenderComponent>();
        // The number is formatted only when the load has changed. The initial -1 differs from an
        // empty load, so a new collector shows its zero at once.
        if (render.lastAmount == load) continue;
        render.lastAmount = load;
        if (hm::engine::WorldText* text = render.amountText.Get()) text->SetText(Skerrow::Numeric::BigString::ToString(load));
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones
