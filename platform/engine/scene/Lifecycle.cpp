#include "platform/engine/scene/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {
namespace {

const char* CallbackName(int callback) {
    static const char* const kNames[] = {"Awake",     "OnEnable",    "Start",     "Update",
                                         "FixedUpdate", "LateUpdate", "OnDisable", "OnDestroy",
                                         "OnMouseDown", "OnMouseUp",  "OnMouseUpAsButton"};
    return kNames[callback];
}

// Counts a loop in progress for as long as it lives.
class LoopScope {
public:
    explicit LoopScope(int& loops) : loops_(loops) { ++loops_; }
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
    ~LoopScope() { --loops_; }

private:
    int& loops_;
};

}  // namespace

// One walk's part of the stack. Entries are read by index each time: a nested walk may grow the
// stack and move it.
class Lifecycle::Walk {
public:
    Walk(std::vector<WalkEntry>& stack, SceneObject& object, bool withChildren = true)
        : stack_(stack),
          base_(stack.size()),
          components_(object.Components().size()),
          children_(withChildren ? object.Children().size() : 0) {
        stack.resize(base_ + 1 + components_ + children_);
        WalkEntry* e = &stack[base_];
        (e++)->object = &object;
        for (const auto& c : object.Components()) (e++)->component = c.get();
        if (withChildren)
            for (const auto& c : object.Children()) (e++)->object = c.get();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk() { stack_.resize(base_); }

    // Null once the walked object is gone.
    SceneObject* Self() const { return stack_[base_].object; }
    size_t Components() const { return components_; }
    Component* ComponentAt(size_t i) const { return stack_[base_ + 1 + i].component; }
    size_t Children() const { return children_; }
    SceneObject* ChildAt(size_t i) const { return stack_[base_ + 1 + components_ + i].object; }

private:
    std::vector<WalkEntry>& stack_;
    size_t base_;
    size_t components_;
    size_t children_;
};

void Lifecycle::Forget(SceneObject& removed) {
    const Transform& top = removed.GetTransform();
    for (WalkEntry& e : walk_) {
        if (e.object && e.object->GetTransform().IsChildOf(top)) e.object = nullptr;
        if (e.component && e.component->GetSceneObject().GetTransform().IsChildOf(top)) e.component = nullptr;
    }
}

void Lifecycle::Forget(Component& removed) {
    for (WalkEntry& e : walk_)
        if (e.component == &removed) e.component = nullptr;
}

void Lifecycle::Invoke(Component& component, Callback callback) {
    try {
        switch (callback) {
            case Callback::Awake: component.Awake(); break;
            case Callback::OnEnable: component.OnEnable(); break;
            case Callback::Start: component.Start(); break;
            case Callback::Update: component.Update(); break;
            case Callback::FixedUpdate: component.FixedUpdate(); break;
            case Callback::LateUpdate: component.LateUpdate(); break;
            case Callback::OnDisable: component.OnDisable(); break;
            case Callback::OnDestroy: component.OnDestroy(); break;
            case Callback::OnMouseDown: component.OnMouseDown(); break;
            case Callback::OnMouseUp: component.OnMouseUp(); break;
            case Callback::OnMouseUpAsButton: component.OnMouseUpAsButton(); break;
        }
    } catch (const std::exception& error) {
        core::Log::Error("Engine", std::string(CallbackName(static_cast<int>(callback))) + " of '" +
                                       component.GetSceneObject().Path() + "' (" + component.TypeName() +
                                       ") failed: " + error.what());
    }
}

void Lifecycle::Wake(Component& component) {
    if (component.awoken_) return;
    component.awoken_ = true;
    Invoke(component, Callback::Awake);
}

void Lifecycle::Enable(Component& component) {
    if (component.live_ || !component.enabled_ || component.destroyed_) return;
    component.live_ = true;
    const unsigned generation = ++component.updateGeneration_;
    const bool mayReuse = updatingLoops_ == 0;
    if (!(component.idle_ & Component::kIdleUpdate)) Track(updating_, component, generation, mayReuse);
    if (!(component.idle_ & Component::kIdleFixedUpdate)) Track(fixedUpdating_, component, generation, mayReuse);
    if (!(component.idle_ & Component::kIdleLateUpdate)) Track(lateUpdating_, component, generation, mayReuse);
    // The start list is moved out before its loop, so it may always reuse.
    if (!component.started_) Track(toStart_, component, generation, true);
    Invoke(component, Callback::OnEnable);
}

void Lifecycle::Track(std::vector<Entry>& list, Component& component, unsigned generation, bool mayReuse) {
    // Switched off and on again with nothing queued after it: its own stale entry is last, and
    // renewing it keeps the order a new entry would give, without a list that grows each time.
    if (mayReuse && !list.empty() && list.back().component.Get() == &component) {
        list.back().generation = generation;
        return;
    }
    list.push_back({Ref<Component>(component), generation});
}

void Lifecycle::Disable(Component& component) {
    if (!component.live_) return;
    component.live_ = false;
    ++component.updateGeneration_;
    pruneDue_ = true;
    Invoke(component, Callback::OnDisable);
}

void Lifecycle::ObjectActivated(SceneObject& object) {
    Walk walk(walk_, object);
    // A callback may deactivate or destroy the object; the rest then waits for reactivation.
    auto stillOn = [&] { return walk.Self() && object.ActiveInHierarchy(); };
    for (size_t i = 0; i < walk.Components(); ++i) {
        if (!stillOn()) return;
        if (Component* c = walk.ComponentAt(i)) {
            Wake(*c);
            // Its own Awake may have destroyed it.
            if (stillOn() && walk.ComponentAt(i) && c->enabled_) Enable(*c);
        }
    }
    for (size_t i = 0; i < walk.Children(); ++i) {
        if (!stillOn()) return;
        // One that a callback moved meanwhile is still walked: to SetParent it was on already, so
        // nothing else switches it on; its own walk stops at once if its new place is off.
        if (SceneObject* o = walk.ChildAt(i); o && o->ActiveSelf()) ObjectActivated(*o);
    }
}

void Lifecycle::ObjectDeactivated(SceneObject& object) {
    Walk walk(walk_, object);
    for (size_t i = 0; i < walk.Components(); ++i)
        if (Component* c = walk.ComponentAt(i)) Disable(*c);
    for (size_t i = 0; i < walk.Children(); ++i) {
        SceneObject* o = walk.ChildAt(i);
        if (!o) continue;
        // One that a callback moved out of the object meanwhile goes off only if its new place is
        // off: the walk had not reached it, so what it still has on belongs on there.
        const bool inside = walk.Self() && o->GetTransform().IsChildOf(object.GetTransform());
        if (inside || !(o->LiveLifecycle() && o->ActiveInHierarchy())) ObjectDeactivated(*o);
    }
}

void Lifecycle::ComponentAdded(Component& component) {
    Ref<Component> ref(component);
    Wake(component);
    if (ref && component.GetSceneObject().ActiveInHierarchy()) Enable(component);
}

void Lifecycle::ComponentEnabledChanged(Component& component) {
    if (component.enabled_) {
        Wake(component);
        Enable(component);
    } else {
        Disable(component);
    }
}

void Lifecycle::RequestDestroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(object);
}

