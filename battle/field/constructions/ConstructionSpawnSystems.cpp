/*
 * Carries constructions from table rows to placed scene objects and keeps their looks current. On
 * waking, the dealing system pairs visible keys with free slots and raises requests through a
 * next-frame event; the spawn system reads them as a batch, instantiates the templates and
 * publishes the placed keys. The select, lock and notification systems then work on the entities
 * that the templates' ConstructionProvider components created. The badge flag is one shared
 * object: the notification system writes it through the entity, and GetNotify reads it through the
 * spawn system's map. Entities whose key is still empty have not been placed, and the look systems
 * allow for them.
 */
#include "battle/field/constructions/ConstructionSpawnSystems.h"

#include <deque>
#include <exception>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneTemplate.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

namespace {

constexpr const char* kTag = "ConstructionSpawnSystem";

using Skerrow::Globals::ScriptableGlobal;
namespace G = Skerrow::Globals;

const ConstructionsModel* ReadConstructions(const hm::engine::AssetReader& reader) {
    const auto* constructions = Velloran::Install::ReadReference<ConstructionsModel>(reader, "constructions");
    if (constructions == nullptr) reader.Fail("constructions", "needs the construction table model");
    return constructions;
}

// Checked on waking as well as while reading the asset, because the Setup constructors accept null
// pointers.
void Require(bool present, const char* system) {
    if (!present) throw hm::core::InvalidOperationException(std::string(system) + " is missing a field of its asset");
}

std::shared_ptr<const hm::engine::SceneTemplate> LoadTemplate(const std::string& name) {
    return hm::engine::Engine::Instance().GetAssets().Load<hm::engine::SceneTemplate>(name);
}

}  // namespace

// ---- Dealing the slots ----

void ConstructionSpawnPointUseSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.constructions = ReadConstructions(reader);
    setup_.constructionSpawnRequestedEvent =
        &ScriptableGlobal<ConstructionSpawnRequestedEvent>::Read(reader, "constructionSpawnRequestedEvent");
}

// All dealing happens here, as OnUpdate is empty: visibility is sampled once, and a slot group
// that appears later is not dealt by this run.
void ConstructionSpawnPointUseSystem::OnAwake() {
    Require(setup_.constructions && setup_.constructionSpawnRequestedEvent, "ConstructionSpawnPointUseSystem");
    // One queue serves all groups. With four visible keys and two groups of three slots, the first
    // group takes keys one to three, the second takes the fourth, and its last two slots get no
    // request.
    std::deque<std::string> keys;
    for (const ConstructionModel* model : setup_.constructions->Values())
        if (model->IsVisible()) keys.push_back(model->Def().key);
    hm::ecs::Filter& groups =
        World().With<ConstructionSpawnPointsComponent>().Without<ConstructionSpawnPointUsedMarker>().Build();
    // Copied because adding the used marker below takes the group out of this very filter while
    // the loop runs.
    const std::vector<hm::ecs::Entity> pending(groups.begin(), groups.end());
    for (hm::ecs::Entity group : pending) {
        for (const auto& slot : group.Get<ConstructionSpawnPointsComponent>().vantorTransforms) {
            if (keys.empty()) break;
            hm::engine::SceneObject* object = slot.Get();
            // A slot whose object is gone uses up no key; the next slot gets it.
            if (object == nullptr) continue;
            // Position and rotation are captured now, while the slot object travels along so that
            // Place can switch it on or off.
            setup_.constructionSpawnRequestedEvent->NextFrame({.constructionType = keys.front(),
                                                               .spawnPoint = object->GetTransform().Position(),
                                                               .rotation = object->GetTransform().Rotation(),
                                                               .customPrefab = {},
                                                               .spawnPointObject = object});
            keys.pop_front();
        }
        // Marked even when the keys ran out before this group, so its empty slots are not dealt on
        // a later start either.
        group.Add<ConstructionSpawnPointUsedMarker>();
    }
}

// ---- Placing ----

void ConstructionSpawnSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.constructions = ReadConstructions(reader);
    setup_.constructionSpawnRequestedEvent =
        &ScriptableGlobal<ConstructionSpawnRequestedEvent>::Read(reader, "constructionSpawnRequestedEvent");
    setup_.activeConstructionKeys = &ScriptableGlobal<G::GlobalVariableListString>::Read(reader, "activeConstructionKeys");
    setup_.constructionContext = Velloran::Install::ReadReference<ConstructionContext>(reader, "constructionContext");
    if (setup_.constructionContext == nullptr) reader.Fail("constructionContext", "needs the construction context");
}

