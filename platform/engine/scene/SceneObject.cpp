/*
 * Keeps the tree of scene objects consistent: a node owns its children and components through
 * unique pointers and points back to its parent and scene without owning them. Changes of active
 * state and new components are reported to the scene's Lifecycle, when there is one. DetachChild
 * and AttachChild relink nodes and mark transforms stale but send no callbacks;
 * Transform::SetParent does that around them.
 */
#include "platform/engine/scene/SceneObject.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Scene.h"

namespace hm::engine {

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject::SceneObject(std::string name) : Object(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the flag changes. Under an inactive parent both readings are false, so the flag
    // is stored but no callback is sent.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    const bool now = ActiveInHierarchy();
    Lifecycle* life = LiveLifecycle();
    if (!life || was == now) return;
    if (now)
        life->ObjectActivated(*this);
    else
        life->ObjectDeactivated(*this);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        throw core::ArgumentOutOfRangeException("Layer " + std::to_string(layer) + " of '" + Name() +
                                                "' is outside 0..31");
    layer_ = layer;
    // Setting the same layer again counts too; the counter is shared by all objects.
    ++layerChanges_;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw core::ArgumentNullException("component");
    if (component->object_) throw core::InvalidOperationException("The component already belongs to an object");
    component->object_ = this;
    // Taken before the move, which leaves `component` empty.
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (Lifecycle* life = LiveLifecycle(); life && ActiveInHierarchy()) life->ComponentAdded(ref);
    return ref;
}

std::string SceneObject::Path() const {
    std::string path = Name();
    for (const SceneObject* o = parent_; o; o = o->parent_) path = o->Name() + "/" + path;
    return path;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    // A tree shares one scene, so a subtree already in `scene` is done.
    if (scene_ == scene) return;
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

Lifecycle* SceneObject::LiveLifecycle() const { return scene_ ? scene_->lifecycle_ : nullptr; }

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    // From the back: the child attached last (a pooled copy) is the one most often taken out.
    auto it = std::find_if(children_.rbegin(), children_.rend(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.rend()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    // A reverse iterator's base() is one past its element, hence the extra step: for the last of 3
    // children, next(it).base() is index 2.
    children_.erase(std::next(it).base());
    // `scene_` stays set: Transform::SetParent still reads it after detaching, to make the object
    // a root.
    out->parent_ = nullptr;
    out->transform_.Invalidate();
    return out;
}

void SceneObject::AttachChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->transform_.Invalidate();
    child->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
}

}  // namespace hm::engine
