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

std::vector<Ref<Component>> ComponentRefs(const SceneObject& object) {
    std::vector<Ref<Component>> refs;
    refs.reserve(object.Components().size());
    for (const auto& c : object.Components()) refs.emplace_back(c.get());
    return refs;
}

std::vector<Ref<SceneObject>> ChildRefs(const SceneObject& object) {
    std::vector<Ref<SceneObject>> refs;
    refs.reserve(object.Children().size());
    for (const auto& c : object.Children()) refs.emplace_back(c.get());
    return refs;
}

}  // namespace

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
    updating_.push_back({Ref<Component>(component), generation});
    if (!component.started_) toStart_.push_back({Ref<Component>(component), generation});
    Invoke(component, Callback::OnEnable);
}

void Lifecycle::Disable(Component& component) {
    if (!component.live_) return;
    component.live_ = false;
    ++component.updateGeneration_;
    Invoke(component, Callback::OnDisable);
}

void Lifecycle::ObjectActivated(SceneObject& object) {
    Ref<SceneObject> self(object);
    for (const Ref<Component>& ref : ComponentRefs(object)) {
        // A callback may deactivate or destroy the object; the rest then waits for reactivation.
        if (!self || !object.ActiveInHierarchy()) return;
        if (Component* c = ref.Get()) {
            Wake(*c);
            if (self && object.ActiveInHierarchy() && c->enabled_) Enable(*c);
        }
    }
    for (const Ref<SceneObject>& child : ChildRefs(object)) {
        if (!self || !object.ActiveInHierarchy()) return;
        if (SceneObject* o = child.Get(); o && o->ActiveSelf()) ObjectActivated(*o);
    }
}

void Lifecycle::ObjectDeactivated(SceneObject& object) {
    for (const Ref<Component>& ref : ComponentRefs(object))
        if (Component* c = ref.Get()) Disable(*c);
    for (const Ref<SceneObject>& child : ChildRefs(object))
        if (SceneObject* o = child.Get()) ObjectDeactivated(*o);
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
    for (const Ref<Component>& ref : ComponentRefs(object)) {
        Component* c = ref.Get();
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) Invoke(*c, Callback::OnDestroy);
    }
    for (const Ref<SceneObject>& child : ChildRefs(object))
        if (SceneObject* o = child.Get()) CallOnDestroy(*o);
}

void Lifecycle::Remove(SceneObject& object) {
    std::unique_ptr<SceneObject> holder;
    if (object.parent_)
        holder = object.parent_->DetachChild(object);
    else if (object.scene_)
        holder = object.scene_->DetachRoot(object);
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
    if (it != list.end()) list.erase(it);
}

void Lifecycle::ProcessDestroyQueue() {
    // OnDestroy may ask for more removals; they are done in the same pass.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        std::vector<Ref<Component>> components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (const auto& ref : components)
            if (Component* c = ref.Get()) DestroyNow(*c);
        std::vector<Ref<SceneObject>> objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (const auto& ref : objects)
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
    }
}

void Lifecycle::SendMouse(SceneObject& object, Mouse which) {
    const Callback callback = which == Mouse::Down ? Callback::OnMouseDown
                              : which == Mouse::Up ? Callback::OnMouseUp
                                                   : Callback::OnMouseUpAsButton;
    for (const Ref<Component>& ref : ComponentRefs(object))
        if (Component* c = ref.Get(); c && c->live_) Invoke(*c, callback);
}

bool Lifecycle::Current(const Entry& entry) const {
    const Component* c = entry.component.Get();
    return c && c->live_ && c->updateGeneration_ == entry.generation;
}

void Lifecycle::RunStartsAndUpdates() {
    std::vector<Entry> starts = std::move(toStart_);
    toStart_.clear();
    for (const Entry& e : starts) {
        if (!Current(e)) continue;
        Component& c = *e.component.Get();
        if (c.started_) continue;
        c.started_ = true;
        Invoke(c, Callback::Start);
    }
    std::erase_if(updating_, [this](const Entry& e) { return !Current(e); });
    // Components enabled during the loop are appended beyond `n` and wait for their Start.
    for (size_t i = 0, n = updating_.size(); i < n; ++i) {
        if (!Current(updating_[i])) continue;
        Component& c = *updating_[i].component.Get();
        if (c.started_) Invoke(c, Callback::Update);
    }
}

void Lifecycle::RunFixedUpdates() {
    for (size_t i = 0, n = updating_.size(); i < n; ++i) {
        if (!Current(updating_[i])) continue;
        Component& c = *updating_[i].component.Get();
        if (c.started_) Invoke(c, Callback::FixedUpdate);
    }
}

void Lifecycle::RunLateUpdates() {
    for (size_t i = 0, n = updating_.size(); i < n; ++i) {
        if (!Current(updating_[i])) continue;
        Component& c = *updating_[i].component.Get();
        if (c.started_) Invoke(c, Callback::LateUpdate);
    }
}

}  // namespace hm::engine
