#pragma once
// A component: behaviour or data attached to one scene object.
//
// Callbacks, called by the engine on the main thread (override what you need):
// - Awake: once, when the object is first active in a loaded scene (also when the component
//   itself is disabled);
// - OnEnable / OnDisable: each time the component becomes, or stops being, enabled on an object
//   that is active in a loaded scene (OnDisable also before destruction);
// - Start: once, before the first Update, at the next Update phase after the first OnEnable;
// - Update, LateUpdate: every frame while enabled and active, once started;
// - FixedUpdate: every fixed step while enabled and active, once started;
// - OnDestroy: once, when the component or its object is destroyed, if Awake ran;
// - OnMouseDown / OnMouseUp / OnMouseUpAsButton: the left mouse button went down on the object's
//   collider (seen through the main camera), went up after that, or went up over the same
//   collider it went down on (enabled components only).
// On a new object or a loaded scene, each component gets Awake then OnEnable before the next
// component does; objects go parent first. An exception from a callback is logged and the
// engine goes on.
// A type that overrides none of Update, FixedUpdate and LateUpdate stays off the engine's
// per-frame lists when it is added through `AddComponent<T>` or a registered factory (most of a
// battle's components are data: renderers, colliders, bodies), so a frame costs nothing for it.
// `Load` reads the component's fields from a scene or template asset; it must only read fields
// (nothing else of the engine exists for the object yet).

#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/scene/Object.h"

namespace hm::engine {

class SceneObject;
class Transform;
class ComponentReader;
class Lifecycle;

class Component : public Object {
public:
    Component() = default;

    SceneObject& GetSceneObject() const { return *object_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in a loaded scene, and OnEnable has run.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyRequested() const { return destroyRequested_; }

    // The name this component type was registered under (or its C++ name when unregistered).
    const std::string& TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Reads the fields of an asset's component entry; see the header comment.
    virtual void Load(ComponentReader& reader);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

private:
    friend class Lifecycle;
    friend class SceneObject;
    friend struct FrameCallbacks;

    SceneObject* object_ = nullptr;
    friend class ComponentRegistry;
    friend class ObjectBuilder;
    mutable std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;  // OnDestroy ran
    bool frameCallbacks_ = true;  // may override Update, FixedUpdate or LateUpdate
    unsigned updateGeneration_ = 0;
};

// Whether a component type overrides a per-frame callback. Un-overridden, `&T::Update` names
// Component's own (reachable here as a friend); an override is either of T's type or, being
// protected in T, out of reach, and both count as overriding.
struct FrameCallbacks {
    template <class T>
    static constexpr bool Overridden() {
        using Own = void (Component::*)();
        if constexpr (requires {
                          &T::Update;
                          &T::FixedUpdate;
                          &T::LateUpdate;
                      })
            return !(std::is_same_v<decltype(&T::Update), Own> && std::is_same_v<decltype(&T::FixedUpdate), Own> &&
                     std::is_same_v<decltype(&T::LateUpdate), Own>);
        else
            return true;
    }
    template <class T>
    static void Mark(T& component) {
        component.frameCallbacks_ = Overridden<T>();
    }
};

}  // namespace hm::engine
