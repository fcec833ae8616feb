/*
 * Lets tweens read and write a scene object's transform through a reference that may stop
 * resolving. Bind comes first; each call then looks the object up afresh, so a tween that outlives
 * the object reads neutral values and its writes do nothing.
 */
#pragma once
// A scene object's transform as a tween target. The tweens hold it by reference: whoever owns
// it kills its tweens (TweenRunner::Default().Kill(&target)) before it goes.

#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/tween/TweenTargets.h"

namespace BWK::Hollowmere::ECS::Code::CurrencyEffects {

class TransformTweenTarget final : public hm::tween::ITransformTarget {
public:
    void Bind(hm::engine::SceneObject& object) { object_ = &object; }

    glm::vec3 Position() const override { return Get() ? Get()->Position() : glm::vec3(0.0f); }
    void SetPosition(const glm::vec3& p) override {
        if (Get()) Get()->SetPosition(p);
    }
    glm::vec3 LocalPosition() const override { return Get() ? Get()->LocalPosition() : glm::vec3(0.0f); }
    void SetLocalPosition(const glm::vec3& p) override {
        if (Get()) Get()->SetLocalPosition(p);
    }
    // The fallback is 1 rather than 0, the neutral value for a scale.
    glm::vec3 LocalScale() const override { return Get() ? Get()->LocalScale() : glm::vec3(1.0f); }
    void SetLocalScale(const glm::vec3& s) override {
        if (Get()) Get()->SetLocalScale(s);
    }
    glm::vec3 LocalEulerAngles() const override { return Get() ? Get()->LocalEulerAngles() : glm::vec3(0.0f); }
    void SetLocalEulerAngles(const glm::vec3& a) override {
        if (Get()) Get()->SetLocalEulerAngles(a);
    }

private:
    // Null before Bind and once the object is gone; the accessors above rely on it for their
    // fallbacks.
    hm::engine::Transform* Get() const {
        hm::engine::SceneObject* object = object_.Get();
        return object ? &object->GetTransform() : nullptr;
    }

    hm::engine::Ref<hm::engine::SceneObject> object_;
};

}  // namespace BWK::Hollowmere::ECS::Code::CurrencyEffects
