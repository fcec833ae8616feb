#pragma once
// Scene components that show global state without code.
//
// - `GlobalVariableBoolListener`: while enabled, raises `Evt` with the variable's value once when
//   enabled and again at each frame end in which it changed.
// - `GlobalSceneObjectActivator`: while enabled, activates exactly the child at index `rank`
//   (clamped into the children's range) and deactivates the others. `children` defaults to the
//   object's direct children in sibling order.
// Scene fields: "variable" / "rank" name global assets, found through the source the game sets
// with `SetSceneGlobalSource` (its scriptable asset set).

#include <memory>
#include <vector>

#include <functional>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/core/Signal.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/ComponentRegistry.h"

namespace hm::engine {
class SceneObject;
}

namespace Skerrow::Globals {

class GlobalVariableBoolListener : public hm::engine::Component {
public:
    GlobalVariableBool* variable = nullptr;
    hm::core::Signal<bool> Evt;

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GlobalVariableBool::Subscription subscription_;
};

class GlobalSceneObjectActivator : public hm::engine::Component {
public:
    GlobalVariableInt* rank = nullptr;
    std::vector<hm::engine::SceneObject*> children;

    void Load(hm::engine::ComponentReader& reader) override;
    void Apply(int value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GlobalVariableInt::Subscription subscription_;
};

// How scene components find a global asset by name; null when there is none.
using SceneGlobalSource = std::function<Velloran::Install::ScriptableAsset*(const std::string& name)>;
void SetSceneGlobalSource(SceneGlobalSource source);

// Registers the components above under their type names.
void RegisterGlobalComponents(hm::engine::ComponentRegistry& registry);

}  // namespace Skerrow::Globals
