/*
 * Builds tweens and sequences and puts them on the default runner before handing them back. The
 * value tweens go through Make, which wraps a getter, a setter and an end value in a ValueTween;
 * the punch has its own core class, which swings around its start value and returns to it. Nothing
 * moves until the runner's next Update, so a caller can still chain settings on the returned
 * handle or give the tween to a sequence.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hm::tween {

namespace {
template <class V>
ValueTweenHandle<V> Make(std::function<V()> getter, std::function<void(const V&)> setter, V end, float duration,
                         const void* target) {
    // A negative duration becomes 0, and such a tween lands on its end value at its first step.
    auto core = std::make_shared<detail::ValueTween<V>>(std::move(getter), std::move(setter), end,
                                                        std::max(0.0f, duration));
    core->target = target;
    ValueTweenHandle<V> handle(core);
    TweenRunner::Default().Play(handle);
    return handle;
}

// Punch offset over normalised time: a sine of `vibrato` half-waves under a linear decay.
class PunchTween final : public detail::TweenCore {
public:
    PunchTween(ITransformTarget& target, glm::vec3 punch, float duration, int vibrato, float elasticity)
        : target_(target), punch_(punch), duration_(std::max(0.0f, duration)),
          vibrato_(std::max(1, vibrato)), elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

    void Goto(float time) override {
        if (!begun) {
            begun = true;
            // The scale read here is what the punch settles back to, so one begun midway through
            // another scale tween keeps that midway scale.
            start_ = target_.LocalScale();
        }
        float t = duration_ > 0 ? std::min(time / duration_, 1.0f) : 1.0f;
        // Each half-wave lasts 1 / vibrato of the duration. With vibrato 3 and elasticity 0.5, t =
        // 0.5 gives sin(1.5 pi) = -1, halved to -0.5, then -0.25 after the decay: a punch of 0.1
        // puts the scale 0.025 under its start.
        float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato_) * t);
        if (wave < 0) wave *= elasticity_;
        float amount = t >= 1.0f ? 0.0f : wave * (1.0f - t);
        target_.SetLocalScale(start_ + punch_ * amount);
        if (onUpdate) onUpdate();
    }
    float Duration() const override { return duration_; }

private:
    ITransformTarget& target_;
    glm::vec3 punch_;
    glm::vec3 start_{1.0f};
    float duration_;  // seconds
    int vibrato_;
    float elasticity_;
};
}  // namespace

ValueTweenHandle<float> To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                           float duration) {
    // No target is recorded, so TweenRunner::Kill(&object) passes over this tween unless SetTarget
    // names that object.
    return Make<float>(std::move(getter), std::move(setter), end, duration, nullptr);
}

ValueTweenHandle<glm::vec2> To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                               glm::vec2 end, float duration) {
    return Make<glm::vec2>(std::move(getter), std::move(setter), end, duration, nullptr);
}

ValueTweenHandle<glm::vec3> To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                               glm::vec3 end, float duration) {
    return Make<glm::vec3>(std::move(getter), std::move(setter), end, duration, nullptr);
}

ValueTweenHandle<glm::vec4> To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                               glm::vec4 end, float duration) {
    return Make<glm::vec4>(std::move(getter), std::move(setter), end, duration, nullptr);
}

ValueTweenHandle<glm::vec3> Move(ITransformTarget& target, glm::vec3 end, float duration) {
    return Make<glm::vec3>([&target] { return target.Position(); },
                           [&target](const glm::vec3& v) { target.SetPosition(v); }, end, duration, &target);
}

ValueTweenHandle<glm::vec3> LocalMove(ITransformTarget& target, glm::vec3 end, float duration) {
    return Make<glm::vec3>([&target] { return target.LocalPosition(); },
                           [&target](const glm::vec3& v) { target.SetLocalPosition(v); }, end, duration, &target);
}

ValueTweenHandle<glm::vec3> Scale(ITransformTarget& target, glm::vec3 end, float duration) {
    return Make<glm::vec3>([&target] { return target.LocalScale(); },
                           [&target](const glm::vec3& v) { target.SetLocalScale(v); }, end, duration, &target);
}

ValueTweenHandle<glm::vec3> Rotate(ITransformTarget& target, glm::vec3 endEulerAngles, float duration) {
    return Make<glm::vec3>([&target] { return target.LocalEulerAngles(); },
                           [&target](const glm::vec3& v) { target.SetLocalEulerAngles(v); }, endEulerAngles, duration,
                           &target);
}

ValueTweenHandle<float> Fade(IFadeTarget& target, float endAlpha, float duration) {
    // The address stored for Kill is that of the IFadeTarget base. An object that is also an
    // ITransformTarget has a different address for that base, so Kill must be given the matching
    // one.
    return Make<float>([&target] { return target.Alpha(); }, [&target](const float& a) { target.SetAlpha(a); },
                       endAlpha, duration, &target);
}

Tween PunchScale(ITransformTarget& target, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    auto core = std::make_shared<PunchTween>(target, punch, duration, vibrato, elasticity);
    core->target = &target;
    // Tween's constructor from a core is protected, so the handle comes from Wrap, a member of its
    // friend TweenRunner.
    Tween handle = TweenRunner::Default().Wrap(core);
    TweenRunner::Default().Play(handle);
    return handle;
}

Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    Sequence sequence = TweenRunner::Default().WrapSequence(core);
    // The sequence plays while still empty, with a length of 0. Items must be added before the
    // next Update, which finishes and drops an empty sequence that has no delay.
    TweenRunner::Default().Play(sequence);
    return sequence;
}

}  // namespace hm::tween
