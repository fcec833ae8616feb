/*
 * Resolves the level map's scene references and makes them available to the rest of the game.
 * Loading mostly stores paths and object bindings; the paths are looked up in Awake, relative to
 * the component's own object. LevelMapPoints lists its whole subtree, and LevelMapPointsProvider
 * puts references to such components on an entity in the default world, which it owns until
 * OnDestroy. LevelProvider fills its own level_ data instead.
 */
#include "battle/field/levelmap/LevelMapComponents.h"

#include "platform/core/Log.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

namespace {

// A parent comes before its children and siblings keep their order, so the starting object itself
// is the first entry.
void CollectDepthFirst(hm::engine::Transform& transform, std::vector<hm::engine::Ref<hm::engine::SceneObject>>& out) {
    out.emplace_back(&transform.GetSceneObject());
    for (int i = 0; i < transform.ChildCount(); ++i) CollectDepthFirst(transform.GetChild(i), out);
}

// The component of that type on the object at `path` below `from`; null (and an error naming
// what is missing) when there is none.
template <class T>
T* FindBelow(const hm::engine::Component& from, const std::string& path, const char* what) {
    // A missing object and an object without the component end the same way: an error and null.
    hm::engine::Transform* found = from.GetTransform().Find(path);
    T* component = found ? found->GetSceneObject().GetComponent<T>() : nullptr;
    if (component == nullptr)
        hm::core::Log::Error(what, "No " + std::string(what) + " at '" + path + "' below '" +
                                       from.GetSceneObject().Path() + "'");
    return component;
}

}  // namespace

void LevelMapPoints::Awake() {
    points_.clear();
    CollectDepthFirst(GetTransform(), points_);
}

void LevelMapPointsProvider::Load(hm::engine::ComponentReader& reader) { paths_ = reader.Strings("levelMapPoints"); }

void LevelMapPointsProvider::Awake() {
    LevelMapPointsComponent component;
    // Paths that fail are skipped, so the list may be shorter than paths_; the entity is created
    // even when it is empty.
    for (const std::string& path : paths_)
        if (LevelMapPoints* points = FindBelow<LevelMapPoints>(*this, path, "LevelMapPoints"))
            component.levelMapPoints.emplace_back(points);
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Set(std::move(component));
}

void LevelMapPointsProvider::OnDestroy() {
    // The entity may be unset or already destroyed by now; clearing the handle afterwards makes a
    // second call harmless.
    if (!entity_.IsNull() && entity_.IsAlive()) entity_.Destroy();
    entity_ = {};
}

void LevelProvider::Load(hm::engine::ComponentReader& reader) {
    const auto bind = [&reader](std::string_view key, hm::engine::Ref<hm::engine::SceneObject>& target) {
        // The callback writes to the level_ member itself, not a copy, so this component must
        // still exist when the reader runs it.
        reader.ObjectRef(key, [&target](hm::engine::SceneObject& object) { target = &object; });
    };
    bind("constructionTransform", level_.constructionTransform);
    bind("enemyTransform", level_.enemyTransform);
    bind("dropTransform", level_.dropTransform);
    bind("startLabel", level_.startLabel);
    reader.ComponentRef("level", level_.level);
    enemyPaths_ = reader.Strings("enemyTransforms");
}

// A path without an object is logged and leaves no gap: if the second of three is missing, the
// third spot ends up at index 1.
void LevelProvider::Awake() {
    level_.enemyTransforms.clear();
    for (const std::string& path : enemyPaths_) {
        hm::engine::Transform* found = GetTransform().Find(path);
        if (found == nullptr) {
            hm::core::Log::Error("LevelProvider", "No enemy spot at '" + path + "' below '" + GetSceneObject().Path() + "'");
            continue;
        }
        level_.enemyTransforms.emplace_back(&found->GetSceneObject());
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
