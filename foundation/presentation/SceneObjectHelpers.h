#pragma once
// Two marker components of scenes:
// - `EnsureSceneObjectInactive`: an editor check that its object is saved inactive
//   (`Validate(isEnabled)` is true when the object is not enabled); nothing at run time.
// - `PersistentSceneObject`: its object survives scene loads (moved to the persistent scene
//   when it is created).

#include "platform/engine/scene/Component.h"

namespace Plugins::Vantor {

class EnsureSceneObjectInactive : public hm::engine::Component {
public:
    bool Active() const;
    static bool Validate(bool isEnabled) { return !isEnabled; }
};

class PersistentSceneObject : public hm::engine::Component {
protected:
    void Awake() override;
};

}  // namespace Plugins::Vantor
