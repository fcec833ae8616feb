/*
 * Turns scene data into entities of the default world, one per provider, and removes them again
 * with the provider. Load only records what the asset gave and which keys were present; Awake
 * builds the component from that and from the live hierarchy, and then creates the entity.
 * ConstructionSpawnSystem reaches the construction entity through Entity() and fills in its key,
 * info and badge flag. A tap travels as a marker component on the same entity, which
 * ConstructionSelectSystem picks up and removes.
 */
#include "battle/field/constructions/ConstructionComponents.h"

#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

namespace {

// The field is written only inside the callback, through a captured reference, so a key that
// yields no object leaves the Ref as it was.
void BindObject(hm::engine::ComponentReader& reader, std::string_view key, hm::engine::Ref<hm::engine::SceneObject>& target) {
    reader.ObjectRef(key, [&target](hm::engine::SceneObject& object) { target = &object; });
}

// Parent first, then children by index: a root with children A (holding A1) and B gives root, A,
// A1, B. Slots are dealt in this order, so changing the walk moves constructions to other places.
void CollectDepthFirst(hm::engine::Transform& transform, std::vector<hm::engine::Ref<hm::engine::SceneObject>>& out) {
    out.emplace_back(&transform.GetSceneObject());
    for (int i = 0; i < transform.ChildCount(); ++i) CollectDepthFirst(transform.GetChild(i), out);
}

// The object at `path` below the component's own ("" is its own); null when there is none.
hm::engine::SceneObject* Below(const hm::engine::Component& from, const std::string& path) {
    if (path.empty()) return &from.GetSceneObject();
    hm::engine::Transform* found = from.GetTransform().Find(path);
    return found ? &found->GetSceneObject() : nullptr;
}

// Clearing the handle afterwards makes a second call harmless and lets Entity() report null.
void DestroyEntity(hm::ecs::Entity& entity) {
    if (!entity.IsNull() && entity.IsAlive()) entity.Destroy();
    entity = {};
}

}  // namespace

// ---- ConstructionInfo ----

void ConstructionInfo::Load(hm::engine::ComponentReader& reader) {
    BindObject(reader, "nameTransform", nameTransform);
    BindObject(reader, "lockTransform", lockTransform);
    BindObject(reader, "progressTransform", progressTransform);
}

// ---- ConstructionProvider ----

void ConstructionProvider::Load(hm::engine::ComponentReader& reader) {
    // Presence is kept apart from the result, so that Awake falls back to the object's own button
    // only when the key was left out, not when it was given and found nothing.
    buttonGiven_ = reader.Has("colliderButton");
    reader.ComponentRef("colliderButton", colliderButton);
    renderersGiven_ = reader.Has("renderers");
    rendererPaths_ = reader.Strings("renderers");
    defaults_.lockMaterial = reader.OptionalAsset<hm::engine::Material>("lockMaterial");
    defaults_.unlockMaterial = reader.OptionalAsset<hm::engine::Material>("unlockMaterial");
}

void ConstructionProvider::Awake() {
    // Defaults from the provider's own object where the template leaves a field out.
    if (!buttonGiven_) colliderButton = GetSceneObject().GetComponent<Simulation::ColliderButton>();
    ConstructionComponent component = defaults_;
    if (!renderersGiven_)
        for (hm::engine::Renderer* renderer : GetSceneObject().GetComponentsInChildren<hm::engine::Renderer>(true))
            component.renderers.emplace_back(renderer);
    // A path that finds no renderer is logged and skipped; the remaining paths still count.
    for (const std::string& path : rendererPaths_) {
        hm::engine::SceneObject* object = Below(*this, path);
        hm::engine::Renderer* renderer = object ? object->GetComponent<hm::engine::Renderer>() : nullptr;
        if (renderer == nullptr)
            hm::core::Log::Error("ConstructionProvider", "No Renderer at '" + path + "' below '" + GetSceneObject().Path() + "'");
        else
            component.renderers.emplace_back(renderer);
    }
    // The collider comes from the button's object, which may sit elsewhere than the provider;
    // without a button it stays null.
    if (Simulation::ColliderButton* button = colliderButton.Get())
        component.collider = button->GetSceneObject().GetComponent<hm::engine::BoxCollider>();
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Set(std::move(component));
    if (Simulation::ColliderButton* button = colliderButton.Get()) {
        // Connected after the entity exists. The marker check folds several taps into one until
        // ConstructionSelectSystem removes the marker.
        click_ = button->OnClick().Connect([this] {
            if (!entity_.IsNull() && entity_.IsAlive() && !entity_.Has<ConstructionSelectedMarker>())
                entity_.Add<ConstructionSelectedMarker>();
        });
    }
}

void ConstructionProvider::OnDestroy() {
    // The click handler captures this and uses entity_, so it is disconnected before the entity
    // goes.
    click_.Reset();
    DestroyEntity(entity_);
}

// ---- ConstructionSpawnPointsProvider ----

void ConstructionSpawnPointsProvider::Load(hm::engine::ComponentReader& reader) {
    transformsGiven_ = reader.Has("vantorTransforms");
    if (!transformsGiven_) return;
    paths_ = reader.Strings("vantorTransforms");
}

void ConstructionSpawnPointsProvider::Awake() {
    ConstructionSpawnPointsComponent component;
    // Listed paths keep their listed order. Without the key, the provider's own object becomes the
    // first slot, ahead of those below it.
    if (transformsGiven_) {
        for (const std::string& path : paths_) {
            if (hm::engine::SceneObject* slot = Below(*this, path))
                component.vantorTransforms.emplace_back(slot);
            else
                hm::core::Log::Error("ConstructionSpawnPointsProvider",
                                     "No slot at '" + path + "' below '" + GetSceneObject().Path() + "'");
        }
    } else
        CollectDepthFirst(GetTransform(), component.vantorTransforms);
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Set(std::move(component));
}

void ConstructionSpawnPointsProvider::OnDestroy() { DestroyEntity(entity_); }

}  // namespace BWK::Hollowmere::ECS::Code::Construction
