#pragma once
// Runs the component callbacks of live objects (see Component.h for the rules) and keeps the
// lists behind them: components to start, components to update, objects to destroy at the end
// of the frame. The engine owns one and calls the `Run...` steps from its frame phases; scene
// objects call the notifications when they change.

#include <vector>

#include "platform/engine/scene/Ref.h"

namespace hm::engine {

class Component;
class SceneObject;

class Lifecycle {
public:
    Lifecycle() = default;
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // ---- notifications (the object is in a loaded scene)
    // The object (and what below it is active) became active in the hierarchy.
    void ObjectActivated(SceneObject& object);
    // The object (and what below it was active) stopped being active in the hierarchy.
    void ObjectDeactivated(SceneObject& object);
    void ComponentAdded(Component& component);
    void ComponentEnabledChanged(Component& component);

    // ---- destruction
    // Queues the object or component for removal at the end of the frame; repeats are ignored.
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    // OnDisable and OnDestroy for the object and everything below it, then removes it.
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);

    enum class Mouse { Down, Up, UpAsButton };
    // Sends a mouse callback to the enabled components of a live object.
    void SendMouse(SceneObject& object, Mouse which);

    // ---- frame steps
    void RunStartsAndUpdates();
    void RunFixedUpdates();
    void RunLateUpdates();
    void ProcessDestroyQueue();

private:
    struct Entry {
        Ref<Component> component;
        unsigned generation = 0;
    };
    enum class Callback {
        Awake, OnEnable, Start, Update, FixedUpdate, LateUpdate, OnDisable, OnDestroy,
        OnMouseDown, OnMouseUp, OnMouseUpAsButton
    };

    // What the walks in progress (activation, deactivation, destruction, mouse) go through: one
    // stack, since a callback may start a nested walk. Each walk pushes its object, then that
    // object's components and children as they were when it began, and pops them when it ends.
    // Removal clears the entries of what it takes away, so a walk skips them without holding a
    // Ref per entry, and a warm stack costs no allocation.
    struct WalkEntry {
        SceneObject* object = nullptr;
        Component* component = nullptr;
    };
    class Walk;
    void Forget(SceneObject& removed);
    void Forget(Component& removed);

    void Invoke(Component& component, Callback callback);
    // Calls `callback` on the started components of `list`. One whose type has no such callback
    // leaves the list (its `idleBit`), so only the components that do something cost a frame.
    void RunEach(std::vector<Entry>& list, Callback callback, unsigned char idleBit);
    void Prune(std::vector<Entry>& list);
    void Track(std::vector<Entry>& list, Component& component, unsigned generation, bool mayReuse);
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void CallOnDestroy(SceneObject& object);
    void Remove(SceneObject& object);
    bool Current(const Entry& entry) const;

    std::vector<Entry> toStart_;
    std::vector<Entry> starting_;  // the starts being run
    // The components to call each frame (or fixed step), in the order they were enabled.
    std::vector<Entry> updating_;
    std::vector<Entry> fixedUpdating_;
    std::vector<Entry> lateUpdating_;
    int updatingLoops_ = 0;  // loops over those lists in progress; entries stay put meanwhile
    bool pruneDue_ = false;  // an entry went stale since the lists were last swept
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<SceneObject>> destroyingObjects_;  // the queues being worked through
    std::vector<Ref<Component>> destroyingComponents_;
    bool destroying_ = false;
    std::vector<WalkEntry> walk_;
};

}  // namespace hm::engine
