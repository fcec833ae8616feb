#pragma once
// The tag on every object a pool hands out: which template's pool it belongs to while it is in use.

#include "platform/engine/scene/Component.h"

namespace Velloran::Pools {

class PoolID final : public hm::engine::Component {
public:
    // The template's instance id while the object is in use; 0 once it has been given back.
    int PrefabInstanceID = 0;
    // Set when the object itself is destroyed.
    bool ObjectDestroyed = false;

protected:
    void OnDestroy() override { ObjectDestroyed = true; }
};

}  // namespace Velloran::Pools
