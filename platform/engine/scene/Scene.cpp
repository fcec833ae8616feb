/*
 * Keeps a scene's roots in the order they were added and passes ownership of whole trees in and
 * out.
 */
#include "platform/engine/scene/Scene.h"

#include <algorithm>

#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

Scene::Scene(SceneHandle handle, std::string name, std::string assetName)
    : handle_(handle), name_(std::move(name)), assetName_(std::move(assetName)) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    root->transform_.Invalidate();
    root->SetSceneRecursive(this);
    roots_.push_back(std::move(root));
}

// Returns null when `root` is not a root here. The object's own parent and scene fields stay as
// they were; AddRoot resets them.
std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& root) {
    auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.rend()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    // A reverse iterator's base() lies one past its element: for B in [A, B, C], it.base() is
    // index 2 and next(it).base() is 1.
    roots_.erase(std::next(it).base());
    return out;
}

}  // namespace hm::engine