void Lifecycle::RequestDestroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(component);
}

void Lifecycle::CallOnDestroy(SceneObject& object) {
    Walk walk(walk_, object);
    for (size_t i = 0; i < walk.Components(); ++i) {
        Component* c = walk.ComponentAt(i);
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) Invoke(*c, Callback::OnDestroy);
    }
    for (size_t i = 0; i < walk.Children(); ++i)
        if (SceneObject* o = walk.ChildAt(i)) CallOnDestroy(*o);
}

void Lifecycle::Remove(SceneObject& object) {
    std::unique_ptr<SceneObject> holder;
    if (object.parent_)
        holder = object.parent_->DetachChild(object);
    else if (object.scene_)
        holder = object.scene_->DetachRoot(object);
    if (holder) Forget(*holder);
    // `holder` deletes the object and everything below it here.
}

void Lifecycle::DestroyNow(SceneObject& object) {
    Ref<SceneObject> self(object);
    object.destroyRequested_ = true;
    ObjectDeactivated(object);
    if (self) CallOnDestroy(object);
    if (self) Remove(object);
}

void Lifecycle::DestroyNow(Component& component) {
    Ref<Component> self(component);
    component.destroyRequested_ = true;
    Disable(component);
    if (!self) return;
    if (!component.destroyed_) {
        component.destroyed_ = true;
        if (component.awoken_) Invoke(component, Callback::OnDestroy);
    }
    if (!self) return;
    auto& list = component.GetSceneObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    Forget(component);
    list.erase(it);
}