void ConstructionSpawnSystem::OnAwake() {
    Require(setup_.constructions && setup_.constructionSpawnRequestedEvent && setup_.activeConstructionKeys &&
                setup_.constructionContext,
            "ConstructionSpawnSystem");
    constructionsFilter_ = &World().With<ConstructionComponent>().Build();
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::SceneObject& root = scenes.CreateObject(kRootName);
    // The root outlives scene changes, so it stays until Dispose destroys it.
    scenes.DontDestroyOnLoad(root);
    root_ = &root;
    constructionsDict_.clear();
}

void ConstructionSpawnSystem::OnUpdate(float) {
    const auto& batch = setup_.constructionSpawnRequestedEvent->BatchedChanges();
    // An idle frame leaves the published key list untouched.
    if (batch.empty()) return;
    for (const ConstructionSpawnRequestedEvent::Args& request : batch) {
        try {
            Place(request);
        } catch (const std::exception& error) {
            // One broken row must not leave the rest of the city unbuilt.
            hm::core::Log::Error(kTag, "Construction '" + request.constructionType + "' was not placed: " + error.what());
        }
    }
    // Brings the filter up to date with the entities that Place has just created, before their
    // keys are collected.
    World().Refresh();
    std::vector<std::string> keys;
    // The list is rebuilt from the entities rather than the map, so a key placed twice appears
    // twice here, though the map holds it once.
    for (hm::ecs::Entity entity : *constructionsFilter_) keys.push_back(entity.Get<ConstructionComponent>().constructionType);
    setup_.activeConstructionKeys->SetValue(std::move(keys));
}

// Steps that can fail throw, and OnUpdate logs the failure and goes on with the next request. A
// hidden row or one without a template is a plain return instead.
void ConstructionSpawnSystem::Place(const ConstructionSpawnRequestedEvent::Args& request) {
    const ConstructionModel& model = setup_.constructions->Get(request.constructionType);
    // Set before the early returns, so a hidden construction also switches its slot off.
    if (hm::engine::SceneObject* slot = request.spawnPointObject.Get()) slot->SetActive(model.IsVisible());
    if (!model.IsVisible()) return;
    const std::string& templateName = !request.customPrefab.empty() ? request.customPrefab : model.ConstructionPrefab();
    if (templateName.empty()) return;
    // Without a rotation in the request the construction gets a random turn about the vertical
    // axis; a draw of 90 is a quarter turn. Dealt slots pass their own rotation and skip the draw.
    const glm::quat rotation = request.rotation.value_or(
        glm::angleAxis(glm::radians(hm::core::Rng().Range(0.0f, 360.0f)), glm::vec3(0.0f, 1.0f, 0.0f)));
    hm::engine::SceneObject* root = root_.Get();
    hm::engine::SceneObject& construction = Velloran::Pools::SceneObjectPool::Instantiate(
        LoadTemplate(templateName), request.spawnPoint, rotation, root ? &root->GetTransform() : nullptr);
    // Inactive children are searched too. The provider must already hold a live entity at this
    // point, since the fields below are written into its component; the exception covers that case
    // as well as a missing provider.
    ConstructionProvider* provider = construction.GetComponentInChildren<ConstructionProvider>(true);
    if (provider == nullptr || provider->Entity().IsNull() || !provider->Entity().IsAlive())
        throw hm::core::InvalidOperationException("Construction template '" + templateName +
                                                  "' has no ConstructionProvider");
    ConstructionComponent& component = provider->Entity().Get<ConstructionComponent>();
    component.constructionType = request.constructionType;
    // The info object is a child of the construction, at the same point and rotation, so it moves
    // and goes with it. With no info template named, the anchor getters answer zero for this key.
    if (const std::string& info = setup_.constructionContext->InfoPrefab(); !info.empty()) {
        hm::engine::SceneObject& anchor = Velloran::Pools::SceneObjectPool::Instantiate(
            LoadTemplate(info), request.spawnPoint, rotation, &construction.GetTransform());
        component.constructionInfo = anchor.GetComponentInChildren<ConstructionInfo>(true);
    }
    // Must come before the map copy below: copying the component copies the shared pointer, so the
    // entity and the map see the same flag. A flag made later would reach only the entity.
    component.notification = std::make_shared<Skerrow::InlineVariable<bool>>(false);
    // try_emplace leaves an existing key alone. A second placement still stands in the scene, but
    // the anchors and GetNotify keep answering for the first.
    constructionsDict_.try_emplace(request.constructionType, component);
}

// Destroying the root takes the constructions parented under it along. The published list is
// emptied too, so its readers do not keep keys of a city that is gone.
void ConstructionSpawnSystem::Dispose() {
    if (hm::engine::SceneObject* root = root_.Get()) hm::engine::Engine::Instance().Scenes().Destroy(*root);
    root_.Reset();
    constructionsDict_.clear();
    if (setup_.activeConstructionKeys) setup_.activeConstructionKeys->SetValue({});
}

