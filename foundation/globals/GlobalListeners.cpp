/*
 * Connects scene components to global variables: loading resolves a named asset to a plain
 * pointer, enabling subscribes and applies the current value at once, and disabling unsubscribes.
 * The lookup goes through one shared source, which must be set before a component that names a
 * global is loaded.
 */
#include "foundation/globals/GlobalListeners.h"

#include <algorithm>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Skerrow::Globals {
namespace {

// Subscribers that throw are logged under this tag and the others still run.
constexpr const char* kTag = "Globals";

SceneGlobalSource& Source() {
    static SceneGlobalSource source;
    return source;
}

template <typename T>
T* ReadGlobal(hm::engine::ComponentReader& reader, const char* field) {
    // An omitted field is allowed: the pointer stays null and enabling skips the subscription.
    if (!reader.Has(field)) return nullptr;
    const std::string name = reader.String(field);
    if (!Source()) reader.Fail(field, "no global assets are available to scenes");
    // The cast gives null both for an unknown name and for an asset of another kind, so one
    // failure covers both.
    auto* asset = dynamic_cast<ScriptableGlobal<T>*>(Source()(name));
    if (!asset) reader.Fail(field, "'" + name + "' is no global asset of the needed kind");
    return &asset->Global();
}

}  // namespace

void GlobalVariableBoolListener::Load(hm::engine::ComponentReader& reader) {
    variable = ReadGlobal<GlobalVariableBool>(reader, "variable");
}

void GlobalVariableBoolListener::OnEnable() {
    if (!variable) return;
    subscription_ = variable->Subscribe([this](const bool& value) { Evt.InvokeIsolated(kTag, value); });
    // Subscribers hear only of changes at frame end, so the current value is raised here. If it
    // changed earlier in this frame, the same value arrives again at frame end.
    Evt.InvokeIsolated(kTag, variable->Value());
}

void GlobalVariableBoolListener::OnDisable() { subscription_.Dispose(); }

void GlobalSceneObjectActivator::Load(hm::engine::ComponentReader& reader) {
    rank = ReadGlobal<GlobalVariableInt>(reader, "rank");
}

void GlobalSceneObjectActivator::Apply(int value) {
    // Needed before the clamp, whose upper bound would be -1, below its lower one.
    if (children.empty()) return;
    // With three children, 7 gives index 2 and -4 gives 0.
    const int index = std::clamp(value, 0, static_cast<int>(children.size()) - 1);
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]) children[i]->SetActive(static_cast<int>(i) == index);
}

void GlobalSceneObjectActivator::OnEnable() {
    // Filled only while empty, so children added after the first enabling are not picked up.
    if (children.empty()) {
        hm::engine::Transform& transform = GetTransform();
        for (int i = 0; i < transform.ChildCount(); ++i) children.push_back(&transform.GetChild(i).GetSceneObject());
    }
    if (!rank) return;
    subscription_ = rank->Subscribe([this](const int& value) { Apply(value); });
    Apply(rank->Value());
}

void GlobalSceneObjectActivator::OnDisable() { subscription_.Dispose(); }

void SetSceneGlobalSource(SceneGlobalSource source) { Source() = std::move(source); }

void RegisterGlobalComponents(hm::engine::ComponentRegistry& registry) {
    registry.Register<GlobalVariableBoolListener>("GlobalVariableBoolListener");
    registry.Register<GlobalSceneObjectActivator>("GlobalSceneObjectActivator");
}

}  // namespace Skerrow::Globals
