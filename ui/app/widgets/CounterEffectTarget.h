#pragma once
// Where the battle's currency pop-ups land on a counter: a scene object that carries the battle's
// CurrencyEffectTargetProvider for one currency type and is kept, every frame, on the camera ray
// through the counter's screen point, so a label flying to it ends over the counter. The object
// survives scene loads and goes with its owner (or with the engine). Without a running engine
// or a main camera nothing is made or moved.

#include <string>

#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/ui/layout/Geometry.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class CounterEffectTarget {
public:
    static constexpr float kRayDistance = 1.0f;  // world units past the near plane

    CounterEffectTarget() = default;
    ~CounterEffectTarget();
    CounterEffectTarget(const CounterEffectTarget&) = delete;
    CounterEffectTarget& operator=(const CounterEffectTarget&) = delete;

    // The currency type the pop-ups come for; a new type makes a new target, empty removes it.
    void SetKey(const std::string& currencyType);
    const std::string& Key() const { return key_; }
    // Moves the target under the middle of `counter` (layout units of the UI canvas).
    void Follow(const hm::ui::Rect& counter);
    hm::engine::SceneObject* Object() const { return object_.Get(); }

private:
    void Remove();

    std::string key_;
    hm::engine::Ref<hm::engine::SceneObject> object_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