// The member pointer picks which anchor to read, so the three getters share one lookup. The
// position is read from the scene on each call and follows a moved object. Zero also stands for
// "not found", so a caller cannot tell it from an anchor at the origin.
glm::vec3 ConstructionSpawnSystem::AnchorPosition(
    std::string_view key, hm::engine::Ref<hm::engine::SceneObject> ConstructionInfo::*anchor) const {
    const auto found = constructionsDict_.find(std::string(key));
    if (found == constructionsDict_.end()) return glm::vec3(0.0f);
    const ConstructionInfo* info = found->second.constructionInfo.Get();
    const hm::engine::SceneObject* object = info ? (info->*anchor).Get() : nullptr;
    return object ? object->GetTransform().Position() : glm::vec3(0.0f);
}

glm::vec3 ConstructionSpawnSystem::GetNamePosition(std::string_view key) const {
    return AnchorPosition(key, &ConstructionInfo::nameTransform);
}

glm::vec3 ConstructionSpawnSystem::GetLockPosition(std::string_view key) const {
    return AnchorPosition(key, &ConstructionInfo::lockTransform);
}

glm::vec3 ConstructionSpawnSystem::GetProgressPosition(std::string_view key) const {
    return AnchorPosition(key, &ConstructionInfo::progressTransform);
}

// Reads the shared flag, so the answer is as fresh as the last ConstructionNotificationSystem
// update; a new placement starts at false.
bool ConstructionSpawnSystem::GetNotify(std::string_view key) const {
    const auto found = constructionsDict_.find(std::string(key));
    if (found == constructionsDict_.end() || !found->second.notification) return false;
    return found->second.notification->Value();
}

// ---- Taps ----

void ConstructionSelectSystem::OnAwake() {
    selectedFilter_ = &World().With<ConstructionComponent, ConstructionSelectedMarker>().Build();
}

void ConstructionSelectSystem::OnUpdate(float) {
    // Copied because removing the marker changes the filter being walked.
    const std::vector<hm::ecs::Entity> selected(selectedFilter_->begin(), selectedFilter_->end());
    for (hm::ecs::Entity entity : selected) {
        if (SelectConstruction) SelectConstruction(entity.Get<ConstructionComponent>().constructionType);
        // Removed even when no callback is set, so a tap made before then is dropped rather than
        // delivered later.
        entity.Remove<ConstructionSelectedMarker>();
    }
}

// ---- Looks ----

void ConstructionEntitiesSystem::ReadFields(hm::engine::AssetReader& reader) {
    constructions_ = ReadConstructions(reader);
}

void ConstructionEntitiesSystem::OnAwake() {
    // Shared by the derived systems, so the message uses the asset's name, or a general phrase
    // when it has none.
    Require(constructions_ != nullptr, Name().empty() ? "A construction system" : Name().c_str());
    constructionsFilter_ = &World().With<ConstructionComponent>().Build();
}

void ConstructionLockSystem::OnUpdate(float) {
    for (hm::ecs::Entity entity : *constructionsFilter_) {
        const ConstructionComponent& component = entity.Get<ConstructionComponent>();
        // An entity whose provider woke outside Place has no key yet, and there is no row to look
        // up for it.
        if (component.constructionType.empty()) continue;
        const ConstructionModel& model = constructions_->Get(component.constructionType);
        // The level lock shows only on a construction not yet built: rank 0 with the lock gets the
        // locked material, while rank 2 keeps the unlocked one even if its next level is locked.
        const bool locked = model.Rank() <= 0 && model.IsConstructionLevelLocked();
        const std::shared_ptr<const hm::engine::Material>& material = locked ? component.lockMaterial : component.unlockMaterial;
        // Compared first, so the material is set only when the state changes, although this runs
        // every frame.
        for (const auto& renderer : component.renderers)
            if (hm::engine::Renderer* r = renderer.Get(); r && r->SharedMaterial() != material) r->SetSharedMaterial(material);
    }
}

void ConstructionNotificationSystem::OnUpdate(float) {
    for (hm::ecs::Entity entity : *constructionsFilter_) {
        const ConstructionComponent& component = entity.Get<ConstructionComponent>();
        // Starts at false, so an entity without a key has its badge lowered rather than left as it
        // was.
        bool notify = false;
        if (!component.constructionType.empty()) {
            const ConstructionModel& model = constructions_->Get(component.constructionType);
            // All three must hold: a construction that could begin its next rank still shows no
            // badge while it is building or level-locked.
            notify = !model.IsConstructionLevelLocked() && !model.IsBuilding() && model.CanBeginConstruction(false);
        }
        // The flag is null until Place gives one, and it is written only when the value differs,
        // so an unchanged badge causes no write.
        if (component.notification && component.notification->Value() != notify) component.notification->SetValue(notify);
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Construction