void Lifecycle::ProcessDestroyQueue() {
    // A callback's own call would take the lists the loop below walks; the loop does its work.
    if (destroying_) return;
    destroying_ = true;
    // OnDestroy may ask for more removals; they are done in the same pass. The queues trade
    // buffers with the lists walked, so both keep what they have grown to.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        destroyingComponents_.swap(destroyComponents_);
        for (const auto& ref : destroyingComponents_)
            if (Component* c = ref.Get()) DestroyNow(*c);
        destroyingComponents_.clear();
        destroyingObjects_.swap(destroyObjects_);
        for (const auto& ref : destroyingObjects_)
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
        destroyingObjects_.clear();
    }
    destroying_ = false;
}

void Lifecycle::SendMouse(SceneObject& object, Mouse which) {
    const Callback callback = which == Mouse::Down ? Callback::OnMouseDown
                              : which == Mouse::Up ? Callback::OnMouseUp
                                                   : Callback::OnMouseUpAsButton;
    Walk walk(walk_, object, false);
    for (size_t i = 0; i < walk.Components(); ++i)
        if (Component* c = walk.ComponentAt(i); c && c->live_) Invoke(*c, callback);
}

bool Lifecycle::Current(const Entry& entry) const {
    const Component* c = entry.component.Get();
    return c && c->live_ && c->updateGeneration_ == entry.generation;
}

void Lifecycle::Prune(std::vector<Entry>& list) {
    std::erase_if(list, [this](const Entry& e) { return !Current(e); });
}

void Lifecycle::RunEach(std::vector<Entry>& list, Callback callback, unsigned char idleBit) {
    if (pruneDue_ && updatingLoops_ == 0) {
        pruneDue_ = false;
        Prune(updating_);
        Prune(fixedUpdating_);
        Prune(lateUpdating_);
    }
    const LoopScope loop(updatingLoops_);
    // Components enabled during the loop are appended beyond `n` and wait for their Start.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        if (!Current(list[i])) continue;
        Component& c = *list[i].component.Get();
        if (!c.started_) continue;
        Invoke(c, callback);
        if (Current(list[i]) && (c.idle_ & idleBit)) {
            list[i].component.Reset();
            pruneDue_ = true;
        }
    }
}

void Lifecycle::RunStartsAndUpdates() {
    // Components enabled by a Start wait for the next frame's; the two lists trade buffers, so
    // neither is taken anew each frame.
    starting_.swap(toStart_);
    for (const Entry& e : starting_) {
        if (!Current(e)) continue;
        Component& c = *e.component.Get();
        if (c.started_) continue;
        c.started_ = true;
        Invoke(c, Callback::Start);
    }
    starting_.clear();
    RunEach(updating_, Callback::Update, Component::kIdleUpdate);
}

void Lifecycle::RunFixedUpdates() { RunEach(fixedUpdating_, Callback::FixedUpdate, Component::kIdleFixedUpdate); }

void Lifecycle::RunLateUpdates() { RunEach(lateUpdating_, Callback::LateUpdate, Component::kIdleLateUpdate); }

}  // namespace hm::engine
