#pragma once
// A scene object: a named node of a scene's tree with a Transform, an active flag, a physics
// layer, a tag and its components.
//
// Objects are made by the engine (`Engine::CreateObject`, `Engine::Instantiate`, scene loads),
// owned by their parent or their scene, and removed by `Engine::Destroy` at the end of the frame.
// An object is active in the hierarchy when it and all its parents are active; only then do its
// components get their callbacks (see Component.h). Detached objects (while a scene or template
// is being built) get no callbacks until they join a loaded scene.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Transform.h"

namespace hm::engine {

class Scene;

class SceneObject final : public Object {
public:
    // A new object that belongs to no scene yet; for scene building and for the engine.
    static std::unique_ptr<SceneObject> CreateDetached(std::string name);
    ~SceneObject() override;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    static constexpr int kLayerCount = 32;
    int Layer() const { return layer_; }
    // Throws core::ArgumentOutOfRangeException outside 0..31.
    void SetLayer(int layer);
    // How many times any object's layer was set after it was built: what keeps a summary of
    // layers (the physics' layers of moving colliders) knows when to look again.
    static std::uint64_t LayerChanges() { return layerChanges_; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    // The scene the object belongs to; nullptr while detached.
    Scene* GetScene() const { return scene_; }
    bool IsDestroyRequested() const { return destroyRequested_; }

    // ---- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        FrameCallbacks::Mark(ref);
        AddComponent(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // On this object or a descendant, depth first; inactive descendants only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // On this object or the nearest parent that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // ---- hierarchy (Transform offers the same with placement rules)
    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    // Path of names from the scene root, e.g. "Battle/Units/Zombie".
    std::string Path() const;

private:
    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    friend class SceneManager;
    friend class ObjectBuilder;
    friend class Component;

    explicit SceneObject(std::string name);

    // A final component type is matched by its exact type, much cheaper than a dynamic_cast.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
        else
            return dynamic_cast<T*>(component);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);
    Lifecycle* LiveLifecycle() const;
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
    void AttachChild(std::unique_ptr<SceneObject> child);

    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_;
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace hm::engine
