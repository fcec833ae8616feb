/*
 * Turns published spawn requests into pooled scene objects, each paired with an entity, and takes
 * the surplus off again. The systems hold no pointers to one another: they meet through the
 * components on the pile entities, and spawning and trimming read the same event batch. Trimming
 * takes two steps, a marker first and the removal in another system, which sees the marker only
 * once the filters have refreshed. OnAwake has to run before any update, since it sets the filters
 * and the currency that the updates use unchecked.
 */
#include "battle/field/bones/BonePileSystems.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "battle/field/bones/BoneComponent.h"
#include "battle/field/bones/BoneMarkers.h"
#include "battle/field/bones/BonesLocation.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/pools/SceneObjectPool.h"
#include "meta/economy/CurrenciesModel.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones {

using Components::BoneComponent;
using Components::BoneDestroyedMarker;
using Components::BoneReservedComponent;
using hm::engine::SceneObject;
using Skerrow::Globals::ScriptableGlobal;
using Velloran::Pools::SceneObjectPool;

// ---- BoneSpawnSystem ----

void BoneSpawnSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.currencies = Velloran::Install::ReadReference<Currencies::CurrenciesModel>(reader, "currencies");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
    setup_.boneSpawnRequestedEvent = &ScriptableGlobal<Events::BoneSpawnRequestedEvent>::Read(reader, "boneSpawnRequestedEvent");
    prefabName_ = reader.String("bonePrefab", "");
}

void BoneSpawnSystem::OnAwake() {
    hm::engine::Engine& engine = hm::engine::Engine::Instance();
    SceneObject& root = engine.Scenes().CreateObject(kRuntimeRootName);
    engine.Scenes().DontDestroyOnLoad(root);
    root_ = &root;
    // A template handed in through Setup wins; the name is loaded only when there is none. With
    // neither, piles are still made, but without a body.
    if (!setup_.bonePrefab && !prefabName_.empty())
        setup_.bonePrefab = engine.GetAssets().Load<hm::engine::SceneTemplate>(prefabName_);
    // Looked up once, so a later change of the location key does not change which currency's
    // visibility gates the spawning.
    bones_ = &setup_.currencies->Get(LocationBonesKey(World(), setup_.locationKey->Value()));
}

void BoneSpawnSystem::OnUpdate(float) {
    if (!setup_.boneSpawnRequestedEvent->IsPublished() || !bones_->Visible()) return;
    hm::ecs::World& world = World();
    SceneObject* root = root_.Get();
    for (const Events::BoneSpawnRequestedEvent::Args& request : setup_.boneSpawnRequestedEvent->BatchedChanges()) {
        const float turn = glm::radians(hm::core::Rng().Range(0.0f, 360.0f));
        const glm::quat rotation = glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f));
        SceneObject* body = nullptr;
        if (setup_.bonePrefab)
            body = &SceneObjectPool::Instantiate(setup_.bonePrefab, request.spawnPoint, rotation,
                                                 root ? &root->GetTransform() : nullptr);
        hm::ecs::Entity pile = world.CreateEntity();
        // The entity is added even when body is null, so the requested amount still lies on the
        // field.
        pile.Add<BoneComponent>(BoneComponent{.body = body, .amount = request.amount});
    }
}

void BoneSpawnSystem::Dispose() {
    // Both are checked, so a second call finds no root and does nothing.
    SceneObject* root = root_.Get();
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (root && engine) engine->Scenes().Destroy(*root);
    root_.Reset();
}

// ---- BoneLimitDestroySystem ----

void BoneLimitDestroySystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.boneSpawnRequestedEvent = &ScriptableGlobal<Events::BoneSpawnRequestedEvent>::Read(reader, "boneSpawnRequestedEvent");
    setup_.bonesLimit = reader.Int("bonesLimit", 100);
}

void BoneLimitDestroySystem::OnAwake() {
    // Reserved piles are left out: they neither count towards the limit nor get trimmed from under
    // the collector walking to them.
    unclaimed_ = &World().With<BoneComponent>().Without<BoneDestroyedMarker>().Without<BoneReservedComponent>().Build();
}

void BoneLimitDestroySystem::OnUpdate(float) {
    if (!setup_.boneSpawnRequestedEvent->IsPublished()) return;
    // A negative limit is raised to 0 before the cast, which would otherwise wrap it to a huge
    // count.
    if (unclaimed_->Count() < static_cast<size_t>(std::max(0, setup_.bonesLimit))) return;
    // With a limit of 100, 100 unclaimed piles and 3 requests mark 3 piles; 99 piles mark none,
    // whatever the batch size. Piles go in filter order, not by amount.
    size_t trim = std::min(setup_.boneSpawnRequestedEvent->BatchedChanges().size(), unclaimed_->Count());
    // Marking takes a pile out of the filter only at the next refresh: the walk sees each once.
    for (hm::ecs::Entity pile : *unclaimed_) {
        if (trim == 0) break;
        pile.Add<BoneDestroyedMarker>();
        --trim;
    }
}

// ---- BoneDestroySystem ----

void BoneDestroySystem::OnAwake() {
    destroyed_ = &World().With<BoneComponent, BoneDestroyedMarker>().Build();
    piles_ = &World().With<BoneComponent>().Without<BoneDestroyedMarker>().Build();
}

void BoneDestroySystem::RemoveAll(hm::ecs::Filter& piles) {
    // Destroying while walking the filter is safe (its membership holds until the next refresh).
    for (hm::ecs::Entity pile : piles) {
        // This refers into the component, so the body goes back to the pool before the entity is
        // destroyed.
        const hm::engine::Ref<SceneObject>& body = pile.Get<BoneComponent>().body;
        if (body.Get()) SceneObjectPool::Destroy(body);
        pile.Destroy();
    }
}

void BoneDestroySystem::OnUpdate(float) { RemoveAll(*destroyed_); }

void BoneDestroySystem::Dispose() {
    // OnAwake sets piles_ last, so when it is set destroyed_ is too.
    if (!piles_) return;
    // Unpaid: the marked piles and the rest (a marker added now would count only after a refresh).
    RemoveAll(*destroyed_);
    // The marker splits the two filters, so no pile is removed twice.
    RemoveAll(*piles_);
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones
